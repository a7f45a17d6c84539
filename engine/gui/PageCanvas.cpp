// Surface view over the page for widget drawing: whole page, page clip, origin added here.
#include "engine/gui/PageCanvas.h"

#include "engine/graphics/GfxPage.h"

// Returns with the canvas unlocked when there is no page or BeginDraw fails, so the destructor
// calls no EndDraw and every draw call does nothing. Once BeginDraw succeeds, locked_ is set
// before the buffer check, so EndDraw always pairs with it.
PageCanvas::PageCanvas(CQELGfxPage* page) {
  if (!page || !page->BeginDraw()) return;
  page_ = page;
  locked_ = true;
  if (!page->GetBuffer()) return;
  ox_ = page->GetOriginX();
  oy_ = page->GetOriginY();
  // The view spans the whole page from 0,0, so the page origin is not applied here; each drawing
  // call adds ox_ and oy_ itself.
  view_.ViewPage(page->GetBuffer(), page->GetWidth(), page->GetHeight(), page->GetDepth(),
                 page->GetPitch(), 0, 0, nullptr);
  view_.SetClip(page->GetClipLeft(), page->GetClipTop(), page->GetClipRight(),
                page->GetClipBottom());
}

PageCanvas::~PageCanvas() {
  if (locked_) page_->EndDraw();
}

void PageCanvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t rgb) {
  if (locked_) view_.Line(x1 + ox_, y1 + oy_, x2 + ox_, y2 + oy_, rgb);
}

void PageCanvas::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb) {
  if (locked_) view_.FillRect(x + ox_, y + oy_, w, h, rgb);
}

void PageCanvas::FillRectAlpha(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb,
                               int32_t alpha) {
  if (locked_) view_.FillRectAlpha(x + ox_, y + oy_, w, h, rgb, alpha);
}
