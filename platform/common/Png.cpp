// PNG reading and writing through libpng's simplified API: RGBA pictures (platform/common/Png.h)
// and the XRGB8888 frames of the captures (platform/presenter.h), converted to and from RGBA.
#include "platform/common/Png.h"

#include <png.h>

#include <cstring>
#include <utility>

#include "platform/presenter.h"

namespace plat {
namespace {

// Reads the file as RGBA; `buffer` gets width * height * 4 bytes.
bool ReadImage(const std::string& path, int& width, int& height, std::vector<uint8_t>& buffer,
               std::string& error) {
  png_image image;
  // The simplified API needs a zeroed structure with its version set before any call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path + ": " + image.message;
    return false;
  }
  // The format is set after the header is read, so that finish_read converts any colour type and
  // depth to 8-bit RGBA.
  image.format = PNG_FORMAT_RGBA;
  // The sides are checked before anything is allocated: at the limit, 16384 by 16384 by 4 bytes is
  // 1 GiB.
  if (image.width > kMaxPngSide || image.height > kMaxPngSide) {
    png_image_free(&image);
    error = path + ": picture too large";
    return false;
  }
  buffer.assign(PNG_IMAGE_SIZE(image), 0);
  // Stride 0 means packed rows of width times 4 bytes; no background and no colour map are needed
  // for RGBA.
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

bool WriteImage(const std::string& path, int width, int height, png_uint_32 format,
                const uint8_t* bytes, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // Stride 0 means packed rows, so `bytes` must hold width times height times the format's channel
  // count.
  if (!png_image_write_to_file(&image, path.c_str(), 0, bytes, 0, nullptr)) {
    error = path + ": " + image.message;
    return false;
  }
  return true;
}

}  // namespace

bool ReadPng(const std::string& path, RgbaPicture& out, std::string& error) {
  std::vector<uint8_t> buffer;
  int width = 0, height = 0;
  if (!ReadImage(path, width, height, buffer, error)) return false;
  out.width = width;
  out.height = height;
  out.pixels = std::move(buffer);
  return true;
}

bool WritePng(const std::string& path, const RgbaPicture& picture, std::string& error) {
  // The size check keeps libpng from reading past the end of the vector.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * picture.height * 4) {
    error = path + ": empty picture";
    return false;
  }
  return WriteImage(path, picture.width, picture.height, PNG_FORMAT_RGBA, picture.pixels.data(),
                    error);
}

// Each XRGB pixel loses its top byte: 0x00FF8040 becomes the bytes FF 80 40.
bool WritePng(const std::string& path, const RgbFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height)
    return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(frame.width) * frame.height * 3);
  for (size_t i = 0; i < rgb.size() / 3; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(frame.pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(frame.pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(frame.pixels[i]);
  }
  // The message is dropped; this overload reports only success.
  std::string error;
  return WriteImage(path, frame.width, frame.height, PNG_FORMAT_RGB, rgb.data(), error);
}

bool ReadPng(const std::string& path, RgbFrame& frame) {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  std::string error;
  if (!ReadImage(path, width, height, rgba, error)) return false;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint8_t* p = &rgba[4 * i];
    // Alpha goes into the top byte, so an opaque PNG reads back with 0xFF there, a byte that
    // writing a frame ignores.
    frame.pixels[i] =
        (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  return true;
}

}  // namespace plat
