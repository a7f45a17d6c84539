// CContextDescriptor: set-up of views and owned surfaces, clipping, and the drawing operations.
// Per-depth work goes through the routine table of SurfaceRoutines.h; this file only clips,
// walks rows and reports. Relies on CSurfaceData, PixelBlend.h and SurfaceMessages.h.
#include "engine/graphics/ContextDescriptor.h"

#include <algorithm>
#include <cstdlib>

#include "engine/graphics/PixelBlend.h"
#include "engine/graphics/SurfaceMessages.h"
#include "engine/graphics/SurfaceRoutines.h"

namespace {

// A rectangle operation after clipping: source and destination starts and the common size.
struct Area {
  // Kept in 64 bits so that sums such as x + w during clipping cannot overflow 32 bits; ForEachRow
  // narrows the values again after clipping.
  int64_t sx, sy, w, h, dx, dy;
};

// True when the columns x..x+w-1 or the rows y..y+h-1 miss the clip entirely; for example, with
// clip left 10, x = 0 and w = 10 cover 0..9, and 10 >= 10 gives true.
bool OutsideClip(const CContextDescriptor& d, int64_t x, int64_t y, int64_t w, int64_t h) {
  return d.GetClipRight() < x || d.GetClipBottom() < y || d.GetClipLeft() >= x + w ||
         d.GetClipTop() >= y + h;
}

// Cuts `a` to the clip of `d` on the side given by (x, y); cuts at the left or top move the
// other side's start by the same amount.
void CutToClip(const CContextDescriptor& d, int64_t& x, int64_t& y, int64_t& ox, int64_t& oy,
               int64_t& w, int64_t& h) {
  // Example: clip left 5, x = 2, ox = 20, w = 10 gives cut 3, so x = 5, ox = 23 and w = 7, which
  // keeps both sides aligned pixel for pixel.
  if (x < d.GetClipLeft()) {
    int64_t cut = d.GetClipLeft() - x;
    x += cut;
    ox += cut;
    w -= cut;
  }
  if (y < d.GetClipTop()) {
    int64_t cut = d.GetClipTop() - y;
    y += cut;
    oy += cut;
    h -= cut;
  }
  // Limits the last column x + w - 1 to the clip's right edge; for example, clip right 99, x = 95
  // and w = 10 give w = 5.
  w = std::min<int64_t>(w, d.GetClipRight() - x + 1);
  h = std::min<int64_t>(h, d.GetClipBottom() - y + 1);
}

// The shared area clipping: against the source's clip, then the destination's. False when
// nothing is left.
bool ClipArea(const CContextDescriptor& src, const CContextDescriptor& dst, int32_t srcX,
              int32_t srcY, int32_t w, int32_t h, int32_t dstX, int32_t dstY, Area& a) {
  if (w <= 0 || h <= 0) return false;
  // The 32-bit arguments are widened here, so every later sum is done in 64 bits.
  a = {srcX, srcY, w, h, dstX, dstY};
  if (OutsideClip(src, a.sx, a.sy, a.w, a.h)) return false;
  // The source clip is applied first and its cuts are mirrored into the destination start. The
  // destination clip then cuts and mirrors back into the source, so both rectangles keep the same
  // size and offset.
  CutToClip(src, a.sx, a.sy, a.dx, a.dy, a.w, a.h);
  if (OutsideClip(dst, a.dx, a.dy, a.w, a.h)) return false;
  CutToClip(dst, a.dx, a.dy, a.sx, a.sy, a.w, a.h);
  // False when either size ended at zero or below after both cuts.
  return a.w > 0 && a.h > 0;
}

// y is 64-bit, so the row offset y * pitch is computed in 64 bits.
uint8_t* RowOf(const CContextDescriptor& d, int64_t y) { return d.GetBuffer() + y * d.GetPitch(); }

// Calls row(srcRow, sx, dstRow, dx, w) for every row of the clipped area, top to bottom.
template <typename RowFn>
void ForEachRow(const CContextDescriptor& src, CContextDescriptor& dst, const Area& a, RowFn row) {
  // After clipping, the starts and the width lie inside 32-bit clip rectangles, so narrowing keeps
  // their values.
  const int32_t sx = static_cast<int32_t>(a.sx), dx = static_cast<int32_t>(a.dx);
  const int32_t n = static_cast<int32_t>(a.w);
  const uint8_t* s = RowOf(src, a.sy);
  uint8_t* d = RowOf(dst, a.dy);
  // Each pointer advances by its own surface's pitch, so the source and destination may have
  // different row strides.
  for (int64_t i = 0; i < a.h; ++i, s += src.GetPitch(), d += dst.GetPitch()) row(s, sx, d, dx, n);
}

// Weights run from 0 to 32, with 32 meaning full; for example, 40 becomes 32 and -5 becomes 0.
int32_t ClampAlpha(int32_t alpha) { return std::clamp(alpha, 0, 32); }

}  // namespace

// ---- set-up ----

void CContextDescriptor::SetupRoutines() {
  // An unknown depth leaves format and pitch untouched and clears the table; every drawing
  // operation tests m_routines before using it.
  int32_t format = NativeFormatForDepth(m_depth);
  if (format == FMT_NONE) {
    m_routines = nullptr;
    return;
  }
  m_format = format;
  // The pitch is reset to the packed row size; ViewPage and Attach overwrite it afterwards, so
  // their calls must come after this one.
  m_rowBytes = RowBytes(format, m_width);
  m_pitch = m_rowBytes;
  m_routines = RoutinesForDepth(m_depth);
}

// The corners are inclusive; a width or height of 0 gives right or bottom -1, which makes the clip
// empty.
void CContextDescriptor::ResetClip() {
  m_clipLeft = 0;
  m_clipTop = 0;
  m_clipRight = m_width - 1;
  m_clipBottom = m_height - 1;
}

void CContextDescriptor::ViewImage(uint8_t* pixels, int32_t width, int32_t height, int32_t depth,
                                   const QELGfxPalette* palette) {
  // Release runs first so that a buffer owned by this descriptor is given up before the pointer is
  // replaced; if the checks below fail, the fields keep what Release left.
  Release();
  m_depth = depth;
  if (pixels && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
    m_buffer = pixels;
    m_width = width;
    m_height = height;
  }
  // Called after the size is set, so RowBytes uses the new width.
  SetupRoutines();
  // A palette is only kept for indexed depths.
  if (depth <= 8) CopyPalette(palette);
  ResetClip();
}

void CContextDescriptor::ViewPage(uint8_t* buffer, int32_t width, int32_t height, int32_t depth,
                                  int32_t pitch, int32_t originX, int32_t originY,
                                  const QELGfxPalette* palette) {
  Release();
  m_depth = depth;
  int32_t format = NativeFormatForDepth(depth);
  // A pitch smaller than one packed row is refused, so rows cannot overlap.
  if (buffer && width > 0 && height > 0 && format != FMT_NONE && pitch >= RowBytes(format, width) &&
      width <= kMaxSide && height <= kMaxSide) {
    m_buffer = buffer;
    m_width = width;
    m_height = height;
  }
  SetupRoutines();
  // Restores the page's pitch, which SetupRoutines replaced with RowBytes; this happens only when
  // the buffer was accepted.
  if (m_buffer) m_pitch = pitch;
  if (depth < 9) CopyPalette(palette);
  // The origin moves the buffer start; it is kept inside the page so the view stays inside it.
  originX = std::clamp(originX, 0, m_width);
  // Example: originX 50 on a width of 40 clamps to 40. The width becomes 0, and ResetClip then
  // gives an empty clip instead of a view past the page.
  originY = std::clamp(originY, 0, m_height);
  if (m_buffer && (originX || originY)) {
    // Example: pitch 640, origin (10, 2) and 2 bytes per pixel move the start by 2 * 640 + 10 * 2
    // = 1300 bytes.
    m_buffer += static_cast<int64_t>(originY) * m_pitch +
                static_cast<int64_t>(originX) * BytesPerPixel(m_format);
    m_width -= originX;
    m_height -= originY;
  }
  // The clip is derived from the already shrunk size.
  ResetClip();
}

bool CContextDescriptor::Create(int32_t width, int32_t height, int32_t format, int32_t pitch) {
  bool ok = CSurfaceData::Create(width, height, format, pitch);
  // On failure depth 0 is set before SetupRoutines. On success SetupRoutines replaces any pitch
  // passed here with RowBytes when the depth has routines.
  m_depth = ok ? BitsPerPixel(m_format) : 0;
  SetupRoutines();
  ResetClip();
  return ok;
}

bool CContextDescriptor::Attach(int32_t width, int32_t height, int32_t pitch, int32_t format,
                                uint8_t* buffer) {
  bool ok = CSurfaceData::Attach(width, height, pitch, format, buffer);
  m_depth = ok ? BitsPerPixel(m_format) : 0;
  SetupRoutines();
  // A zero pitch keeps the packed row size chosen by SetupRoutines.
  if (ok && pitch != 0) m_pitch = pitch;
  ResetClip();
  return ok;
}

bool CContextDescriptor::Convert(int32_t newFormat, int32_t newPitch, bool useKey, uint32_t keyRgb,
                                 int32_t srcX, int32_t srcY, int32_t width, int32_t height) {
  if (!CSurfaceData::Convert(newFormat, newPitch, useKey, keyRgb, srcX, srcY, width, height))
    return false;
  // Convert changes m_format, so the depth and the routine table are derived again from it.
  m_depth = BitsPerPixel(m_format);
  SetupRoutines();
  ResetClip();
  return true;
}

void CContextDescriptor::SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // All four -1 values are a sentinel that keeps the current clip.
  if (left == -1 && top == -1 && right == -1 && bottom == -1) return;
  // Example: SetClip(50, 0, 10, 20) becomes left 10 and right 50.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // The max with 0 keeps std::clamp's low bound at or below its high bound on an empty surface.
  int32_t maxX = std::max(m_width - 1, 0), maxY = std::max(m_height - 1, 0);
  m_clipLeft = std::clamp(left, 0, maxX);
  m_clipRight = std::clamp(right, 0, maxX);
  m_clipTop = std::clamp(top, 0, maxY);
  m_clipBottom = std::clamp(bottom, 0, maxY);
  if (m_width <= 0 || m_height <= 0) {
    m_clipRight = -1;  // an empty surface keeps an empty clip
    m_clipBottom = -1;
  }
}

const uint8_t* CContextDescriptor::PaletteBytes() const {
  return m_palette ? m_palette->GetData() : nullptr;
}

// ---- pixels ----

uint8_t* CContextDescriptor::GetPixelAddress(int32_t x, int32_t y) const {
  // y outside the surface yields the buffer start rather than null; x is used unchecked.
  if (!m_buffer || y < 0 || y >= m_height) return m_buffer;
  int32_t bytes = BytesPerPixel(m_format);
  // When BytesPerPixel gives 0, the column comes from the bit count instead; for example, 4 bits
  // at x = 5 give 20 / 8 = byte 2.
  int64_t column = bytes ? static_cast<int64_t>(x) * bytes
                         : static_cast<int64_t>(x) * BitsPerPixel(m_format) / 8;
  return m_buffer + static_cast<int64_t>(y) * m_pitch + column;
}

uint32_t CContextDescriptor::ColorToPixel(uint32_t rgb) const {
  switch (m_depth) {
    case 15: return pix::RgbTo555(rgb);
    case 16: return pix::RgbTo565(rgb);
    // 24-bit pixels drop the top byte, and other depths pass the value through unchanged.
    case 24: return rgb & 0xFFFFFF;
    default: return rgb;
  }
}

void CContextDescriptor::PutPixel(int32_t x, int32_t y, uint32_t rgb) {
  // Unlike PutDirectPixel, this tests the clip rectangle and converts the colour.
  if (!m_buffer || !m_routines) return;
  if (x < m_clipLeft || x > m_clipRight || y < m_clipTop || y > m_clipBottom) return;
  m_routines->storePixel(RowOf(*this, y), x, ColorToPixel(rgb));
}

void CContextDescriptor::PutDirectPixel(int32_t x, int32_t y, uint32_t value) {
  // Only the surface bounds are tested; the value is stored as given, without ColorToPixel.
  if (!m_buffer || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  switch (m_depth) {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32: m_routines->storePixel(RowOf(*this, y), x, value); return;
    default: surfmsg::Report(surfmsg::Outlet::DebugReport, surfmsg::kPutDirectPixelDepth, m_depth);
  }
}

uint32_t CContextDescriptor::GetDirectPixel(int32_t x, int32_t y) const {
  if (!m_buffer || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  const uint8_t* row = RowOf(*this, y);
  switch (m_depth) {
    // Bits are read most significant first; for example, x = 10 reads byte 1 at shift 7 - 2 = 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    // Even x is the high nibble; for example, x = 3 is the low nibble of byte 1.
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 8: return row[x];
    case 15:
    // Multi-byte pixels are assembled least significant byte first.
    case 16: return static_cast<uint32_t>(row[x * 2] | row[x * 2 + 1] << 8);
    case 24: return static_cast<uint32_t>(row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16);
    case 32:
      return static_cast<uint32_t>(row[x * 4]) | static_cast<uint32_t>(row[x * 4 + 1]) << 8 |
             static_cast<uint32_t>(row[x * 4 + 2]) << 16 |
             static_cast<uint32_t>(row[x * 4 + 3]) << 24;
    default:
      surfmsg::Report(surfmsg::Outlet::DebugReport, surfmsg::kGetDirectPixelDepth, m_depth);
      return 0;
  }
}

uint32_t CContextDescriptor::GetPixelRGB(int32_t x, int32_t y) const {
  if (!m_buffer || !m_routines || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  // The palette pointer is null when no palette is kept.
  return m_routines->getPixelRGB(RowOf(*this, y), x, PaletteBytes());
}

// ---- spans, rectangles, lines ----

void CContextDescriptor::HLine(int32_t x1, int32_t x2, int32_t y, uint32_t rgb) {
  if (!m_buffer || !m_routines) return;
  if (x1 > x2) std::swap(x1, x2);
  // Rejects spans whose row is outside the clip or whose ends miss it on either side; the
  // remaining span is then cut to the clip.
  if (y < m_clipTop || y > m_clipBottom || x2 < m_clipLeft || x1 > m_clipRight) return;
  x1 = std::max(x1, m_clipLeft);
  x2 = std::min(x2, m_clipRight);
  // spanFill receives inclusive ends x1..x2.
  m_routines->spanFill(RowOf(*this, y), x1, x2, ColorToPixel(rgb));
}

void CContextDescriptor::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb) {
  if (w <= 0 || h <= 0) return;
  // Only the rows are clipped here; HLine clips the columns and tests buffer and routines on each
  // row.
  int64_t top = std::max<int64_t>(y, m_clipTop);
  int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + h - 1, m_clipBottom);
  // Caps the right end so that x + w - 1 fits 32 bits; for example, x = INT32_MAX - 1 with w = 10
  // ends at INT32_MAX.
  int32_t right =
      static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(x) + w - 1, INT32_MAX));
  for (int64_t row = top; row <= bottom; ++row) HLine(x, right, static_cast<int32_t>(row), rgb);
}

void CContextDescriptor::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t rgb) {
  if (!m_buffer || !m_routines) return;
  int32_t sxp = x1, syp = y1, exp = x2, eyp = y2;
  // Swaps unless the end is right and below the start, so a step may still be negative; for
  // example, (0, 10) to (10, 0) is walked from (10, 0) with stepX -1 and stepY +1.
  if (!(x2 >= x1 && y2 >= y1)) {
    std::swap(sxp, exp);
    std::swap(syp, eyp);
  }
  if (sxp == exp && syp == eyp) {
    PutPixel(sxp, syp, rgb);
    return;
  }
  if (syp == eyp) {
    // A 64-bit counter lets an end at INT32_MAX finish the loop without overflow.
    for (int64_t x = std::min(sxp, exp); x <= std::max(sxp, exp); ++x)
      PutPixel(static_cast<int32_t>(x), syp, rgb);
    return;
  }
  if (sxp == exp) {
    for (int64_t y = std::min(syp, eyp); y <= std::max(syp, eyp); ++y)
      PutPixel(sxp, static_cast<int32_t>(y), rgb);
    return;
  }
  // A difference of two 32-bit ends can exceed 32 bits, hence the 64-bit math.
  int64_t dx = std::abs(static_cast<int64_t>(exp) - sxp);
  int64_t dy = std::abs(static_cast<int64_t>(eyp) - syp);
  int64_t stepX = exp > sxp ? 1 : -1, stepY = eyp > syp ? 1 : -1;
  int64_t x = sxp, y = syp, err = 0;
  // The major axis steps every pixel and the minor axis steps when err reaches the major length.
  // Example: (0, 0) to (4, 2) plots (0,0), (1,0), (2,1), (3,1), (4,2).
  if (dx > dy) {
    for (int64_t i = 0; i <= dx; ++i) {
      PutPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), rgb);
      err += dy;
      x += stepX;
      if (err >= dx) {
        err -= dx;
        y += stepY;
      }
    }
  } else {
    for (int64_t i = 0; i <= dy; ++i) {
      PutPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), rgb);
      err += dx;
      y += stepY;
      if (err >= dy) {
        err -= dy;
        x += stepX;
      }
    }
  }
}

void CContextDescriptor::FillRectAlpha(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb,
                                       int32_t alpha) {
  // Only routine tables that provide fillAlphaRow support this operation.
  if (!m_buffer || !m_routines || !m_routines->fillAlphaRow || w <= 0 || h <= 0) return;
  int64_t left = std::max<int64_t>(x, m_clipLeft);
  int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + w - 1, m_clipRight);
  int64_t top = std::max<int64_t>(y, m_clipTop);
  int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + h - 1, m_clipBottom);
  if (left > right || top > bottom) return;
  uint32_t a = static_cast<uint32_t>(ClampAlpha(alpha));
  uint32_t colour = ColorToPixel(rgb);
  // Depth 15 uses the 555 spread and every other depth the 565 one. The spread colour is
  // multiplied by the weight once here, and each row receives that product together with the
  // weight.
  uint32_t spread = m_depth == 15 ? pix::Spread555(colour) : pix::Spread565(colour);
  int32_t n = static_cast<int32_t>(right - left + 1);
  for (int64_t row = top; row <= bottom; ++row)
    m_routines->fillAlphaRow(RowOf(*this, row), static_cast<int32_t>(left), n, a * spread, a);
}

// ---- area operations ----

void CContextDescriptor::CopyArea(int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX,
                                  int32_t dstY, CContextDescriptor* dest) {
  CContextDescriptor& dst = dest ? *dest : *this;
  // The mismatch is reported before the buffers are tested, so empty descriptors report it as
  // well.
  if (dst.m_depth != m_depth) {
    surfmsg::Report(surfmsg::Outlet::DebugReport, surfmsg::kCopyAreaDepth, m_depth, dst.m_depth);
    return;
  }
  if (!m_buffer || !dst.m_buffer || !m_routines) return;
  Area a;
  if (!ClipArea(*this, dst, srcX, srcY, w, h, dstX, dstY, a)) return;
  // rowCopy already has the row callback's signature and is passed directly.
  ForEachRow(*this, dst, a, m_routines->rowCopy);
}

void CContextDescriptor::CopyAreaKeyed(int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                                       int32_t dstX, int32_t dstY, uint32_t keyRgb,
                                       CContextDescriptor* dest) {
  CContextDescriptor& dst = dest ? *dest : *this;
  if (dst.m_depth != m_depth || !m_buffer || !dst.m_buffer || !m_routines ||
      !m_routines->keyedRowCopy)
    return;
  Area a;
  if (!ClipArea(*this, dst, srcX, srcY, w, h, dstX, dstY, a)) return;
  // The key is converted with the source's depth and compared against raw source pixels.
  const uint32_t key = ColorToPixel(keyRgb);
  auto copy = m_routines->keyedRowCopy;
  ForEachRow(*this, dst, a, [&](const uint8_t* s, int32_t sx, uint8_t* d, int32_t dx, int32_t n) {
    copy(s, sx, d, dx, n, key);
  });
}

void CContextDescriptor::CopyAreaAlpha(int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                                       int32_t dstX, int32_t dstY, int32_t alpha,
                                       CContextDescriptor* dest) {
  CContextDescriptor& dst = dest ? *dest : *this;
  // The routine test comes first, so depths without alphaRow return without any report even when
  // the depths differ.
  if (!m_routines || !m_routines->alphaRow) return;
  if (dst.m_depth != m_depth) {
    if (m_depth == 15)
      surfmsg::Report(surfmsg::Outlet::DebugReport, surfmsg::kCopyAlpha555Depth, m_depth,
                      dst.m_depth);
    else if (m_depth == 16)
      surfmsg::Report(surfmsg::Outlet::DebugReport, surfmsg::kCopyAlpha565Depth, m_depth,
                      dst.m_depth);
    return;
  }
  if (!m_buffer || !dst.m_buffer) return;
  Area a;
  if (!ClipArea(*this, dst, srcX, srcY, w, h, dstX, dstY, a)) return;
  const uint32_t weight = static_cast<uint32_t>(ClampAlpha(alpha));
  auto blend = m_routines->alphaRow;
  ForEachRow(*this, dst, a, [&](const uint8_t* s, int32_t sx, uint8_t* d, int32_t dx, int32_t n) {
    blend(s, sx, d, dx, n, weight);
  });
}

void CContextDescriptor::CopyAreaAlphaKeyed(int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                                            int32_t dstX, int32_t dstY, int32_t alpha,
                                            uint32_t keyRgb, CContextDescriptor* dest) {
  CContextDescriptor& dst = dest ? *dest : *this;
  if (dst.m_depth != m_depth || !m_buffer || !dst.m_buffer || !m_routines ||
      !m_routines->alphaKeyedRow)
    return;
  Area a;
  if (!ClipArea(*this, dst, srcX, srcY, w, h, dstX, dstY, a)) return;
  const uint32_t weight = static_cast<uint32_t>(ClampAlpha(alpha));
  const uint32_t key = ColorToPixel(keyRgb);
  auto blend = m_routines->alphaKeyedRow;
  ForEachRow(*this, dst, a, [&](const uint8_t* s, int32_t sx, uint8_t* d, int32_t dx, int32_t n) {
    blend(s, sx, d, dx, n, weight, key);
  });
}

void CContextDescriptor::CopyAreaAlphaMask(int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                                           int32_t dstX, int32_t dstY, int32_t alpha,
                                           const CContextDescriptor* mask,
                                           CContextDescriptor* dest) {
  CContextDescriptor& dst = dest ? *dest : *this;
  // The mask must be depth 8 and match the source size, because it is indexed with the source's
  // coordinates.
  if (!mask || mask->m_depth != 8 || !mask->m_buffer || mask->m_width != m_width ||
      mask->m_height != m_height)
    return;
  if (dst.m_depth != m_depth || !m_buffer || !dst.m_buffer || !m_routines ||
      !m_routines->alphaMaskRow)
    return;
  Area a;
  if (!ClipArea(*this, dst, srcX, srcY, w, h, dstX, dstY, a)) return;
  const uint32_t weight = static_cast<uint32_t>(ClampAlpha(alpha));
  auto blend = m_routines->alphaMaskRow;
  // One mask byte per pixel: the pointer starts at the clipped source corner, with sx already
  // applied, unlike s, which receives sx separately.
  const uint8_t* m = RowOf(*mask, a.sy) + a.sx;
  const int32_t maskPitch = mask->m_pitch;
  ForEachRow(*this, dst, a, [&](const uint8_t* s, int32_t sx, uint8_t* d, int32_t dx, int32_t n) {
    blend(s, sx, d, dx, n, weight, m);
    // Captured by reference, so the advance persists from one row to the next.
    m += maskPitch;
  });
}

void CContextDescriptor::StretchAreaAlphaMask(int32_t, int32_t, int32_t srcW, int32_t srcH,
                                              int32_t dstX, int32_t dstY, int32_t dstW,
                                              int32_t dstH, int32_t alpha,
                                              const CContextDescriptor* mask,
                                              CContextDescriptor* dest) {
  CContextDescriptor& dst = dest ? *dest : *this;
  if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return;
  if (!mask || mask->m_depth != 8 || !mask->m_buffer || mask->m_width != m_width ||
      mask->m_height != m_height)
    return;
  if (dst.m_depth != m_depth || !m_buffer || !dst.m_buffer || !m_routines ||
      !m_routines->stretchAlphaMask)
    return;
  StretchJob job{};
  // 16.16 fixed-point source pixels per destination pixel; for example, srcW 100 and dstW 200 give
  // 32768, half a source pixel.
  job.stepX = static_cast<int64_t>(65536.0 / (static_cast<double>(dstW) / srcW));
  job.stepY = static_cast<int64_t>(65536.0 / (static_cast<double>(dstH) / srcH));
  // Only the destination is clipped here; the routine receives the source size to bound its
  // sampling.
  int64_t firstCol = std::max<int64_t>(dstX, dst.m_clipLeft);
  int64_t lastCol = std::min<int64_t>(static_cast<int64_t>(dstX) + dstW - 1, dst.m_clipRight);
  int64_t firstRow = std::max<int64_t>(dstY, dst.m_clipTop);
  int64_t lastRow = std::min<int64_t>(static_cast<int64_t>(dstY) + dstH - 1, dst.m_clipBottom);
  if (firstCol > lastCol || firstRow > lastRow) return;
  // Skips the clipped part of the source; for example, clip left 10, dstX 4 and step 32768 give 6
  // * 32768 = 196608, which is 3.0 source pixels.
  job.u0 = dstX < dst.m_clipLeft ? (static_cast<int64_t>(dst.m_clipLeft) - dstX) * job.stepX : 0;
  job.v0 = dstY < dst.m_clipTop ? (static_cast<int64_t>(dst.m_clipTop) - dstY) * job.stepY : 0;
  job.src = m_buffer;
  job.srcPitch = m_pitch;
  job.srcWidth = m_width;
  job.srcHeight = m_height;
  job.mask = mask->m_buffer;
  job.maskPitch = mask->m_pitch;
  job.dst = dst.m_buffer;
  job.dstPitch = dst.m_pitch;
  job.firstCol = static_cast<int32_t>(firstCol);
  job.lastCol = static_cast<int32_t>(lastCol);
  job.firstRow = static_cast<int32_t>(firstRow);
  job.lastRow = static_cast<int32_t>(lastRow);
  job.alpha = static_cast<uint32_t>(ClampAlpha(alpha));
  m_routines->stretchAlphaMask(job);
}

void CContextDescriptor::BlendColorThroughMask(int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                                               int32_t dstX, int32_t dstY, uint32_t rgb,
                                               CContextDescriptor* dest) {
  CContextDescriptor& dst = dest ? *dest : *this;
  // This descriptor acts as the depth-8 map, and its bytes give the per-pixel weight.
  if (m_depth != 8 || !m_buffer || !dst.m_buffer) return;
  // The routine is chosen by the destination's depth; null means that depth is unsupported.
  BlendColorRowFn blend = BlendColorRowFor(dst.m_depth);
  if (!blend) return;
  Area a;
  if (!ClipArea(*this, dst, srcX, srcY, w, h, dstX, dstY, a)) return;
  // The colour is converted with the destination's depth, not the map's.
  const uint32_t colour = dst.ColorToPixel(rgb);
  ForEachRow(*this, dst, a, [&](const uint8_t* s, int32_t sx, uint8_t* d, int32_t dx, int32_t n) {
    // Unlike the other row routines, the map row is passed already offset by sx.
    blend(s + sx, d, dx, n, colour);
  });
}
