// Png: reads and writes 8-bit RGBA pictures as PNG files through libpng, for the data tools.
// Relies on libpng only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes: red, green, blue, alpha
  uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  void Resize(int w, int h) { width = w; height = h; pixels.assign(static_cast<size_t>(w) * h * 4, 0); }
};

// Reads any PNG (palette, grey, 16-bit are expanded) into RGBA; false with a message in `error` on failure.
bool ReadPng(const std::string& path, RgbaPicture& out, std::string& error);
// Writes RGBA as PNG; false with a message in `error` when the file cannot be written.
bool WritePng(const std::string& path, const RgbaPicture& picture, std::string& error);
