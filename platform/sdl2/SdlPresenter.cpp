// SDL2 presenter: converts the page with our lookup tables straight into the window's frame
// buffer (SDL's window surface) at an integer scale, centred, with black bars around it in full
// screen. No renderer and no OpenGL context: the loading screen fills the same window surface,
// and leaving scaling and conversion to SDL costs 1-21 ms a frame against our 0.3 ms.
#include "platform/sdl2/SdlPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/sdl2/SdlWindow.h"

namespace plat::sdl {
namespace {

struct PresenterState {
  // Where the page went on the last present: window offset and scale.
  int offsetX = 0, offsetY = 0, scale = 1, pageW = 0, pageH = 0;
  // The surface and geometry of the last present, to clear the bars only when they change.
  SDL_Surface* surface = nullptr;
  int surfaceW = 0, surfaceH = 0;
  bool fullscreen = false;
  std::vector<uint32_t> staging;  // for window surfaces that are not 32-bit XRGB
};

PresenterState g_state;

bool IsXrgb(const SDL_Surface* surface) {
  const Uint32 f = surface->format->format;
  return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

bool PresentPage(const PageView& page, int scale) {
  SDL_Window* window = MainWindow();
  if (!window || page.width <= 0 || page.height <= 0) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return false;
  // In full screen the largest integer scale that fits the display; in a window the chosen one,
  // reduced when the window is smaller than the scaled page.
  int fit = std::min(surface->w / page.width, surface->h / page.height);
  scale = g_state.fullscreen ? fit : std::min(scale, fit);
  scale = std::clamp(scale, 1, kMaxWindowScale);
  const int w = page.width * scale, h = page.height * scale;
  const int offsetX = std::max(0, (surface->w - w) / 2),
            offsetY = std::max(0, (surface->h - h) / 2);
  const bool moved = surface != g_state.surface || surface->w != g_state.surfaceW ||
                     surface->h != g_state.surfaceH || offsetX != g_state.offsetX ||
                     offsetY != g_state.offsetY || scale != g_state.scale;
  if (moved) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const int drawW = std::min(w, surface->w), drawH = std::min(h, surface->h);
  bool ok;
  if (IsXrgb(surface) && drawW == w && drawH == h) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* dst = static_cast<uint8_t*>(surface->pixels) +
                static_cast<size_t>(offsetY) * surface->pitch + offsetX * 4;
    ok = ConvertPage(page, reinterpret_cast<uint32_t*>(dst), surface->pitch / 4, scale);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else {
    // Another window format (or a window smaller than the page): convert into a staging picture
    // and let SDL blit it with format conversion and clipping.
    g_state.staging.resize(static_cast<size_t>(w) * h);
    ok = ConvertPage(page, g_state.staging.data(), w, scale);
    SDL_Surface* staged = SDL_CreateRGBSurfaceWithFormatFrom(g_state.staging.data(), w, h, 32,
                                                             w * 4, SDL_PIXELFORMAT_RGB888);
    if (ok && staged) {
      SDL_Rect dst{offsetX, offsetY, w, h};
      ok = SDL_BlitSurface(staged, nullptr, surface, &dst) == 0;
    }
    if (staged) SDL_FreeSurface(staged);
  }
  if (!ok) return false;
  g_state.surface = surface;
  g_state.surfaceW = surface->w;
  g_state.surfaceH = surface->h;
  g_state.scale = scale;
  g_state.pageW = page.width;
  g_state.pageH = page.height;
  g_state.offsetX = offsetX;
  g_state.offsetY = offsetY;
  return SDL_UpdateWindowSurface(window) == 0;
}

bool SetFullscreen(bool fullscreen) {
  SDL_Window* window = MainWindow();
  if (!window) return false;
  if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    return false;
  g_state.fullscreen = fullscreen;
  g_state.surface = nullptr;  // the window surface is new after a mode change
  return true;
}

void WindowToPage(int windowX, int windowY, int& pageX, int& pageY) {
  const int s = std::max(1, g_state.scale);
  const int x = (windowX - g_state.offsetX) / s;
  const int y = (windowY - g_state.offsetY) / s;
  pageX = g_state.pageW > 0 ? std::clamp(x, 0, g_state.pageW - 1) : std::max(0, x);
  pageY = g_state.pageH > 0 ? std::clamp(y, 0, g_state.pageH - 1) : std::max(0, y);
}

bool UsableDesktopSize(int& width, int& height) {
  SDL_Window* window = MainWindow();
  // Asked before the window exists: the video subsystem may not be started yet.
  if (!window && !SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (display < 0) display = 0;
  SDL_Rect area;
  if (SDL_GetDisplayUsableBounds(display, &area) != 0) return false;
  width = area.w;
  height = area.h;
  return width > 0 && height > 0;
}

void ReleasePresenter() { g_state = PresenterState{}; }

}  // namespace plat::sdl
