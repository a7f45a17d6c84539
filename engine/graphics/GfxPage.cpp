// CQELGfxPage primitives (pixel, span, line, rectangles, colour packing) and CQELMemoryPage.
// Relies on PixelAccess.h for the stores and on the debug report for unsupported depths.
#include "engine/graphics/GfxPage.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/graphics/GfxLog.h"
#include "engine/graphics/PixelAccess.h"
#include "engine/graphics/SurfaceFormat.h"

int PagePitch(int width, int depth) {
  int bits;
  switch (depth) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: bits = depth; break;
    case 15: bits = 16; break;
    default: return 0;
  }
  // The 64-bit product keeps a large width from overflowing. For example, width 10 at depth 4
  // gives 40 bits, which is 5 bytes, padded to 8; width 3 at depth 24 gives 9 bytes, padded to 12.
  int rowBytes = static_cast<int>((static_cast<int64_t>(width) * bits + 7) / 8);
  return (rowBytes + 3) & ~3;
}

void CQELGfxPage::SetGeometry(uint8_t* buffer, int width, int height, int depth, int pitch) {
  buffer_ = buffer;
  width_ = width;
  height_ = height;
  depth_ = static_cast<uint8_t>(depth);
  pitch_ = pitch;
  clipLeft_ = 0;
  clipTop_ = 0;
  clipRight_ = width - 1;
  // A width or height of 0 gives a clip edge of -1, which rejects every pixel.
  clipBottom_ = height - 1;
  originX_ = 0;
  originY_ = 0;
}

void CQELGfxPage::SetClip(int left, int top, int right, int bottom) {
  // Four -1 values are the request to leave the clip unchanged.
  if (left == -1 && top == -1 && right == -1 && bottom == -1) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // The upper bound is kept at or above 0 so that std::clamp keeps lo <= hi on an empty page. For
  // example, (700, -5, 10, 20) on 640 x 480 gives left 10, right 639, top 0 and bottom 20.
  int maxX = std::max(width_ - 1, 0);
  int maxY = std::max(height_ - 1, 0);
  clipLeft_ = std::clamp(left, 0, maxX);
  clipRight_ = std::clamp(right, 0, maxX);
  clipTop_ = std::clamp(top, 0, maxY);
  clipBottom_ = std::clamp(bottom, 0, maxY);
}

void CQELGfxPage::StorePixel(int x, int y, uint32_t value) {
  // No bounds checks here; PutPixel and HLine clip first.
  uint8_t* row = buffer_ + static_cast<ptrdiff_t>(y) * pitch_;
  switch (depth_) {
    case 1: {
      // Pixels are packed most significant bit first. For example, x 9 is bit 0x40 of byte 1.
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      if (value) row[x / 8] |= bit;
      else row[x / 8] &= static_cast<uint8_t>(~bit);
      break;
    }
    case 4: {
      uint8_t& b = row[x / 2];
      // An even x uses the high nibble and an odd x the low nibble.
      if (x & 1) b = static_cast<uint8_t>((b & 0xF0) | (value & 0x0F));
      else b = static_cast<uint8_t>((b & 0x0F) | ((value & 0x0F) << 4));
      break;
    }
    case 8: row[x] = static_cast<uint8_t>(value); break;
    case 15:
    case 16: StorePixel16(row + 2 * x, value); break;
    case 24: StorePixel24(row + 3 * x, value); break;
    case 32: StorePixel32(row + 4 * x, value); break;
    default: GfxDebugReport("CQELGfxPage::PutPixel unsupported depth %d\n", depth_); break;
  }
}

void CQELGfxPage::PutPixel(int x, int y, uint32_t value, bool absolute) {
  if (!absolute) {
    // The origin is added before clipping, so the clip rectangle is in absolute page coordinates.
    x += originX_;
    y += originY_;
  }
  if (!buffer_ || x < clipLeft_ || x > clipRight_ || y < clipTop_ || y > clipBottom_) return;
  StorePixel(x, y, value);
}

void CQELGfxPage::HLine(int x1, int x2, int y, uint32_t value, bool absolute) {
  if (!absolute) {
    x1 += originX_;
    x2 += originX_;
    y += originY_;
  }
  if (x1 > x2) std::swap(x1, x2);
  if (!buffer_ || y < clipTop_ || y > clipBottom_ || x2 < clipLeft_ || x1 > clipRight_) return;
  x1 = std::max(x1, clipLeft_);
  x2 = std::min(x2, clipRight_);
  // After clamping, a span of one pixel goes through the single-pixel path.
  if (x1 == x2) {
    PutPixel(x1, y, value, true);
    return;
  }
  uint8_t* row = buffer_ + static_cast<ptrdiff_t>(y) * pitch_;
  if (depth_ == 1 || depth_ == 4) {
    int perByte = depth_ == 1 ? 8 : 2;
    while (x1 <= x2 && x1 % perByte != 0) PutPixel(x1++, y, value, true);
    while (x2 >= x1 && (x2 + 1) % perByte != 0) PutPixel(x2--, y, value, true);
    if (x1 > x2) return;
    uint8_t fill =
        depth_ == 1 ? ((value & 1) ? 0xFF : 0x00) : static_cast<uint8_t>((value & 0xF) * 17);
    std::fill(row + x1 / perByte, row + (x2 + 1) / perByte, fill);
    return;
  }
  int bpp = DepthBytes(depth_);
  if (bpp == 0) {
    GfxDebugReport("CQELGfxPage::HLine unsupported depth %d\n", depth_);
    return;
  }
  FillPixels(row + x1 * bpp, x2 - x1 + 1, bpp, value);
}

void CQELGfxPage::Line(int x1, int y1, int x2, int y2, uint32_t value, bool absolute) {
  // The origin is added once here, and inner calls get absolute = true so it is not added twice.
  if (!absolute) {
    x1 += originX_;
    x2 += originX_;
    y1 += originY_;
    y2 += originY_;
  }
  if (x1 == x2 && y1 == y2) {
    PutPixel(x1, y1, value, true);
    return;
  }
  if (y1 == y2) {
    HLine(x1, x2, y1, value, true);
    return;
  }
  if (x1 == x2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) PutPixel(x1, y, value, true);
    return;
  }
  // Steps along the longer axis and carries the shorter delta in err. For example, (0,0) to (4,2)
  // sets (0,0), (1,0), (2,1), (3,1) and (4,2).
  int dx = std::abs(x2 - x1);
  int dy = std::abs(y2 - y1);
  int sx = x2 > x1 ? 1 : -1;
  int sy = y2 > y1 ? 1 : -1;
  int err = 0;
  int x = x1;
  int y = y1;
  if (dx > dy) {
    for (int i = 0; i <= dx; ++i) {
      PutPixel(x, y, value, true);
      err += dy;
      x += sx;
      if (err >= dx) {
        err -= dx;
        y += sy;
      }
    }
  } else {
    for (int i = 0; i <= dy; ++i) {
      PutPixel(x, y, value, true);
      err += dx;
      y += sy;
      if (err >= dy) {
        err -= dy;
        x += sx;
      }
    }
  }
}

void CQELGfxPage::FillRect(int x1, int y1, int x2, int y2, uint32_t value, bool absolute) {
  if (y1 > y2) std::swap(y1, y2);
  // Only y is ordered here; HLine orders x1 and x2 itself.
  for (int y = y1; y <= y2; ++y) HLine(x1, x2, y, value, absolute);
}

void CQELGfxPage::Rectangle(int x1, int y1, int x2, int y2, uint32_t value) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  HLine(x1, x2, y1, value);
  HLine(x1, x2, y2, value);
  // The vertical edges run through the corners and set those pixels again.
  Line(x1, y1, x1, y2, value);
  Line(x2, y1, x2, y2, value);
}

uint32_t CQELGfxPage::RGBToPixel(uint32_t rgb) const {
  switch (depth_) {
    // Keeps the top 5 bits of each channel. For example, 0xFF8040 at depth 15 gives 0x7C00 | 0x200
    // | 0x08 = 0x7E08.
    case 15: return ((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x3E0) | ((rgb >> 3) & 0x1F);
    case 16: return ((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x7E0) | ((rgb >> 3) & 0x1F);
    case 24:
    case 32: return rgb;
    default: return 0;
  }
}

uint32_t CQELGfxPage::ColorRefToPixel(uint32_t colorref) const {
  // Red is in the low byte of a COLORREF. For example, 0x0000FF at depth 16 gives 0xF800.
  uint32_t r = colorref & 0xFF;
  uint32_t g = (colorref >> 8) & 0xFF;
  uint32_t b = (colorref >> 16) & 0xFF;
  switch (depth_) {
    case 15: return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case 16: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case 24:
    case 32: return r << 16 | g << 8 | b;
    default: return 0;
  }
}

bool CQELMemoryPage::Create(int width, int height, int depth) {
  memory_.reset();
  // The page is emptied first, so every failure below leaves it with no buffer and an empty clip.
  SetGeometry(nullptr, 0, 0, 0, 0);
  int pitch = PagePitch(width, depth);
  if (width <= 0 || height <= 0 || pitch == 0) return false;
  // The trailing () zero-fills the buffer.
  memory_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * height]());
  if (!memory_) return false;
  SetGeometry(memory_.get(), width, height, depth, pitch);
  // Memory pages never carry kNeedsLock.
  flags_ = depth == 15 ? kPixels555 : depth == 16 ? kPixels565 : 0;
  return true;
}

void CQELMemoryPage::SetPalette(const QELGfxPalette& palette) {
  // An empty page has depth 0 and also keeps the palette.
  if (depth_ <= 8) palette_ = palette;
}

void CQELMemoryPage::GetPalette(QELGfxPalette& palette) {
  if (depth_ <= 8) palette = palette_;
}
