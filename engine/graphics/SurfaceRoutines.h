// The per-depth routine table of CContextDescriptor: one static table per depth, chosen once
// when a descriptor is set up so that no per-pixel or per-row code switches on the depth.
// Internal to the graphics folder. Relies on PixelBlend.h.
#pragma once

#include <cstdint>

// One scaled, mask-weighted blend (StretchAreaAlphaMask) after clipping to the destination.
struct StretchJob {
  const uint8_t* src;
  int32_t srcPitch, srcWidth, srcHeight;
  const uint8_t* mask;
  int32_t maskPitch;
  uint8_t* dst;
  int32_t dstPitch;
  int32_t firstCol, lastCol, firstRow, lastRow;  // destination, inclusive
  int64_t u0, v0, stepX, stepY;                  // 16.16 source position and steps
  uint32_t alpha;
};

// Rows are addressed by their first byte; columns are pixel indices in the row. An empty entry
// (null) means the depth has no such routine.
struct SurfaceRoutines {
  void (*storePixel)(uint8_t* row, int32_t x, uint32_t value);
  // Fills columns x1..x2 (x1 <= x2, inside the row).
  void (*spanFill)(uint8_t* row, int32_t x1, int32_t x2, uint32_t value);
  // paletteRgb: 768 bytes or null (grey ramp); used by depths <= 8.
  uint32_t (*getPixelRGB)(const uint8_t* row, int32_t x, const uint8_t* paletteRgb);
  void (*keyedRowCopy)(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                       uint32_t key);
  void (*rowCopy)(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n);
  void (*alphaRow)(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                   uint32_t alpha);
  void (*alphaKeyedRow)(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                        uint32_t alpha, uint32_t key);
  // mask points at the mask byte of source column sx.
  void (*alphaMaskRow)(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                       uint32_t alpha, const uint8_t* mask);
  void (*stretchAlphaMask)(const StretchJob& job);
  // colourTimesAlpha = alpha x spread(colour pixel).
  void (*fillAlphaRow)(uint8_t* row, int32_t x, int32_t n, uint32_t colourTimesAlpha,
                       uint32_t alpha);
};

// The table for depth 1, 4, 8, 15, 16, 24 or 32; null for any other depth.
const SurfaceRoutines* RoutinesForDepth(int32_t depth);

// Blends the colour (already a pixel of the destination depth; 0xRRGGBB for 24 and 32 bits)
// over n destination pixels from column dx with weight m x 32 / 255 of each map byte.
using BlendColorRowFn = void (*)(const uint8_t* map, uint8_t* dst, int32_t dx, int32_t n,
                                 uint32_t colour);
// The row blend for destination depth 15, 16, 24 or 32; null for any other.
BlendColorRowFn BlendColorRowFor(int32_t depth);
