// Igf: IGF encoding and decoding for the data tools (little-endian, bounds-checked reads).
#include "Igf.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

void PutU8(std::vector<uint8_t>& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  PutU8(out, v & 0xFF);
  PutU8(out, (v >> 8) & 0xFF);
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// Sequential reader that refuses to read past the end.
struct Reader {
  const std::vector<uint8_t>& bytes;
  size_t pos = 0;
  bool Has(size_t n) const { return bytes.size() - pos >= n && pos <= bytes.size(); }
  bool U8(uint32_t& v) {
    if (!Has(1)) return false;
    v = bytes[pos++];
    return true;
  }
  bool U16(uint32_t& v) {
    if (!Has(2)) return false;
    v = bytes[pos] | (bytes[pos + 1] << 8);
    pos += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    if (!Has(4)) return false;
    v = bytes[pos] | (bytes[pos + 1] << 8) | (bytes[pos + 2] << 16) | (static_cast<uint32_t>(bytes[pos + 3]) << 24);
    pos += 4;
    return true;
  }
  bool Block(size_t n, std::vector<uint8_t>& out) {
    if (!Has(n)) return false;
    out.assign(bytes.begin() + pos, bytes.begin() + pos + n);
    pos += n;
    return true;
  }
};

uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Expand6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

}  // namespace

size_t IgfRowBytes(int depth, int width) {
  switch (depth) {
    case 8: return static_cast<size_t>(width);
    case 15:
    case 16: return static_cast<size_t>(width) * 2;
    case 24: return static_cast<size_t>(width) * 3;
    case 32: return static_cast<size_t>(width) * 4;
    default: return 0;
  }
}

uint32_t IgfEncodeColour(int depth, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  switch (depth) {
    case 8: return static_cast<uint32_t>((r * 77 + g * 150 + b * 29 + 128) >> 8);
    case 15: return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case 16: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case 24: return (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
    case 32: return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
    default: return 0;
  }
}

void IgfDecodeColour(int depth, uint32_t v, uint8_t rgba[4]) {
  rgba[3] = 255;
  switch (depth) {
    case 8: rgba[0] = rgba[1] = rgba[2] = static_cast<uint8_t>(v); break;
    case 15: rgba[0] = Expand5((v >> 10) & 31); rgba[1] = Expand5((v >> 5) & 31); rgba[2] = Expand5(v & 31); break;
    case 16: rgba[0] = Expand5((v >> 11) & 31); rgba[1] = Expand6((v >> 5) & 63); rgba[2] = Expand5(v & 31); break;
    case 32: rgba[3] = static_cast<uint8_t>(v >> 24); [[fallthrough]];
    case 24: rgba[0] = static_cast<uint8_t>(v >> 16); rgba[1] = static_cast<uint8_t>(v >> 8); rgba[2] = static_cast<uint8_t>(v); break;
    default: rgba[0] = rgba[1] = rgba[2] = 0; break;
  }
}

uint32_t IgfReadPixel(const IgfRecord& record, int depth, int x, int y) {
  const size_t bpp = IgfRowBytes(depth, 1);
  const uint8_t* p = &record.pixels[static_cast<size_t>(y) * IgfRowBytes(depth, record.width) + x * bpp];
  uint32_t v = 0;
  for (size_t i = 0; i < bpp; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

void IgfWritePixel(IgfRecord& record, int depth, int x, int y, uint32_t value) {
  const size_t bpp = IgfRowBytes(depth, 1);
  uint8_t* p = &record.pixels[static_cast<size_t>(y) * IgfRowBytes(depth, record.width) + x * bpp];
  for (size_t i = 0; i < bpp; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> IgfBuildCompressList(const IgfRecord& record, int depth) {
  std::vector<uint8_t> list;
  for (int y = 0; y < record.height; ++y) {
    std::vector<uint8_t> runs;
    int x = 0;
    while (x < record.width) {
      const bool transparent = IgfReadPixel(record, depth, x, y) == record.colourKey;
      int end = x;
      while (end < record.width && (IgfReadPixel(record, depth, end, y) == record.colourKey) == transparent) ++end;
      const uint8_t flag = transparent ? 0x80 : 0x00;
      int length = end - x;
      if (x == 0 && end == record.width) {
        runs.push_back(flag);  // one run over the whole row
      } else {
        while (length > 127) {
          runs.push_back(flag | 127);
          length -= 127;
        }
        runs.push_back(static_cast<uint8_t>(flag | length));
      }
      x = end;
    }
    PutU16(list, static_cast<uint32_t>(runs.size()));
    list.insert(list.end(), runs.begin(), runs.end());
  }
  return list;
}

std::vector<uint8_t> IgfEncode(const IgfFile& file) {
  std::vector<uint8_t> out;
  PutU8(out, static_cast<uint32_t>(file.kind));
  PutU8(out, static_cast<uint32_t>(file.depth));
  PutU32(out, static_cast<uint32_t>(file.records.size()));
  for (const IgfRecord& r : file.records) {
    PutU16(out, static_cast<uint32_t>(r.width));
    PutU16(out, static_cast<uint32_t>(r.height));
    PutU32(out, r.colourKey);
    out.insert(out.end(), r.pixels.begin(), r.pixels.end());
  }
  if (file.kind == 5 || file.kind == 7) {
    PutU32(out, static_cast<uint32_t>(file.compressList.size()));
    out.insert(out.end(), file.compressList.begin(), file.compressList.end());
  }
  if (file.kind == 6 || file.kind == 7) {
    PutU8(out, 0);
    std::vector<uint8_t> palette = file.palette;
    palette.resize(768, 0);
    out.insert(out.end(), palette.begin(), palette.end());
  }
  return out;
}

bool IgfDecode(const std::vector<uint8_t>& bytes, IgfFile& out, std::string& error) {
  Reader in{bytes};
  uint32_t kind, depth, count;
  if (!in.U8(kind) || !in.U8(depth) || !in.U32(count)) return error = "header cut short", false;
  if (IgfRowBytes(static_cast<int>(depth), 1) == 0) return error = "unknown depth " + std::to_string(depth), false;
  out = IgfFile{};
  out.kind = static_cast<int>(kind);
  out.depth = static_cast<int>(depth);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t w, h;
    IgfRecord record;
    if (!in.U16(w) || !in.U16(h) || !in.U32(record.colourKey)) return error = "image record cut short", false;
    record.width = static_cast<int>(w);
    record.height = static_cast<int>(h);
    if (!in.Block(IgfRowBytes(out.depth, record.width) * h, record.pixels)) return error = "pixels cut short", false;
    out.records.push_back(std::move(record));
  }
  if (kind == 5 || kind == 7) {
    uint32_t size;
    if (!in.U32(size) || !in.Block(size, out.compressList)) return error = "run list cut short", false;
  }
  if (kind == 6 || kind == 7) {
    uint32_t zero;
    if (!in.U8(zero) || !in.Block(768, out.palette)) return error = "palette cut short", false;
  }
  return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = path + ": cannot open", false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return error = path + ": cannot create", false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return error = path + ": write failed", false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return error = path + ": cannot replace", false;
  }
  return true;
}

RgbaPicture IgfToRgba(const IgfRecord& record, int depth, bool keyTransparent) {
  RgbaPicture picture;
  picture.Resize(record.width, record.height);
  for (int y = 0; y < record.height; ++y) {
    for (int x = 0; x < record.width; ++x) {
      const uint32_t v = IgfReadPixel(record, depth, x, y);
      uint8_t* p = picture.At(x, y);
      IgfDecodeColour(depth, v, p);
      if (keyTransparent && v == record.colourKey) p[3] = 0;
    }
  }
  return picture;
}
