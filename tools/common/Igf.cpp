// Igf: pixel values, IGF reading through the engine, and file helpers for the data tools.
#include "Igf.h"

#include "engine/files/Stream.h"
#include "engine/graphics/IgfFile.h"
#include "engine/graphics/Image.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Copies the top bits into the low bits so 0..31 spans 0..255: 31 gives 248 | 7 = 255, 16 gives
// 128 | 4 = 132, 0 stays 0.
uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
// The same for six bits: 63 gives 252 | 3 = 255.
uint8_t Expand6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

}  // namespace

uint32_t IgfEncodeColour(int depth, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  switch (depth) {
    // The weights add up to 256 and the +128 rounds, so white gives (255 * 256 + 128) >> 8 = 255
    // and black gives 0.
    case 8: return static_cast<uint32_t>((r * 77 + g * 150 + b * 29 + 128) >> 8);
    // Keeps the top five bits of each channel, red highest; alpha is used only at depth 32.
    case 15: return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    // Like depth 15 but green keeps six bits, with red shifted one place further.
    case 16: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case 24: return (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
    case 32:
      return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
    // An unknown depth encodes everything as 0.
    default: return 0;
  }
}

void IgfDecodeColour(int depth, uint32_t v, uint8_t rgba[4]) {
  // Opaque by default; only depth 32 overwrites alpha below.
  rgba[3] = 255;
  switch (depth) {
    case 8: rgba[0] = rgba[1] = rgba[2] = static_cast<uint8_t>(v); break;
    case 15:
      rgba[0] = Expand5((v >> 10) & 31);
      rgba[1] = Expand5((v >> 5) & 31);
      rgba[2] = Expand5(v & 31);
      break;
    case 16:
      rgba[0] = Expand5((v >> 11) & 31);
      rgba[1] = Expand6((v >> 5) & 63);
      rgba[2] = Expand5(v & 31);
      break;
    // Depth 32 takes alpha from the top byte, then reads red, green and blue like depth 24.
    case 32: rgba[3] = static_cast<uint8_t>(v >> 24); [[fallthrough]];
    case 24:
      rgba[0] = static_cast<uint8_t>(v >> 16);
      rgba[1] = static_cast<uint8_t>(v >> 8);
      rgba[2] = static_cast<uint8_t>(v);
      break;
    // An unknown depth decodes to opaque black.
    default: rgba[0] = rgba[1] = rgba[2] = 0; break;
  }
}

namespace {
bool KnownHeader(const std::vector<uint8_t>& bytes) {
  // The header is six bytes: kind, depth, then a 32-bit little-endian image count.
  if (bytes.size() < 6) return false;
  const int kind = bytes[0], depth = bytes[1];
  const bool kindOk = kind == 1 || kind == 5 || kind == 6 || kind == 7;
  const bool depthOk = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  return kindOk && depthOk;
}
}  // namespace

bool IgfRead(const std::string& path, IgfContents& out, std::string& error) {
  std::vector<uint8_t> header;
  // The whole file is read only to check its header; the images are then read again by the engine
  // through FileStream.
  if (!ReadFileBytes(path, header, error)) return false;
  if (!KnownHeader(header)) return error = path + " is not an IGF image", false;
  // Reset only after the header passes; on a later load failure `out` keeps the header fields and
  // any images already added.
  out = IgfContents{};
  out.kind = header[0];
  out.depth = header[1];
  // Little-endian: bytes 02 00 00 00 give 2; the top byte is widened before shifting by 24 so its
  // high bit does not land in a signed int.
  out.count =
      header[2] | (header[3] << 8) | (header[4] << 16) | (static_cast<uint32_t>(header[5]) << 24);
  FileStream stream(path.c_str(), 1);
  // Only a count of exactly 1 is a single image; any other count, 0 included, goes to the strip
  // reader.
  if (out.count == 1) {
    auto image = std::make_unique<CQELImage>();
    // A Load that reports success but leaves depth 0 is treated as damage too.
    if (!image->Load(stream) || image->GetDepth() == 0) {
      return error = path + ": the IGF image is damaged or cut short", false;
    }
    out.images.push_back(std::move(image));
  } else if (!LoadIgfStrip(stream, out.images)) {
    return error = path + ": the IGF strip is damaged or cut short", false;
  }
  return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  std::error_code ec;
  // A folder gets its own message before fopen is tried; if the check itself fails, the error is
  // ignored and the open proceeds.
  if (std::filesystem::is_directory(path, ec))
    return error = path + " is a folder, not a file", false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return error = path + ": cannot open (" + std::strerror(errno) + ")", false;
  // Cleared only after the file opened, so a failed open leaves `out` as it was.
  out.clear();
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    out.insert(out.end(), buffer, buffer + got);
  // ferror tells a read error from end of file; the file is closed on both paths before returning.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return error = path + ": cannot read", false;
  return true;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string& error) {
  // A failed write gives a message without the system's reason.
  if (plat::WriteFileAtomic(path.c_str(), bytes.data(), bytes.size())) return true;
  error = path + ": cannot write";
  return false;
}

plat::RgbaPicture IgfToRgba(const CQELImage& image, bool keyTransparent) {
  plat::RgbaPicture picture;
  picture.Resize(image.GetWidth(), image.GetHeight());
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const uint32_t v = image.GetPixel(x, y);
      uint8_t* p = picture.At(x, y);
      IgfDecodeColour(image.GetDepth(), v, p);
      // The key is compared with the raw pixel value before decoding, so only exact matches turn
      // transparent.
      if (keyTransparent && v == image.GetColourKey()) p[3] = 0;
    }
  }
  return picture;
}
