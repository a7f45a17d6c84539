// CQELWinGPage: the windowed page. A top-down pixel buffer of its own (pitch rounded up to four
// bytes) that Paint hands to the platform presenter, which shows it in the page's window.
// A 16-bit page holds 5-5-5 pixels and reports depth 15, as a 16-bit window bitmap does.
// Relies on CQELGfxPage, the graphics messages and platform/presenter.h.
#pragma once
#include <memory>

#include "engine/graphics/GfxPage.h"

class CQELWinGPage : public CQELGfxPage {
 public:
  CQELWinGPage();

  // Makes the page: width and height both 0 mean 1 x 1; depths 1, 4, 8, 15, 16, 24, 32, another
  // sends "CQELWinGPage::Create Unsupported Bit Depth %d." and returns 0. Clears the page to 0.
  int Create(void* window, int width, int height, int depth);
  // Shows the page in its window. `stretch` and the given window/DC of the original call shape
  // are accepted; the presenter always scales the whole page. Returns 1, 0 without a buffer.
  int Paint(bool stretch = false);

  // Depths 8 and below: the first 2^depth entries become the page's colours. Deeper: ignored.
  void SetPalette(const QELGfxPalette& palette) override;
  void GetPalette(QELGfxPalette& palette) override;

 private:
  std::unique_ptr<uint8_t[]> memory_;
  QELGfxPalette palette_;
};
