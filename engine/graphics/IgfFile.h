// IGF image files: the multi-image reader and the writers beside CQELImage::Load and Save.
//
// Layout (little-endian): header kind (u8: 1 pixels, 5 + CompressList, 6 + palette, 7 both),
// depth (u8: 8, 15, 16, 24, 32), count (u32); then count image records of width (u16),
// height (u16), colourKey (u32) and height rows of pixels without padding (rowBytes = 2 x width
// for 15 bits, depth x width / 8 otherwise, rounded up below 8 bits). After a single record:
// kinds 5 and 7 add listSize (u32) and the CompressList bytes; kinds 6 and 7 then add a byte 0 and
// 256 palette entries of red, green, blue.
//
// Every reader refuses a file that announces more bytes than it holds, without allocating them.
// Relies on CQELImage, Stream, QELGfxPalette and platform/files.h (atomic writes).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/Image.h"

class QELGfxPalette;
class Stream;

// Reads every record of a multi-image IGF file into images (cleared first; a depth byte of 16 is
// taken as 15; lists and palettes are not read) and closes the stream. Returns false when the
// file ends before count records were read; the complete records read so far are kept.
bool LoadIgfStrip(Stream& stream, std::vector<std::unique_ptr<CQELImage>>& images);

// The bytes of a single-image IGF file (kind from withList and palette), as Save writes them.
std::vector<uint8_t> EncodeIgf(const CQELImage& image, bool withList, const QELGfxPalette* palette);
// The bytes of a multi-image IGF file (kind 1) with every frame at their common depth. Empty when
// the frames differ in depth; an empty list gives a file of count 0 and depth 0.
std::vector<uint8_t> EncodeIgfStrip(const std::vector<const CQELImage*>& frames);
// Writes EncodeIgfStrip through a temporary file renamed into place. False when that fails.
bool SaveIgfStrip(const char* fileName, const std::vector<const CQELImage*>& frames);
