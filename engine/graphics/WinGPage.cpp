// The windowed page over the platform presenter.
#include "engine/graphics/WinGPage.h"

#include <cstring>
#include <new>

#include "engine/core/Log.h"
#include "platform/presenter.h"

// The constructor does no work; the page has no buffer until Create succeeds.
CQELWinGPage::CQELWinGPage() = default;

int CQELWinGPage::Create(void* window, int width, int height, int depth) {
  // A 0 x 0 request becomes 1 x 1, but only when both sizes are zero, so 0 x 5 stays as given.
  if (width == 0 && height == 0) width = height = 1;
  switch (depth) {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32: break;
    default: DebugReport("CQELWinGPage::Create Unsupported Bit Depth %d.", depth); return 0;
  }
  if (width < 0 || height < 0) return 0;
  const int pitch = PagePitch(width, depth);
  const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  // The nothrow allocation turns a failure into a 0 return, and at least one byte is asked for so
  // a zero-sized page still gets a buffer.
  std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
  if (!memory) return 0;
  std::memset(memory.get(), 0, bytes);
  // The old buffer is replaced only after the new one exists, so a failed Create leaves the page
  // as it was.
  memory_ = std::move(memory);
  window_ = window;
  flags_ = 0;
  if (depth == 15 || depth == 16) {
    flags_ = kPixels555;
    depth = 15;
  }
  SetGeometry(memory_.get(), width, height, depth, pitch);
  return 1;
}

int CQELWinGPage::Paint(bool /*stretch*/) {
  if (!buffer_) return 0;
  plat::PageView view{buffer_, width_, height_,
                      pitch_,  depth_, depth_ <= 8 ? palette_.GetData() : nullptr};
  plat::PresentPage(view);
  return 1;
}

void CQELWinGPage::SetPalette(const QELGfxPalette& palette) {
  if (depth_ > 8 || !palette.GetData() || !palette_.GetData()) return;
  // For example, depth 4 gives 16 entries, so 48 RGB bytes are copied.
  const int entries = 1 << depth_;
  std::memcpy(palette_.GetData(), palette.GetData(), static_cast<size_t>(entries) * 3);
}

void CQELWinGPage::GetPalette(QELGfxPalette& palette) {
  if (depth_ > 8 || !palette.GetData() || !palette_.GetData()) return;
  const int entries = 1 << depth_;
  std::memcpy(palette.GetData(), palette_.GetData(), static_cast<size_t>(entries) * 3);
}
