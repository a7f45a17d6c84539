// Fuzz target: the PNG reader (plat::ReadPng, libpng's simplified API) on any bytes. A picture it
// reads is within the size limit with exactly its pixels, and writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzFile.h"
#include "platform/common/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile input, output;
  plat::RgbaPicture picture;
  std::string error;
  if (!plat::ReadPng(input.Fill(data, size), picture, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (picture.width < 1 || picture.height < 1 || picture.width > plat::kMaxPngSide ||
      picture.height > plat::kMaxPngSide ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4)
    std::abort();
  const std::string& path = output.Fill(nullptr, 0);
  if (!plat::WritePng(path, picture, error)) return 0;
  plat::RgbaPicture again;
  if (!plat::ReadPng(path, again, error) || again.width != picture.width ||
      again.height != picture.height || again.pixels != picture.pixels)
    std::abort();
  return 0;
}
