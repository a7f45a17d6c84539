// The full-screen page over the platform presenter's desktop full screen.
#include "engine/graphics/DirectXPage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/Log.h"
#include "platform/presenter.h"

namespace {
// The presenter stands in for the process-wide display object; it always exists here.
bool g_displayCreated = false;
}  // namespace

CQELDirectXPage::CQELDirectXPage() {
  if (!g_displayCreated) {
    locked_ = 0;
    lockState_ = 0;
    paletteDirty_ = 0;
  }
  // Set on every construction, so DisplayCreated reports true from the first page on and stays
  // true after that page is destroyed.
  g_displayCreated = true;
}

CQELDirectXPage::~CQELDirectXPage() {
  // fullscreen_ is true only after Create has put the window into full screen, so a page that was
  // never created, or whose Create failed, leaves the window as it is.
  if (fullscreen_) plat::SetWindowFullscreen(false);
}

bool CQELDirectXPage::DisplayCreated() { return g_displayCreated; }

int CQELDirectXPage::Create(void* window, int width, int height, int depth) {
  switch (depth) {
    case 8:
    case 15:
    case 16:
    case 24:
    case 32: break;
    default: LogLine("Fehler: CQELDirectXPage.Create Unsupported Bit Depth."); return 0;
  }
  if (width <= 0 || height <= 0) return 0;
  // Full screen is entered before the buffer is allocated, so the allocation failure path below
  // must leave it again; otherwise a failed Create would leave the window in full screen.
  if (!plat::SetWindowFullscreen(true)) return 0;
  fullscreen_ = true;
  uint32_t flags = kNeedsLock;
  if (depth == 15 || depth == 16) {
    // 15 and 16 are both stored as 5-6-5 at depth 16. For example, width 640 gives a pitch of 1280
    // bytes.
    flags |= kPixels565;
    depth = 16;
  }
  const int pitch = PagePitch(width, depth);
  const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[bytes]);
  if (!memory) {
    plat::SetWindowFullscreen(false);
    fullscreen_ = false;
    return 0;
  }
  std::memset(memory.get(), 0, bytes);
  backBuffer_ = std::move(memory);
  window_ = window;
  flags_ = flags;
  SetGeometry(backBuffer_.get(), width, height, depth, pitch);
  if (depth == 8) {
    // The initial 8-bit palette sets red and blue of entry i to i and green to 0.
    for (int i = 0; i < 256; ++i) {
      palette_[3 * i] = static_cast<uint8_t>(i);
      palette_[3 * i + 1] = 0;
      palette_[3 * i + 2] = static_cast<uint8_t>(i);
    }
    paletteDirty_ = 1;
  }
  return 1;
}

int CQELDirectXPage::GFXBegin() {
  // An existing lock is kept as it is; buffer_ already points at the back buffer.
  if (locked_) return 1;
  if (!backBuffer_) return 0;
  buffer_ = backBuffer_.get();
  locked_ = 1;
  return 1;
}

int CQELDirectXPage::GFXEnd() {
  if (locked_) locked_ = 0;
  return 1;
}

int CQELDirectXPage::GFXUpdate() {
  if (!backBuffer_) return 0;
  // The page palette holds 6-bit channel values; the presenter takes 8-bit ones.
  std::array<uint8_t, 768> shown{};
  // The palette is converted and handed over on every call at depth 8, whatever paletteDirty_
  // held. For example, 40 becomes 160, and 64 or more clamps to 255.
  paletteDirty_ = 0;
  for (size_t i = 0; i < shown.size(); ++i)
    shown[i] = static_cast<uint8_t>(std::min(255, palette_[i] * 4));
  plat::PageView view{
      backBuffer_.get(), width_, height_, pitch_, depth_, depth_ == 8 ? shown.data() : nullptr};
  return plat::PresentPage(view) ? 1 : 0;
}

bool CQELDirectXPage::BeginDraw() {
  // lockState_ 1 means an outer GFXBegin holds the lock and EndDraw leaves it alone. 2 means this
  // bracket took the lock and EndDraw must release it.
  if (locked_) {
    lockState_ = 1;
    return true;
  }
  if (!GFXBegin()) return false;
  lockState_ = 2;
  return true;
}

void CQELDirectXPage::EndDraw() {
  if (lockState_ == 2) GFXEnd();
  lockState_ = 0;
}

void CQELDirectXPage::SetPalette(const QELGfxPalette& palette) {
  if (!palette.GetData()) return;
  std::memcpy(palette_.data(), palette.GetData(), palette_.size());
  paletteDirty_ = 1;
}

void CQELDirectXPage::GetPalette(QELGfxPalette& palette) {
  if (!palette.GetData()) return;
  for (size_t i = 0; i < palette_.size(); ++i)
    palette.GetData()[i] = static_cast<uint8_t>(palette_[i] >> 2);
}
