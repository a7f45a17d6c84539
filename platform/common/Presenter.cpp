// Presenting pages: the backend-independent half. Owns the window scale (1..kMaxWindowScale) and
// hands everything else to the backend's service table.
#include "platform/presenter.h"

#include <algorithm>

#include "platform/common/Services.h"

namespace plat {
namespace {
int g_scale = 0;  // 0: not chosen yet, the default applies
}  // namespace

const RgbFrame& LastPresentedFrame() { return Services().lastFrame(); }

bool PresentPage(const PageView& page) {
  if (page.width <= 0 || page.height <= 0) return false;
  return Services().presentPage(page, GetWindowScale());
}

void SetWindowScale(int scale) {
  g_scale = std::clamp(scale, 0, kMaxWindowScale);
  // The native window is the client area times the scale; the engine keeps seeing page pixels.
  Services().applyWindowScale(GetWindowScale());
}

int GetWindowScale() { return g_scale == 0 ? 1 : g_scale; }

int DefaultWindowScale(int pageWidth, int pageHeight) {
  if (pageWidth <= 0 || pageHeight <= 0) return 1;
  int desktopW = 0, desktopH = 0;
  if (!Services().desktopSize(desktopW, desktopH)) return 1;
  // Leave room for the window frame and title bar.
  const int frameW = 16, frameH = 64;
  int scale = kMaxWindowScale;
  while (scale > 1 &&
         (pageWidth * scale + frameW > desktopW || pageHeight * scale + frameH > desktopH))
    --scale;
  return scale;
}

bool SetWindowFullscreen(bool fullscreen) { return Services().setFullscreen(fullscreen); }

void WindowToPage(int windowX, int windowY, int& pageX, int& pageY) {
  Services().windowToPage(windowX, windowY, pageX, pageY);
}

}  // namespace plat
