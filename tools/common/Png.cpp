// Png: PNG reading and writing with libpng's simplified API.
#include "Png.h"

#include <png.h>

#include <cstring>

bool ReadPng(const std::string& path, RgbaPicture& out, std::string& error) {
  png_image image;
  // The simplified API needs a zeroed structure with its version set before either call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path + ": " + image.message;
    return false;
  }
  // Setting the format after the header is read makes finish_read convert any source layout to
  // 8-bit RGBA.
  image.format = PNG_FORMAT_RGBA;
  // Caps the buffer at 16384 * 16384 * 4 bytes, about 1 GiB, before allocating; png_image_free
  // releases what begin_read holds.
  if (image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    error = path + ": picture too large";
    return false;
  }
  out.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  // A row stride of 0 means packed rows of width * 4 bytes, which matches RgbaPicture's layout.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const RgbaPicture& picture, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  // Stride 0 again means packed rows read straight from `pixels`.
  if (!png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    return false;
  }
  return true;
}
