// CQELImage drawing onto pages: PutImage with its depth adaptation, clipping and draw modes
// (plain, colour-keyed with mirror and flip, half, shadow mask, run list, alpha mask, alpha map,
// low-depth pages) and GetImage. Rows are block copies; the run list costs one byte test per run.
// Relies on CQELGfxPage (buffer, clip, origin, lock bracket), Convert and the graphics messages.
#include <algorithm>
#include <cstring>

#include "engine/graphics/BlitKernels.h"
#include "engine/graphics/GfxLog.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/GfxPalette.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/PixelAccess.h"
#include "engine/graphics/SurfaceFormat.h"

// The visible part of a draw: destination start (page buffer coordinates) and the part of the
// image that lands inside the clip rectangle.
struct CQELImage::Visible {
  // Page buffer column of the first drawn pixel: the caller's x plus the page origin plus
  // skipCols.
  int x;
  int y;
  // Image columns left of the clip rectangle (mirror and flip reinterpret these through RowWalk).
  int skipCols;
  int skipRows;
  // Visible width and height; PutImage dispatches only when both are positive.
  int w;
  int h;
};

namespace {
// Little-endian 16-bit run count at the start of each row of a run list.
uint32_t ReadRowCount(const uint8_t* p) { return p[0] | static_cast<uint32_t>(p[1]) << 8; }

// Walks the run list of an image of the given width over the visible area and calls
// opaque(row, column, count) for every opaque stretch, column counted from the first visible
// column. Transparent runs cost one byte test each.
template <typename Opaque>
void WalkRuns(const uint8_t* list, int width, int skipRows, int skipCols, int w, int h,
              Opaque&& opaque) {
  // Each skipped row occupies its 2 count bytes plus n run bytes.
  for (int r = 0; r < skipRows; ++r) list += 2 + ReadRowCount(list);
  for (int r = 0; r < h; ++r) {
    uint32_t n = ReadRowCount(list);
    const uint8_t* run = list + 2;
    const uint8_t* end = run + n;
    // The row pointer moves on before the runs are read, so a row left early once avail reaches 0
    // still leaves list at the next row.
    list = end;
    int skip = skipCols;
    int avail = w;
    int col = 0;
    for (; run != end && avail > 0; ++run) {
      int len = *run & 0x7F;
      if (len == 0) len = width;
      // Example: runs 5 transparent and 10 opaque, skipCols 7, w 4; the first run is eaten (skip
      // 2), the second shrinks to 8, and opaque(r, 0, 4) is called.
      if (skip > 0) {
        if (len <= skip) {
          skip -= len;
          continue;
        }
        len -= skip;
        skip = 0;
      }
      int m = std::min(avail, len);
      avail -= m;
      // Transparent runs only advance col, so later opaque stretches keep their column.
      if (!(*run & 0x80)) opaque(r, col, m);
      col += m;
    }
  }
}

// Copies n bytes between distinct buffers. Runs of sprites are short, so sizes up to 64 bytes
// are moved with a few fixed-size (inlined) copies that may overlap each other, not by a call.
inline void CopyRun(uint8_t* d, const uint8_t* s, size_t n) {
  // n of 0 falls through every branch and copies nothing.
  if (n > 64) {
    std::memcpy(d, s, n);
  } else if (n > 32) {
    std::memcpy(d, s, 32);
    std::memcpy(d + n - 32, s + n - 32, 32);
  } else if (n > 16) {
    std::memcpy(d, s, 16);
    std::memcpy(d + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(d, s, 8);
    // Example: n = 11 copies bytes 0-7 and then 3-10; the overlap writes the same bytes twice,
    // which is harmless only because source and destination are distinct.
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(d, s, 2);
    std::memcpy(d + n - 2, s + n - 2, 2);
  } else if (n == 1) {
    *d = *s;
  }
}

// Run-list drawing of rows shown whole (no column clipped): every run is taken as it stands,
// which is safe because a list held by an image covers exactly width pixels per row.
template <int Bpp>
void DrawWholeRows(const uint8_t* list, int width, int skipRows, int h, const uint8_t* src,
                   size_t stride, uint8_t* dst, ptrdiff_t pitch) {
  for (int r = 0; r < skipRows; ++r) list += 2 + ReadRowCount(list);
  for (int r = 0; r < h; ++r, src += stride, dst += pitch) {
    const uint8_t* run = list + 2;
    const uint8_t* end = run + ReadRowCount(list);
    list = end;
    const uint8_t* s = src;
    uint8_t* d = dst;
    for (; run != end; ++run) {
      // A run byte whose length bits are 0 covers the whole row, width pixels, converted to bytes
      // with Bpp.
      size_t bytes = static_cast<size_t>((*run & 0x7F) ? (*run & 0x7F) : width) * Bpp;
      if (!(*run & 0x80)) CopyRun(d, s, bytes);
      // Source and destination advance over transparent runs too, so the page keeps its pixels
      // there.
      s += bytes;
      d += bytes;
    }
  }
}

// 15-bit spread: red to bits 20-24, green 10-14, blue 0-4.
inline uint32_t Spread555(uint32_t p) {
  // Red (bits 10-14) moves to 20-24 and green to 10-14; after a weight of up to 32, each channel
  // sum stays below 1024 and so within its 10-bit slot.
  return ((p & 0x7C00) | ((p >> 5) & 0x1F)) << 10 | (p & 0x1F);
}
inline uint32_t Pack555(uint32_t r) {
  // The shifts also divide by 32: red, now at bits 25-29, lands on 10-14, green at 15-19 lands on
  // 5-9, and blue at 5-9 lands on 0-4.
  return ((r >> 15) & 0x7C00) | ((r >> 10) & 0x3E0) | ((r >> 5) & 0x1F);
}
// 16-bit spread of the alpha mask: red to bits 21-25, all six green bits to 10-15, blue 0-4, so
// that the weighted sums (5 bits wider) never reach the next channel. Packed back, the lowest
// green bit is dropped.
inline uint32_t Spread565Mask(uint32_t p) {
  return ((p & 0xF800) << 10) | ((p & 0x7E0) << 5) | (p & 0x1F);
}
inline uint32_t Pack565Mask(uint32_t r) {
  return ((r >> 15) & 0xF800) | ((r >> 10) & 0x7C0) | ((r >> 5) & 0x1F);
}

inline uint32_t Mix(uint32_t colour, uint32_t dst, uint32_t w) {
  // Weighted average over 32 steps; example: colour 31, page 0 and w 16 give 15. w comes from
  // alpha / 8, so at most 31 and the page value always keeps a share.
  return (colour * w + dst * (32 - w)) >> 5;
}

// Transparent copy of one row of bpp-byte pixels, walking the source by step pixels.
template <int Bpp>
void KeyedRow(const uint8_t* src, int step, uint8_t* dst, int w, uint32_t key) {
  // A step of -1 walks the source leftwards while the destination still moves right, which gives
  // the mirror.
  for (int i = 0; i < w; ++i, src += step * Bpp, dst += Bpp) {
    if constexpr (Bpp == 1) {
      // The key is compared only in the pixel's own width: its low byte, low 16 or low 24 bits, or
      // all 32 bits.
      if (*src != static_cast<uint8_t>(key)) *dst = *src;
    } else if constexpr (Bpp == 2) {
      uint32_t p = LoadPixel16(src);
      if (p != (key & 0xFFFF)) StorePixel16(dst, p);
    } else if constexpr (Bpp == 3) {
      uint32_t p = LoadPixel24(src);
      if (p != (key & 0xFFFFFF)) StorePixel24(dst, p);
    } else {
      uint32_t p = LoadPixel32(src);
      if (p != key) StorePixel32(dst, p);
    }
  }
}

// Row walk shared by the transparent, half and shadow modes: yields, for each visible row, the
// image row and the first image column with the column step, honouring mirror and flip.
struct RowWalk {
  int firstRow, rowStep, firstCol, colStep;
  // With flip the first image row is counted from the bottom, for example height 10 and skipRows 2
  // give row 7, then 6 and so on; mirror does the same with columns.
  RowWalk(int width, int height, int skipCols, int skipRows, uint32_t mode)
      : firstRow((mode & PUT_FLIP) ? height - 1 - skipRows : skipRows),
        rowStep((mode & PUT_FLIP) ? -1 : 1),
        firstCol((mode & PUT_MIRROR) ? width - 1 - skipCols : skipCols),
        colStep((mode & PUT_MIRROR) ? -1 : 1) {}
};
}  // namespace

int CQELImage::PutImage(CQELGfxPage* page, int x, int y, uint32_t mode, CQELImage* other) {
  if (!page) {
    GfxLogLine("QELImage.PutImage: pActualPage = NULL");
    return 0;
  }
  // From here on x and y are page buffer coordinates.
  x += page->GetOriginX();
  y += page->GetOriginY();
  int pageDepth = page->GetDepth();
  // An 8-bit image drawn only as an alpha map keeps its bytes as alpha values and skips
  // conversion.
  if (depth_ != pageDepth && !(mode == PUT_ALPHAMAP && depth_ == 8)) {
    QELGfxPalette palette;
    if (pageDepth == 8) page->GetPalette(palette);
    // Convert changes this image in place, so its pixels stay at the page depth after the draw;
    // the palette is filled from the page only for 8-bit pages.
    if (!Convert(pageDepth, &palette)) {
      GfxLogLine("QELImage.PutImage: Depth %u is not equal to actual screen %d.",
                 static_cast<unsigned>(depth_), pageDepth);
      return 0;
    }
  }
  // PUT_AUTO becomes the run-list mode when the image has a list, and a plain copy otherwise.
  if (mode == PUT_AUTO) mode = compressList_ ? uint32_t{PUT_COMPRESSED} : 0u;

  // 64-bit arithmetic keeps x + width from overflowing; right and bottom are inclusive edges.
  const int64_t left = page->GetClipLeft(), top = page->GetClipTop();
  const int64_t right = page->GetClipRight(), bottom = page->GetClipBottom();
  const int64_t x0 = x, y0 = y;
  // No overlap with the clip rectangle: nothing is drawn and the call still counts as a success.
  if (!(left < x0 + width_ && top < y0 + height_ && right >= x0 && bottom >= y0)) return 1;
  Visible v{};
  v.skipCols = x0 < left ? static_cast<int>(left - x0) : 0;
  v.skipRows = y0 < top ? static_cast<int>(top - y0) : 0;
  v.x = static_cast<int>(x0 + v.skipCols);
  v.y = static_cast<int>(y0 + v.skipRows);
  // Example: clip 0-319, x0 = -5, width 20 give skipCols 5, v.x 0 and w = min(15, 320) = 15.
  v.w = static_cast<int>(std::min<int64_t>(width_ - v.skipCols, right - v.x + 1));
  v.h = static_cast<int>(std::min<int64_t>(height_ - v.skipRows, bottom - v.y + 1));
  if (v.w <= 0 || v.h <= 0) return 1;

  bool locked = (page->GetFlags() & CQELGfxPage::kNeedsLock) != 0;
  // Pages that need locking are bracketed by BeginDraw and EndDraw; a failed BeginDraw returns 0
  // without drawing.
  if (locked && !page->BeginDraw()) return 0;
  // No page buffer or no pixels: nothing is drawn, but the lock is still released and 1 returned.
  if (page->GetBuffer() && data_) {
    switch (pageDepth) {
      case 8:
      case 15:
      case 16:
      case 24:
      case 32: DispatchDraw(*page, v, mode, other); break;
      case 1:
      // 1- and 4-bit pages take the byte-copy path.
      case 4: PutLowDepth(*page, v, mode); break;
      default:
        GfxLogLine("Fehler: QELImage.PutImage Unsupported Format %lu.",
                   static_cast<unsigned long>(depth_));
        break;
    }
  }
  if (locked) page->EndDraw();
  return 1;
}

void CQELImage::DispatchDraw(CQELGfxPage& page, const Visible& v, uint32_t mode, CQELImage* other) {
  const int pageDepth = page.GetDepth();
  const bool hi = pageDepth == 15 || pageDepth == 16;
  const bool deep = pageDepth == 24 || pageDepth == 32;
  // The alpha map wins when it is not combined with the run-list flag: on 15/16-bit pages unless
  // an alpha mask is also asked for, and on 24/32-bit pages only without transparency.
  if ((mode & PUT_ALPHAMAP) && !(mode & PUT_COMPRESSED) && !(hi && (mode & PUT_ALPHAMASK)) &&
      (hi || (deep && !(mode & PUT_TRANSPARENT)))) {
    PutCompressedAlpha(&page, v, other);
    return;
  }
  if (depth_ != pageDepth) return;  // only an alpha map may meet a page of another depth
  // Order of precedence: run list, then alpha mask (15/16 bits only), then the transparent
  // variants, then a plain copy.
  if (mode & PUT_COMPRESSED) {
    PutCompressed(page, v);
  } else if (hi && (mode & PUT_ALPHAMASK)) {
    PutCompressedAlphaMask(page, v, other);
  } else if (mode & PUT_TRANSPARENT) {
    if (hi && (mode & PUT_SHADOWMASK)) PutShadow(page, v, mode, other);
    else if (hi && (mode & PUT_HALF)) PutHalf(page, v, mode);
    else if (deep && (mode & PUT_SHADOWMASK)) GfxLogLine("Status: QELImage.PutImage Baustelle.");
    else PutKeyed(page, v, mode);
  } else {
    PutPlain(page, v);
  }
}

void CQELImage::PutPlain(CQELGfxPage& page, const Visible& v) const {
  // Image and page have the same depth here, so the page's bytes per pixel also step through the
  // image rows.
  const int bpp = DepthBytes(page.GetDepth());
  const size_t stride = static_cast<size_t>(width_) * bpp;
  const uint8_t* src =
      data_ + static_cast<size_t>(v.skipRows) * stride + static_cast<size_t>(v.skipCols) * bpp;
  uint8_t* dst = page.GetBuffer() + static_cast<ptrdiff_t>(v.y) * page.GetPitch() +
                 static_cast<ptrdiff_t>(v.x) * bpp;
  const size_t bytes = static_cast<size_t>(v.w) * bpp;
  // One block copy per visible row; the source advances by a whole image row and the destination
  // by the page pitch.
  for (int r = 0; r < v.h; ++r, src += stride, dst += page.GetPitch()) std::memcpy(dst, src, bytes);
}

void CQELImage::PutKeyed(CQELGfxPage& page, const Visible& v, uint32_t mode) const {
  const int bpp = DepthBytes(page.GetDepth());
  const RowWalk walk(width_, height_, v.skipCols, v.skipRows, mode);
  const size_t stride = static_cast<size_t>(width_) * bpp;
  uint8_t* dst = page.GetBuffer() + static_cast<ptrdiff_t>(v.y) * page.GetPitch() +
                 static_cast<ptrdiff_t>(v.x) * bpp;
  for (int r = 0; r < v.h; ++r, dst += page.GetPitch()) {
    // The image row comes from RowWalk, so flip picks rows from the bottom while the destination
    // still goes down.
    const uint8_t* src = data_ + static_cast<size_t>(walk.firstRow + r * walk.rowStep) * stride +
                         static_cast<size_t>(walk.firstCol) * bpp;
    switch (bpp) {
      case 1: KeyedRow<1>(src, walk.colStep, dst, v.w, colourKey_); break;
      case 2:
        // Only unmirrored 16-bit rows use the kernel selected by blit::Active(); mirrored rows
        // walk backwards pixel by pixel.
        if (walk.colStep == 1) blit::Active().keyed16(src, dst, v.w, colourKey_ & 0xFFFF);
        else KeyedRow<2>(src, walk.colStep, dst, v.w, colourKey_);
        break;
      case 3: KeyedRow<3>(src, walk.colStep, dst, v.w, colourKey_); break;
      default: KeyedRow<4>(src, walk.colStep, dst, v.w, colourKey_); break;
    }
  }
}

void CQELImage::PutHalf(CQELGfxPage& page, const Visible& v, uint32_t mode) const {
  // The mask clears the lowest bit of each channel (the two lowest of 565 green), so the sum
  // shifted right by 1 averages page and image without carries between channels.
  const uint32_t m = depth_ == 15 ? 0x7BDE : 0xF79E;
  const uint32_t key = colourKey_ & 0xFFFF;
  const RowWalk walk(width_, height_, v.skipCols, v.skipRows, mode);
  uint8_t* dstRow = page.GetBuffer() + static_cast<ptrdiff_t>(v.y) * page.GetPitch() +
                    static_cast<ptrdiff_t>(v.x) * 2;
  for (int r = 0; r < v.h; ++r, dstRow += page.GetPitch()) {
    const uint8_t* src =
        data_ +
        (static_cast<size_t>(walk.firstRow + r * walk.rowStep) * width_ + walk.firstCol) * 2;
    uint8_t* dst = dstRow;
    for (int i = 0; i < v.w; ++i, src += 2 * walk.colStep, dst += 2) {
      uint32_t p = LoadPixel16(src);
      // Pixels equal to the key leave the page untouched; all others become the average of page
      // and image.
      if (p != key) StorePixel16(dst, ((LoadPixel16(dst) & m) + (p & m)) >> 1);
    }
  }
}

int CQELImage::PutShadow(CQELGfxPage& page, const Visible& v, uint32_t mode,
                         CQELImage* mask) const {
  if (!mask) {
    GfxLogLine("Fehler: QELImage.PutImage No MaskImage found for Mask Operation.");
    return 0;
  }
  // The mask is converted in place, with an empty palette, and keeps the page depth afterwards.
  if (mask->depth_ != page.GetDepth()) {
    QELGfxPalette palette;
    mask->Convert(page.GetDepth(), &palette);
  }
  if (mask->depth_ != page.GetDepth()) {
    GfxLogLine("Fehler: QELImage.PutImage MaskImage depth does not match");
    return 0;
  }
  // The mask must match the image pixel for pixel, because both are read at the same offset.
  if (mask->width_ != width_ || mask->height_ != height_ || !mask->data_) {
    GfxLogLine("Fehler: QELImage.PutImage MaskImage size does not match");
    return 0;
  }
  const uint32_t m = depth_ == 15 ? 0x7BDE : 0xF79E;
  const uint32_t key = colourKey_ & 0xFFFF;
  const uint32_t maskKey = mask->colourKey_ & 0xFFFF;
  const RowWalk walk(width_, height_, v.skipCols, v.skipRows, mode);
  uint8_t* dstRow = page.GetBuffer() + static_cast<ptrdiff_t>(v.y) * page.GetPitch() +
                    static_cast<ptrdiff_t>(v.x) * 2;
  for (int r = 0; r < v.h; ++r, dstRow += page.GetPitch()) {
    size_t offset =
        (static_cast<size_t>(walk.firstRow + r * walk.rowStep) * width_ + walk.firstCol) * 2;
    const uint8_t* src = data_ + offset;
    const uint8_t* shade = mask->data_ + offset;
    uint8_t* dst = dstRow;
    for (int i = 0; i < v.w; ++i, src += 2 * walk.colStep, shade += 2 * walk.colStep, dst += 2) {
      uint32_t p = LoadPixel16(src);
      if (p == key) continue;
      // Where the mask shows its own key the image pixel is drawn unchanged; elsewhere it is
      // halved per channel, the shifted mask keeping each channel's bits apart.
      StorePixel16(dst, LoadPixel16(shade) == maskKey ? p : (p >> 1) & (m >> 1));
    }
  }
  return 1;
}

void CQELImage::PutCompressed(CQELGfxPage& page, const Visible& v) const {
  // Without a list nothing is drawn.
  if (!compressList_) {
    GfxLogLine("Fehler: QELImage.PutCompressed No CompressList found.");
    Save("dfsdf.igf", false, nullptr);
    return;
  }
  const int bpp = DepthBytes(page.GetDepth());
  const int pitch = page.GetPitch();
  const size_t stride = static_cast<size_t>(width_) * bpp;
  const uint8_t* src =
      data_ + static_cast<size_t>(v.skipRows) * stride + static_cast<size_t>(v.skipCols) * bpp;
  uint8_t* dst =
      page.GetBuffer() + static_cast<ptrdiff_t>(v.y) * pitch + static_cast<ptrdiff_t>(v.x) * bpp;
  // No column clipped: the rows are taken whole without clipping arithmetic; rows above the clip
  // are still skipped through the list.
  if (v.skipCols == 0 && v.w == width_) {
    switch (bpp) {
      case 1:
        DrawWholeRows<1>(compressList_, width_, v.skipRows, v.h, src, stride, dst, pitch);
        break;
      case 2:
        DrawWholeRows<2>(compressList_, width_, v.skipRows, v.h, src, stride, dst, pitch);
        break;
      case 3:
        DrawWholeRows<3>(compressList_, width_, v.skipRows, v.h, src, stride, dst, pitch);
        break;
      default:
        DrawWholeRows<4>(compressList_, width_, v.skipRows, v.h, src, stride, dst, pitch);
        break;
    }
    return;
  }
  WalkRuns(compressList_, width_, v.skipRows, v.skipCols, v.w, v.h,
           [&](int row, int col, int count) {
             // col counts from the first visible column, and src and dst both start there, so one
             // offset serves both.
             CopyRun(dst + static_cast<ptrdiff_t>(row) * pitch + col * bpp,
                     src + row * stride + col * bpp, static_cast<size_t>(count) * bpp);
           });
}

void CQELImage::PutCompressedAlphaMask(CQELGfxPage& page, const Visible& v,
                                       const CQELImage* mask) const {
  if (!mask) {
    GfxLogLine("Fehler: QELImage.PutCompressedAlphaMask No MaskImage found.");
    return;
  }
  if (!mask->compressList_) {
    GfxLogLine("Fehler: QELImage.PutCompressedAlphaMask No CompressList found.");
    return;
  }
  // The mask's bytes are the alpha values and its run list marks which pixels are blended at all.
  if (mask->depth_ != 8 || mask->width_ != width_ || mask->height_ != height_ || !mask->data_) {
    GfxLogLine("Fehler: QELImage.PutCompressedAlphaMask MaskImage does not match.");
    return;
  }
  if (depth_ != 15 && depth_ != 16) {
    GfxLogLine("Fehler: QELImage.PutAlphaMaskSector Unsupported Imageformat for Operation.");
    return;
  }
  const bool is15 = depth_ == 15;
  const int pitch = page.GetPitch();
  // Pixel index of the first visible pixel, shared by image and mask because they have the same
  // size.
  const size_t first = static_cast<size_t>(v.skipRows) * width_ + v.skipCols;
  uint8_t* dst =
      page.GetBuffer() + static_cast<ptrdiff_t>(v.y) * pitch + static_cast<ptrdiff_t>(v.x) * 2;
  WalkRuns(mask->compressList_, width_, v.skipRows, v.skipCols, v.w, v.h,
           [&](int row, int col, int count) {
             size_t at = first + static_cast<size_t>(row) * width_ + col;
             const uint8_t* src = data_ + at * 2;
             const uint8_t* alpha = mask->data_ + at;
             uint8_t* out = dst + static_cast<ptrdiff_t>(row) * pitch + col * 2;
             for (int i = 0; i < count; ++i, src += 2, out += 2) {
               // Alpha 0-255 becomes a weight 0-31 out of 32; example: 128 gives 16, an even mix.
               uint32_t w = alpha[i] / 8;
               uint32_t s = LoadPixel16(src), d = LoadPixel16(out);
               // Each channel is weighted inside its spread slot and packed back in one step,
               // without unpacking the channels.
               if (is15) StorePixel16(out, Pack555(Spread555(s) * w + Spread555(d) * (32 - w)));
               else
                 StorePixel16(out, Pack565Mask(Spread565Mask(s) * w + Spread565Mask(d) * (32 - w)));
             }
           });
}

void CQELImage::PutCompressedAlpha(CQELGfxPage* page, const Visible& v,
                                   const CQELImage* other) const {
  if (!compressList_) {
    GfxLogLine("Fehler: QELImage.PutCompressedAlpha No CompressList found.");
    return;
  }
  if (!page) {
    GfxLogLine("Fehler: QELImage.PutCompressedAlpha No ActualPage found.");
    return;
  }
  const int depth = page->GetDepth();
  const int bpp = DepthBytes(depth);
  if (depth != 15 && depth != 16 && depth != 24 && depth != 32) {
    GfxLogLine("Fehler: QELImage.PutAlphaSector Unsupported Imageformat for Operation.");
    return;
  }
  // The colour blended in is other's colour key, or 0 without other; this image contributes only
  // alpha bytes and its run list.
  const uint32_t c = other ? other->colourKey_ : 0;
  const int pitch = page->GetPitch();
  const size_t first = static_cast<size_t>(v.skipRows) * width_ + v.skipCols;
  uint8_t* dst =
      page->GetBuffer() + static_cast<ptrdiff_t>(v.y) * pitch + static_cast<ptrdiff_t>(v.x) * bpp;
  WalkRuns(compressList_, width_, v.skipRows, v.skipCols, v.w, v.h,
           [&](int row, int col, int count) {
             // The image's data is read as one alpha byte per pixel.
             const uint8_t* alpha = data_ + first + static_cast<size_t>(row) * width_ + col;
             uint8_t* out = dst + static_cast<ptrdiff_t>(row) * pitch + col * bpp;
             for (int i = 0; i < count; ++i, out += bpp) {
               // Alpha 7 or less gives a weight of 0, so those pixels are skipped.
               if (alpha[i] <= 7) continue;
               uint32_t w = alpha[i] / 8;
               if (depth == 16) {
                 uint32_t d = LoadPixel16(out);
                 StorePixel16(out, (Mix((c >> 11) & 31, (d >> 11) & 31, w) << 11) |
                                       (Mix((c >> 5) & 63, (d >> 5) & 63, w) << 5) |
                                       Mix(c & 31, d & 31, w));
               } else if (depth == 15) {
                 uint32_t d = LoadPixel16(out);
                 StorePixel16(out, (Mix((c >> 10) & 31, (d >> 10) & 31, w) << 10) |
                                       (Mix((c >> 5) & 31, (d >> 5) & 31, w) << 5) |
                                       Mix(c & 31, d & 31, w));
               } else {
                 // On 24/32-bit pages the bytes are blended low byte first, so byte 0 takes the
                 // colour's lowest 8 bits; a fourth byte is left alone.
                 out[0] = static_cast<uint8_t>(Mix(c & 0xFF, out[0], w));
                 out[1] = static_cast<uint8_t>(Mix((c >> 8) & 0xFF, out[1], w));
                 out[2] = static_cast<uint8_t>(Mix((c >> 16) & 0xFF, out[2], w));
               }
             }
           });
}

void CQELImage::PutLowDepth(CQELGfxPage& page, const Visible& v, uint32_t mode) const {
  const int depth = page.GetDepth();
  // Run-list and transparent draws are only reported, not drawn.
  if (mode & PUT_COMPRESSED) {
    GfxDebugReport(depth == 1 ? "1-bit-Compressed not supported yet\n"
                              : "4-bit-Compressed not supported yet\n");
    return;
  }
  if (mode & PUT_TRANSPARENT) {
    GfxDebugReport(depth == 1 ? "1-bit transparent not supported yet\n"
                              : "4-bit transparent not supported yet\n");
    return;
  }
  if (depth_ != depth) return;
  // Whole bytes only: the byte columns holding the first visible pixel of source and page.
  const size_t srcRow = GetRowBytes();
  // Byte offsets of the first visible pixel; when it does not start a byte, the pixels sharing
  // that byte are copied too. Example: depth 4, v.x 5, w 3 give dstByte 2 and 2 bytes, pixels 4-7.
  const size_t srcByte = static_cast<size_t>(v.skipCols) * depth / 8;
  const size_t dstByte = static_cast<size_t>(v.x) * depth / 8;
  size_t bytes = (static_cast<size_t>(v.w) * depth + 7) / 8;
  // The byte count never runs past the end of a source row or of a page row.
  bytes = std::min({bytes, srcRow - srcByte, static_cast<size_t>(page.GetPitch()) - dstByte});
  for (int r = 0; r < v.h; ++r)
    std::memcpy(page.GetBuffer() + static_cast<ptrdiff_t>(v.y + r) * page.GetPitch() + dstByte,
                data_ + (v.skipRows + r) * srcRow + srcByte, bytes);
}

int CQELImage::GetImage(CQELGfxPage* page, int x, int y) {
  if (!page) {
    GfxLogLine("Fehler: QELImage.GetImage No ActualPage.");
    return 0;
  }
  const int pageDepth = page->GetDepth();
  if (depth_ != pageDepth) {
    // 15 and 16 bits both use two bytes per pixel, so the depth is relabelled to the page's
    // without converting the pixels.
    if (depth_ == 15 && pageDepth == 16) depth_ = 16;
    else if (depth_ == 16 && pageDepth == 15) depth_ = 15;
    else {
      GfxLogLine("Fehler: QELImage.GetImage Depth %u is not equal to actual screen.",
                 static_cast<unsigned>(depth_));
      return 0;
    }
  }
  const int64_t x0 = x, y0 = y;
  // x and y are page buffer coordinates, with no origin and no clip rectangle; any overlap with
  // the page is enough, and the rest is clipped below.
  if (!(x0 + width_ > 0 && y0 + height_ > 0 && x0 < page->GetWidth() && y0 < page->GetHeight())) {
    GfxLogLine("Fehler: QELImage.GetImage Getarea out of Range.");
    return 0;
  }
  const int bpp = DepthBytes(pageDepth);
  // A depth without a byte size or an image without pixel memory returns 0 without copying.
  if (bpp == 0 || !data_) return 0;
  const int skipCols = x < 0 ? -x : 0;
  const int skipRows = y < 0 ? -y : 0;
  // Example: x = 315, width 10 on a 320-wide page give w = min(10, 5) = 5; x = -3 gives skipCols 3
  // and w 7.
  const int w =
      static_cast<int>(std::min<int64_t>(width_ - skipCols, page->GetWidth() - (x0 + skipCols)));
  const int h =
      static_cast<int>(std::min<int64_t>(height_ - skipRows, page->GetHeight() - (y0 + skipRows)));
  bool locked = (page->GetFlags() & CQELGfxPage::kNeedsLock) != 0;
  if (locked && !page->BeginDraw()) return 0;
  if (page->GetBuffer()) {
    const size_t stride = static_cast<size_t>(width_) * bpp;
    // Image pixels outside the page area keep their previous values.
    for (int r = 0; r < h; ++r)
      std::memcpy(data_ + (skipRows + r) * stride + static_cast<size_t>(skipCols) * bpp,
                  page->GetBuffer() + static_cast<ptrdiff_t>(y + skipRows + r) * page->GetPitch() +
                      static_cast<ptrdiff_t>(x + skipCols) * bpp,
                  static_cast<size_t>(w) * bpp);
  }
  if (locked) page->EndDraw();
  return 1;
}
