// Igf: what the data tools add to the engine's IGF reader and writers: pixel values of each depth
// from and to RGBA, reading a whole IGF file (single image or strip) through the engine's readers,
// and whole-file reading and writing. Relies on CQELImage, LoadIgfStrip, FileStream and the
// platform's PNG pictures (platform/common/Png.h).
#pragma once
#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "platform/common/Png.h"

class CQELImage;

// An IGF file as read by the engine: its header and every image (one for single-image files).
struct IgfContents {
  int kind = 0;
  int depth = 0;
  uint32_t count = 0;
  std::vector<std::unique_ptr<CQELImage>> images;
};

// Encodes one RGBA colour as a pixel value of `depth` (8 takes the grey level).
uint32_t IgfEncodeColour(int depth, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0);
// Decodes a pixel value of `depth` to red, green, blue (8 is grey); alpha is the fourth byte at
// depth 32, else 255.
void IgfDecodeColour(int depth, uint32_t value, uint8_t rgba[4]);
// Reads an IGF file with the engine's readers: a file of count 1 with CQELImage::Load (the run
// list of kind 5 included), a strip with LoadIgfStrip. False with a message when it does not load.
bool IgfRead(const std::string& path, IgfContents& out, std::string& error);

// Reads or writes a whole file; false with a message on failure. Writing goes through a temporary
// file.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Converts an image to RGBA; with `keyTransparent`, pixels equal to the key get alpha 0.
plat::RgbaPicture IgfToRgba(const CQELImage& image, bool keyTransparent);
