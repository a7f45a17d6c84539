// PageCanvas: a surface view over the whole page for the widget drawing that goes through
// CContextDescriptor (border lines, translucent fills). It keeps the page's clip rectangle and
// adds the page's drawing origin itself, so a control never draws outside its area even when its
// origin lies off the page. Relies on CQELGfxPage and CContextDescriptor.
#pragma once
#include <cstdint>

#include "engine/graphics/ContextDescriptor.h"

class CQELGfxPage;

class PageCanvas {
 public:
  // Locks a page that needs it; a page that cannot be drawn leaves the canvas empty (no-ops).
  explicit PageCanvas(CQELGfxPage* page);
  ~PageCanvas();
  PageCanvas(const PageCanvas&) = delete;
  PageCanvas& operator=(const PageCanvas&) = delete;

  // The surface's Line, in the page's current (origin-relative) coordinates.
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t rgb);
  // The surface's FillRect, likewise.
  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb);
  // The surface's FillRectAlpha (15 and 16 bits), likewise.
  void FillRectAlpha(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb, int32_t alpha);

 private:
  CQELGfxPage* page_ = nullptr;
  bool locked_ = false;
  int32_t ox_ = 0;
  int32_t oy_ = 0;
  CContextDescriptor view_;
};
