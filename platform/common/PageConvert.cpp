// Page conversion to XRGB8888 with lookup tables, and integer scaling. Shared by both presenters.
#include <array>
#include <cstddef>
#include <cstring>

#include "platform/presenter.h"

namespace plat {
namespace {

uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

// One table per 16-bit layout: every possible pixel value to its XRGB8888 colour.
struct Tables {
  std::array<uint32_t, 65536> from555;
  std::array<uint32_t, 65536> from565;
  Tables() {
    for (uint32_t p = 0; p < 65536; ++p) {
      from555[p] =
          (Expand5((p >> 10) & 31) << 16) | (Expand5((p >> 5) & 31) << 8) | Expand5(p & 31);
      from565[p] =
          (Expand5((p >> 11) & 31) << 16) | (Expand6((p >> 5) & 63) << 8) | Expand5(p & 31);
    }
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

uint32_t PaletteColour(const uint8_t* palette, uint32_t index) {
  if (!palette) return (index << 16) | (index << 8) | index;  // grey ramp without a palette
  const uint8_t* e = palette + 3 * index;
  return (uint32_t(e[0]) << 16) | (uint32_t(e[1]) << 8) | e[2];
}

// Converts one page row into `out` at scale 1.
void ConvertRow(const PageView& page, const uint8_t* src, uint32_t* out) {
  const int w = page.width;
  switch (page.depth) {
    case 15:
    case 16: {
      const uint32_t* lut =
          page.depth == 15 ? GetTables().from555.data() : GetTables().from565.data();
      for (int x = 0; x < w; ++x) {
        uint16_t p;
        std::memcpy(&p, src + 2 * x, 2);
        out[x] = lut[p];
      }
      break;
    }
    case 24:
      for (int x = 0; x < w; ++x) {
        const uint8_t* s = src + 3 * x;
        out[x] = (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
      }
      break;
    case 32:
      for (int x = 0; x < w; ++x) {
        uint32_t p;
        std::memcpy(&p, src + 4 * x, 4);
        out[x] = p & 0xFFFFFF;
      }
      break;
    case 8:
      for (int x = 0; x < w; ++x) out[x] = PaletteColour(page.palette, src[x]);
      break;
    case 4:
      for (int x = 0; x < w; ++x) {
        uint32_t b = src[x / 2];
        out[x] = PaletteColour(page.palette, (x & 1) ? (b & 15) : (b >> 4));
      }
      break;
    case 1:
      for (int x = 0; x < w; ++x) {
        uint32_t bit = (src[x / 8] >> (7 - x % 8)) & 1;
        out[x] = page.palette ? PaletteColour(page.palette, bit) : (bit ? 0xFFFFFF : 0);
      }
      break;
    default: break;
  }
}

bool KnownDepth(int depth) {
  return depth == 1 || depth == 4 || depth == 8 || depth == 15 || depth == 16 || depth == 24 ||
         depth == 32;
}

}  // namespace

bool ConvertPage(const PageView& page, uint32_t* dst, int dstPitch, int scale) {
  if (!page.pixels || !dst || page.width <= 0 || page.height <= 0 || !KnownDepth(page.depth))
    return false;
  if (scale < 1) scale = 1;
  for (int y = 0; y < page.height; ++y) {
    const uint8_t* src = page.pixels + static_cast<std::ptrdiff_t>(y) * page.pitch;
    uint32_t* row = dst + static_cast<std::ptrdiff_t>(y) * scale * dstPitch;
    if (scale == 1) {
      ConvertRow(page, src, row);
      continue;
    }
    // Convert into the last pixels of the row, then spread each pixel over `scale` columns from
    // the left: the write position never overtakes the read position.
    uint32_t* tail = row + static_cast<std::ptrdiff_t>(page.width) * (scale - 1);
    ConvertRow(page, src, tail);
    for (int x = 0; x < page.width; ++x) {
      const uint32_t v = tail[x];
      uint32_t* out = row + static_cast<std::ptrdiff_t>(x) * scale;
      for (int k = 0; k < scale; ++k) out[k] = v;
    }
    for (int k = 1; k < scale; ++k) {
      std::memcpy(row + static_cast<std::ptrdiff_t>(k) * dstPitch, row,
                  sizeof(uint32_t) * page.width * scale);
    }
  }
  return true;
}

}  // namespace plat
