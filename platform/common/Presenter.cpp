// Presenting pages: the backend-independent half. Keeps the window scale and, on the headless
// backend, the latest presented frame; hands the page to the SDL2 presenter otherwise.
#include "platform/platform.h"
#include "platform/presenter.h"
#include "platform/sdl2/SdlPresenter.h"
#include "platform/sdl2/SdlWindow.h"

namespace plat {
namespace {

RgbFrame g_lastFrame;
int g_scale = 0;  // 0: not chosen yet, the default applies

}  // namespace

const RgbFrame& LastPresentedFrame() { return g_lastFrame; }

bool PresentPage(const PageView& page) {
  if (IsHeadless()) {
    if (page.width <= 0 || page.height <= 0) return false;
    g_lastFrame.width = page.width;
    g_lastFrame.height = page.height;
    g_lastFrame.pixels.resize(static_cast<size_t>(page.width) * page.height);
    return ConvertPage(page, g_lastFrame.pixels.data(), page.width, 1);
  }
  return sdl::PresentPage(page, GetWindowScale());
}

void SetWindowScale(int scale) {
  g_scale = scale < 0 ? 0 : (scale > 4 ? 4 : scale);
  // The SDL window is the client area times the scale; the engine keeps seeing page pixels.
  if (!IsHeadless()) sdl::SetPixelScale(GetWindowScale());
}

int GetWindowScale() { return g_scale == 0 ? 1 : g_scale; }

int DefaultWindowScale(int pageWidth, int pageHeight) {
  if (IsHeadless() || pageWidth <= 0 || pageHeight <= 0) return 1;
  int desktopW = 0, desktopH = 0;
  if (!sdl::UsableDesktopSize(desktopW, desktopH)) return 1;
  // Leave room for the window frame and title bar.
  const int frameW = 16, frameH = 64;
  int scale = 4;
  while (scale > 1 && (pageWidth * scale + frameW > desktopW || pageHeight * scale + frameH > desktopH)) --scale;
  return scale;
}

bool SetWindowFullscreen(bool fullscreen) {
  if (IsHeadless()) return true;
  return sdl::SetFullscreen(fullscreen);
}

void WindowToPage(int windowX, int windowY, int& pageX, int& pageY) {
  if (IsHeadless()) {
    pageX = windowX;
    pageY = windowY;
    return;
  }
  sdl::WindowToPage(windowX, windowY, pageX, pageY);
}

}  // namespace plat
