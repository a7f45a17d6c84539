// Pixel-format conversion: the row converters behind CSurfaceData::Convert (the format matrix)
// and the per-pixel rules of image depth conversion (8, 15, 16, 24, 32 bits) with their key rules.
// Relies on SurfaceFormat.h and PixelBlend.h.
#pragma once

#include <cstddef>
#include <cstdint>

// True when the matrix has a rule from `from` to `to` (same format without key: plain copy).
bool IsSurfaceConversionSupported(int32_t from, int32_t to, bool useKey);

// Converts the rectangle (srcX, srcY, width, height) of the source into rows 0..height-1 of the
// destination. paletteRgb is 768 bytes (red, green, blue) or null (a grey ramp) for format 1.
// keyRgb is 0xRRGGBB, tested where the pair uses it. False, nothing written, when the pair has no
// rule. The caller keeps both rectangles inside their buffers.
bool ConvertSurfaceRows(int32_t from, int32_t to, const uint8_t* src, int32_t srcPitch,
                        int32_t srcX, int32_t srcY, uint8_t* dst, int32_t dstPitch, int32_t width,
                        int32_t height, const uint8_t* paletteRgb, bool useKey, uint32_t keyRgb);

// How an image conversion between two depths is handled.
enum class ImageConversion {
  Supported,          // a pixel rule exists
  SameDepth,          // nothing to do: fail without a message
  Baustelle,          // "Baustelle (%d to %d)" to the log file
  BaustelleDebug,     // the same text through the debug report (15 to 8)
  UnsupportedFormat,  // "Unsupported Format %lu." with the source depth
};
ImageConversion ClassifyImageConversion(int fromDepth, int toDepth);

// Converts `count` packed pixels of an image from one depth to another by the image rules.
// paletteRgb (768 bytes) is used for depth 8 and must then be non-null. False, nothing written,
// unless ClassifyImageConversion gives Supported (or the palette is missing for depth 8).
bool ConvertImagePixels(int fromDepth, int toDepth, const uint8_t* src, uint8_t* dst, size_t count,
                        const uint8_t* paletteRgb);
// The colour key of a converted image: from depth 8 the palette entry's colour in the new depth;
// 16 to 15 and 15 to 16 by the pixel rules; every other pair keeps the key unchanged.
uint32_t ConvertImageKey(int fromDepth, int toDepth, uint32_t key, const uint8_t* paletteRgb);
