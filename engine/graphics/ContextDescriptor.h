// CContextDescriptor: a drawing view over a block of pixels (an image, a page, a caller's buffer
// or its own allocation) with a clip rectangle and a table of routines chosen once for its depth.
// Owns the pixel operations: pixels, spans, lines, rectangles, area copies, keyed copies and the
// alpha blends. Relies on CSurfaceData and the per-depth routines of SurfaceRoutines.h.
#pragma once

#include <cstdint>

#include "engine/graphics/SurfaceData.h"

struct SurfaceRoutines;
class CQELImage;
class CQELGfxPage;

class CContextDescriptor : public CSurfaceData {
 public:
  // An empty descriptor: no buffer, depth 0, no routines; every operation does nothing.
  CContextDescriptor() = default;
  // View over an image (ViewImage with its pixels, size and depth); null gives an empty view.
  explicit CContextDescriptor(CQELImage* image, const QELGfxPalette* palette = nullptr);
  // View over a page (ViewPage with its buffer, size, depth, pitch and origin); null gives an
  // empty view. A page that needs a lock must be inside its drawing bracket while this is used.
  explicit CContextDescriptor(CQELGfxPage* page, const QELGfxPalette* palette = nullptr);
  ~CContextDescriptor() override = default;

  // View over an image's packed pixels (pitch = RowBytes of the depth). For depth <= 8 a copy of
  // `palette` (may be null) is kept. Clip = whole surface. A null buffer gives an empty view.
  // The pixels must not belong to this descriptor (its own buffer is released first).
  void ViewImage(uint8_t* pixels, int32_t width, int32_t height, int32_t depth,
                 const QELGfxPalette* palette);
  // View over a page's buffer with its pitch; a drawing origin moves the buffer start to
  // (originX, originY) (kept inside the page) and shrinks the size by it. For depth < 9 a copy
  // of `palette` is kept. An unknown depth or a pitch below a row's bytes gives an empty view.
  void ViewPage(uint8_t* buffer, int32_t width, int32_t height, int32_t depth, int32_t pitch,
                int32_t originX, int32_t originY, const QELGfxPalette* palette);

  // As CSurfaceData, then depth = BitsPerPixel(format), clip = whole surface, routine table set
  // up (format forced to the depth's native code, rows at RowBytes). Fails like CSurfaceData.
  bool Create(int32_t width, int32_t height, int32_t format, int32_t pitch = 0) override;
  // As CSurfaceData, then set up like Create and a non-zero pitch restored. Fails like
  // CSurfaceData.
  bool Attach(int32_t width, int32_t height, int32_t pitch, int32_t format,
              uint8_t* buffer) override;
  // As CSurfaceData; on success depth and routine table follow the new format.
  bool Convert(int32_t newFormat, int32_t newPitch = 0, bool useKey = false, uint32_t keyRgb = 0,
               int32_t srcX = 0, int32_t srcY = 0, int32_t width = 0, int32_t height = 0) override;

  int32_t GetDepth() const { return m_depth; }
  int32_t GetClipLeft() const { return m_clipLeft; }
  int32_t GetClipTop() const { return m_clipTop; }
  int32_t GetClipRight() const { return m_clipRight; }
  int32_t GetClipBottom() const { return m_clipBottom; }
  // (-1, -1, -1, -1) leaves the clip unchanged; otherwise the corners are ordered and each is
  // clamped into the surface. Never fails.
  void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Clip = the whole surface.
  void ResetClip();

  // Address of pixel (x, y) (x not tested); the buffer start for y outside the surface.
  uint8_t* GetPixelAddress(int32_t x, int32_t y) const;
  // RGB colour 0x00RRGGBB to this depth's pixel value (depths <= 8 and 32: unchanged).
  uint32_t ColorToPixel(uint32_t rgb) const;

  // Stores ColorToPixel(rgb) at (x, y); nothing outside the clip or without buffer or routine.
  void PutPixel(int32_t x, int32_t y, uint32_t rgb);
  // Stores the raw value at (x, y) inside the surface (clip not used); nothing outside or
  // without buffer; an unsupported depth is reported.
  void PutDirectPixel(int32_t x, int32_t y, uint32_t value);
  // Raw value at (x, y); 0 outside the surface, without buffer, or for an unsupported depth
  // (reported).
  uint32_t GetDirectPixel(int32_t x, int32_t y) const;
  // Colour 0x00RRGGBB at (x, y) (depths <= 8 through the palette, a grey ramp without one);
  // 0 outside the surface or without buffer or routine.
  uint32_t GetPixelRGB(int32_t x, int32_t y) const;

  // Fills x1..x2 (either order) of row y with ColorToPixel(rgb), clamped to the clip rectangle;
  // nothing when row or span lies outside it.
  void HLine(int32_t x1, int32_t x2, int32_t y, uint32_t rgb);
  // HLine(x, x + w - 1, y + i, rgb) for i = 0..h-1; nothing for w or h <= 0.
  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb);
  // Error-term walk from (x1, y1) to (x2, y2) through PutPixel (clipped per pixel).
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t rgb);
  // Mixes alpha/32 (clamped 0..32) of rgb into the clipped rectangle; 15 and 16 bits only.
  void FillRectAlpha(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb, int32_t alpha);

  // Area operations: this descriptor is the source, dest (null = this) the destination; the
  // rectangle is clipped against both clip rectangles and processed row by row, top to bottom.
  // Copies the area; a depth mismatch is reported and copies nothing.
  void CopyArea(int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX, int32_t dstY,
                CContextDescriptor* dest = nullptr);
  // Copies the area except source pixels equal to ColorToPixel(keyRgb); a depth mismatch does
  // nothing.
  void CopyAreaKeyed(int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX, int32_t dstY,
                     uint32_t keyRgb, CContextDescriptor* dest = nullptr);
  // Blends the area with weight alpha (0..32, clamped) for the source; 15/16-bit depth
  // mismatches are reported, others do nothing.
  void CopyAreaAlpha(int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX, int32_t dstY,
                     int32_t alpha, CContextDescriptor* dest = nullptr);
  // As CopyAreaAlpha, skipping source pixels equal to the converted key; mismatches do nothing.
  void CopyAreaAlphaKeyed(int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX,
                          int32_t dstY, int32_t alpha, uint32_t keyRgb,
                          CContextDescriptor* dest = nullptr);
  // Blends with weight alpha x m / 255 per pixel, m from the depth-8 mask of the source's size
  // (m = 0 skipped); nothing for a wrong mask or a depth mismatch.
  void CopyAreaAlphaMask(int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX,
                         int32_t dstY, int32_t alpha, const CContextDescriptor* mask,
                         CContextDescriptor* dest = nullptr);
  // Scales the whole source (sampling from its pixel (0, 0); srcX, srcY ignored) by the ratios
  // dstW/srcW and dstH/srcH into the destination rectangle, weighted like CopyAreaAlphaMask;
  // nothing for non-positive sizes, a wrong mask or a depth mismatch.
  void StretchAreaAlphaMask(int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, int32_t dstX,
                            int32_t dstY, int32_t dstW, int32_t dstH, int32_t alpha,
                            const CContextDescriptor* mask, CContextDescriptor* dest = nullptr);
  // On a depth-8 map: blends rgb over dest (15, 16, 24 or 32 bits) with weight m x 32 / 255 per
  // map byte m; nothing for other depths.
  void BlendColorThroughMask(int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX,
                             int32_t dstY, uint32_t rgb, CContextDescriptor* dest = nullptr);

 private:
  // Chooses the routine table from m_depth, forces the native format and RowBytes pitch.
  void SetupRoutines();
  const uint8_t* PaletteBytes() const;

  int32_t m_depth = 0;
  int32_t m_clipLeft = 0;
  int32_t m_clipTop = 0;
  int32_t m_clipRight = -1;
  int32_t m_clipBottom = -1;
  const SurfaceRoutines* m_routines = nullptr;
};
