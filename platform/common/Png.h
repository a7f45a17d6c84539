// PNG files of 8-bit RGBA pictures, read and written with libpng's simplified API. The one PNG
// codec of the project: the frame captures (ReadPng and WritePng of platform/presenter.h) go
// through it, and the data tools use it directly. Relies on libpng only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes: red, green, blue, alpha
  uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 4];
  }
  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * h * 4, 0);
  }
};

// Largest picture side accepted from a PNG file, so that a header cannot ask for gigabytes.
constexpr int kMaxPngSide = 16384;

// Reads any PNG (palette, grey and 16-bit pictures are expanded) as RGBA; false with a message
// naming the file in `error` when it cannot be read, is no PNG or is too large.
bool ReadPng(const std::string& path, RgbaPicture& out, std::string& error);
// Writes RGBA as a PNG file; false with a message in `error` when it cannot be written.
bool WritePng(const std::string& path, const RgbaPicture& picture, std::string& error);

}  // namespace plat
