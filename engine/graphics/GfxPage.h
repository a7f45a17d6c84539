// CQELGfxPage: the frame buffer the engine draws into, the common base of every page kind.
// Holds the pixel buffer with size, depth, pitch, drawing origin and clip rectangle, and draws
// the simple primitives (pixel, horizontal line, line, filled and outlined rectangle).
// Values handed to the primitives are raw pixel values of the page's depth. The window and
// full-screen pages derive from it and supply the buffer, the palette and the lock bracket.
// CQELMemoryPage is a page over memory of its own (tests, tools, off-screen drawing).
// Relies on the graphics messages (GfxLog.h) and QELGfxPalette.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/graphics/GfxPalette.h"

class CQELGfxPage {
 public:
  // Bits of the flags field.
  static constexpr uint32_t kNeedsLock = 0x80000000u;  // buffer must be locked before access
  static constexpr uint32_t kPixels555 = 0x40000000u;
  static constexpr uint32_t kPixels565 = 0x20000000u;

  CQELGfxPage() = default;
  CQELGfxPage(const CQELGfxPage&) = delete;
  CQELGfxPage& operator=(const CQELGfxPage&) = delete;
  virtual ~CQELGfxPage() = default;

  // The window the page belongs to (an opaque platform handle), or null.
  virtual void* GetWindow() const { return window_; }
  // Copies the palette into the page (pages of 8 bits and less); deeper pages ignore it.
  virtual void SetPalette(const QELGfxPalette& palette) = 0;
  // Copies the page's palette out (pages of 8 bits and less); deeper pages leave it as it is.
  virtual void GetPalette(QELGfxPalette& palette) = 0;

  // Drawing bracket around pixel access from outside (images): a page whose flags carry
  // kNeedsLock is locked by BeginDraw and released by EndDraw; an outer lock stays in place.
  // BeginDraw returns false when the buffer cannot be made available (draw nothing then).
  virtual bool BeginDraw() { return true; }
  virtual void EndDraw() {}

  void SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }
  // (-1, -1, -1, -1) keeps the clip; otherwise corners are ordered and clamped into the page.
  void SetClip(int left, int top, int right, int bottom);

  // Stores value at (x, y) (plus origin unless absolute); nothing outside the clip rectangle.
  // An unsupported depth sends "CQELGfxPage::PutPixel unsupported depth %d\n".
  void PutPixel(int x, int y, uint32_t value, bool absolute = false);
  // Fills x1..x2 of row y, clamped to the clip rectangle. Unsupported depth: debug report.
  void HLine(int x1, int x2, int y, uint32_t value, bool absolute = false);
  // Line from (x1, y1) to (x2, y2), clipped per pixel.
  void Line(int x1, int y1, int x2, int y2, uint32_t value, bool absolute = false);
  // Rows y1..y2 (ordered), each filled from x1 to x2.
  void FillRect(int x1, int y1, int x2, int y2, uint32_t value, bool absolute = false);
  // Outline of the rectangle with the given corners (relative to the origin).
  void Rectangle(int x1, int y1, int x2, int y2, uint32_t value);

  // 0xRRGGBB to a pixel of this page's depth (15, 16 packed; 24, 32 unchanged; else 0).
  uint32_t RGBToPixel(uint32_t rgb) const;
  // A Windows colour 0x00BBGGRR to a pixel of this page's depth (else 0).
  uint32_t ColorRefToPixel(uint32_t colorref) const;

  uint8_t* GetBuffer() const { return buffer_; }
  int GetOriginX() const { return originX_; }
  int GetOriginY() const { return originY_; }
  int GetDepth() const { return depth_; }
  uint32_t GetFlags() const { return flags_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetPitch() const { return pitch_; }
  int GetClipLeft() const { return clipLeft_; }
  int GetClipTop() const { return clipTop_; }
  int GetClipRight() const { return clipRight_; }
  int GetClipBottom() const { return clipBottom_; }

 protected:
  // Sets size, depth and pitch, the clip to the whole page and the origin to (0, 0).
  void SetGeometry(uint8_t* buffer, int width, int height, int depth, int pitch);

  uint8_t* buffer_ = nullptr;
  int originX_ = 0;
  int originY_ = 0;
  uint8_t depth_ = 0;
  uint32_t flags_ = 0;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  int clipLeft_ = 0;
  int clipTop_ = 0;
  int clipRight_ = -1;
  int clipBottom_ = -1;
  void* window_ = nullptr;

 private:
  void StorePixel(int x, int y, uint32_t value);
};

// Row bytes of a page of the given depth, rounded up to a multiple of 4 (0 for unknown depths).
int PagePitch(int width, int depth);

// A page over pixel memory of its own; never needs a lock. Depths 1, 4, 8, 15, 16, 24, 32.
class CQELMemoryPage : public CQELGfxPage {
 public:
  CQELMemoryPage() = default;
  // Allocates a zero-filled buffer (pitch from PagePitch). Returns false for another depth,
  // a non-positive size or a failed allocation, leaving the page empty.
  bool Create(int width, int height, int depth);
  void SetPalette(const QELGfxPalette& palette) override;
  void GetPalette(QELGfxPalette& palette) override;

 private:
  std::unique_ptr<uint8_t[]> memory_;
  QELGfxPalette palette_;
};
