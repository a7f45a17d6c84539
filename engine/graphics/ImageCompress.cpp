// The CompressList of CQELImage: building it from the colour key, checking and adopting list
// bytes from files. Each row: a 16-bit count n, then n run bytes (bit 7 = transparent, bits 0-6 =
// length 1..127, 0 = the whole row); runs over 127 pixels are split into 127-pixel bytes.
// Relies on GetPixel and the graphics messages.
#include <cstring>
#include <new>

#include "engine/graphics/GfxLog.h"
#include "engine/graphics/Image.h"

namespace {
// Appends the run bytes of one run of length len and class transparent; returns the bytes used.
uint32_t EmitRun(uint8_t* out, uint32_t len, bool transparent, uint32_t width) {
  uint8_t flag = transparent ? 0x80 : 0x00;
  if (len == width) {
    if (out) out[0] = flag;
    return 1;
  }
  uint32_t full = (len - 1) / 127;
  if (out) {
    std::memset(out, flag | 0x7F, full);
    out[full] = static_cast<uint8_t>(flag + (len - full * 127));
  }
  return full + 1;
}
}  // namespace

uint32_t CQELImage::Compress(bool build) {
  uint8_t* list = nullptr;
  if (build) {
    DropCompressList();
    uint32_t size = Compress(false);
    list = new (std::nothrow) uint8_t[size == 0 ? 1 : size]();
    if (!list) {
      GfxLogLine("Fehler: QELImage.Compress Couldn't allocate memory for List.");
      return 0;
    }
  }
  uint32_t total = 0;
  for (int y = 0; y < height_; ++y) {
    uint32_t rowStart = total;
    total += 2;
    uint8_t* out = list ? list + total : nullptr;
    uint32_t n = 0;
    bool transparent = width_ > 0 && GetPixel(0, y) == colourKey_;
    uint32_t len = width_ > 0 ? 1 : 0;
    for (int x = 1; x < width_; ++x) {
      bool t = GetPixel(x, y) == colourKey_;
      if (t == transparent) {
        ++len;
        continue;
      }
      n += EmitRun(out ? out + n : nullptr, len, transparent, width_);
      transparent = t;
      len = 1;
    }
    n += EmitRun(out ? out + n : nullptr, len, transparent, width_);
    if (list) {
      list[rowStart] = static_cast<uint8_t>(n);
      list[rowStart + 1] = static_cast<uint8_t>(n >> 8);
    }
    total += n;
  }
  if (build) {
    compressList_ = list;
    listSize_ = total;
  }
  return total;
}

bool CQELImage::SetCompressList(const uint8_t* list, uint32_t size) {
  uint64_t pos = 0;
  for (int y = 0; y < height_; ++y) {
    if (pos + 2 > size) return false;
    uint32_t n = list[pos] | static_cast<uint32_t>(list[pos + 1]) << 8;
    pos += 2;
    if (pos + n > size) return false;
    // The runs of a row must cover exactly the row: the blitters rely on it.
    uint64_t covered = 0;
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t len = list[pos + i] & 0x7F;
      covered += len ? len : width_;
    }
    if (covered != width_) return false;
    pos += n;
  }
  uint8_t* copy = new (std::nothrow) uint8_t[size == 0 ? 1 : size];
  if (!copy) return false;
  if (size) std::memcpy(copy, list, size);
  DropCompressList();
  compressList_ = copy;
  listSize_ = size;
  return true;
}

void CQELImage::DropCompressList() {
  delete[] compressList_;
  compressList_ = nullptr;
  listSize_ = 0;
}
