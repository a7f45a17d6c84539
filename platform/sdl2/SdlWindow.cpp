// SDL2 window backend: one SDL window per platform window (created hidden, with the hint
// SDL_FRAMEBUFFER_ACCELERATION=0 so SDL makes no hidden OpenGL context for the window surface),
// and the event pump that turns SDL events into window messages: window events here, keyboard
// and mouse through the input translation of platform/sdl2/SdlInput.h, mouse positions mapped
// to page pixels by the presenter. The SDL window is the engine's client size times the window
// scale, into whose frame buffer the presenter draws. Relies on SDL2, WindowCore.h,
// platform/presenter.h.
#include "platform/sdl2/SdlWindow.h"

#include <algorithm>
#include <vector>

#include "platform/common/Recorder.h"
#include "platform/common/WindowCore.h"
#include "platform/presenter.h"
#include "platform/sdl2/SdlInput.h"

namespace plat {
namespace sdl {
namespace {

// The window scale belongs to the presenter (platform/presenter.h); the SDL window follows it.
int Scale() { return GetWindowScale(); }

SDL_Window* Native(Window& w) { return static_cast<SDL_Window*>(w.native); }

Uint32 FlagsForStyle(uint32_t style) {
  Uint32 flags = 0;
  if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
  if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
  return flags;
}

bool OpenDisplay() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The engine places windows by their client size; the SDL window is that size times the scale.
// The scaled window keeps the centre of the engine's rectangle (so a centred window stays
// centred), and these two convert between the engine's outer rectangle and the SDL position.
int NativeLeft(const Window& w) {
  return std::max(0, w.outer.left + FrameInsets(w.style).left - w.clientWidth * (Scale() - 1) / 2);
}
int NativeTop(const Window& w) {
  return std::max(0, w.outer.top + FrameInsets(w.style).top - w.clientHeight * (Scale() - 1) / 2);
}
int OuterLeftFor(const Window& w, int nativeX) {
  return nativeX - FrameInsets(w.style).left + w.clientWidth * (Scale() - 1) / 2;
}
int OuterTopFor(const Window& w, int nativeY) {
  return nativeY - FrameInsets(w.style).top + w.clientHeight * (Scale() - 1) / 2;
}

void ApplyIcon(Window& w) {
  SDL_Window* native = Native(w);
  if (!native || w.iconPixels.empty()) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      w.iconPixels.data(), w.iconWidth, w.iconHeight, 32, w.iconWidth * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(native, icon);
  SDL_FreeSurface(icon);
}

bool CreateNative(Window& w) {
  SDL_Window* native = SDL_CreateWindow(
      w.title.c_str(), NativeLeft(w), NativeTop(w), std::max(1, w.clientWidth * Scale()),
      std::max(1, w.clientHeight * Scale()), SDL_WINDOW_HIDDEN | FlagsForStyle(w.style));
  w.native = native;
  if (native && !w.iconPixels.empty()) ApplyIcon(w);
  return native != nullptr;
}

void DestroyNative(Window& w) {
  if (SDL_Window* native = Native(w)) SDL_DestroyWindow(native);
}

void ShowNative(Window& w, bool show) {
  if (SDL_Window* native = Native(w)) {
    if (show) {
      SDL_ShowWindow(native);
      SDL_RaiseWindow(native);
    } else {
      SDL_HideWindow(native);
    }
  }
}

void ApplyTitle(Window& w) {
  if (SDL_Window* native = Native(w)) SDL_SetWindowTitle(native, w.title.c_str());
}

void ApplyStyle(Window& w) {
  if (SDL_Window* native = Native(w)) {
    SDL_SetWindowBordered(native, (w.style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(native, (w.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
  }
}

void ApplyGeometry(Window& w) {
  SDL_Window* native = Native(w);
  if (!native || (SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN)) return;
  SDL_SetWindowSize(native, std::max(1, w.clientWidth * Scale()),
                    std::max(1, w.clientHeight * Scale()));
  SDL_SetWindowPosition(native, NativeLeft(w), NativeTop(w));
}

// The loading screen goes through the window surface, as the presenter's frames do later.
void FillClient(Window& w, uint32_t rgb) {
  SDL_Window* native = Native(w);
  SDL_Surface* surface = native ? SDL_GetWindowSurface(native) : nullptr;
  if (!surface) return;
  SDL_FillRect(surface, nullptr,
               SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  SDL_UpdateWindowSurface(native);
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
  Window* w = FindWindowByNative(SDL_GetWindowFromID(e.windowID));
  if (!w) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      record::Close();
      PostMessage(w, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      record::Focus(true);
      PostMessage(w, WM_ACTIVATE, WA_ACTIVE, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      record::Focus(false);
      // Keys held as the focus goes are released, with their key-up messages first.
      std::vector<InputMessage> released;
      ReleaseHeldKeys(released);
      for (const InputMessage& m : released) {
        PostInputMessage(w, m.message, WParam(m.wParam), LParam(int32_t(m.lParam)));
      }
      PostMessage(w, WM_ACTIVATE, WA_INACTIVE, 0);
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED: InvalidateWindow(w, false); break;
    case SDL_WINDOWEVENT_MOVED:
      // The window manager places and moves the window: keep the outer rectangle in step, so a
      // saved placement (before full screen) is where the window really was.
      if (!(SDL_GetWindowFlags(SDL_GetWindowFromID(e.windowID)) & SDL_WINDOW_FULLSCREEN)) {
        const int width = w->outer.Width(), height = w->outer.Height();
        w->outer.left = OuterLeftFor(*w, e.data1);
        w->outer.top = OuterTopFor(*w, e.data2);
        w->outer.right = w->outer.left + width;
        w->outer.bottom = w->outer.top + height;
      }
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Only a sizable window follows the user's resizing; other size changes come from the
      // presenter (scale, full screen) and leave the engine's client size alone.
      if (w->style & WS_THICKFRAME) SetClientSize(*w, e.data1 / Scale(), e.data2 / Scale());
      InvalidateWindow(w, false);
      break;
    default: break;
  }
}

// Mouse positions go to the engine in page pixels: the presenter knows the scale and the
// letterbox offset of the last frame shown.
void MapMouseToPage(SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) {
    int x = 0, y = 0, fromX = 0, fromY = 0;
    WindowToPage(event.motion.x, event.motion.y, x, y);
    WindowToPage(event.motion.x - event.motion.xrel, event.motion.y - event.motion.yrel, fromX,
                 fromY);
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = x - fromX;
    event.motion.yrel = y - fromY;
  } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    WindowToPage(event.button.x, event.button.y, event.button.x, event.button.y);
  }
}

void PumpEvents() {
  SDL_Event event;
  InputMessage out[kMaxMessagesPerEvent];
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window);
      continue;
    }
    // SDL asks the program to end (its own signal handlers, in a program that did not install
    // ours first; SDL leaves a handler in place): close the frame window like the user would.
    if (event.type == SDL_QUIT) {
      record::Close();
      if (Window* w = MainWindowRecord()) PostMessage(w, WM_CLOSE, kForcedClose, 0);
      continue;
    }
    MapMouseToPage(event);
    const int n = TranslateInputEvent(event, out);
    Window* w = MainWindowRecord();
    for (int i = 0; i < n; ++i) {
      if (out[i].message != WM_NULL) {
        PostInputMessage(w, out[i].message, WParam(out[i].wParam), LParam(int32_t(out[i].lParam)));
      }
    }
  }
}

void ScreenSize(int& width, int& height) {
  SDL_DisplayMode mode;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  } else {
    width = 640;
    height = 480;
  }
}

void IdleWait() { SDL_Delay(1); }

void SetCursor(bool visible) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

SDL_Window* MainWindow() {
  Window* w = MainWindowRecord();
  return w ? static_cast<SDL_Window*>(w->native) : nullptr;
}

SDL_Window* NativeWindow(Window* window) {
  return IsWindow(window) ? static_cast<SDL_Window*>(window->native) : nullptr;
}

void ApplyWindowScale(int /*scale*/) {
  if (Window* w = MainWindowRecord()) ApplyGeometry(*w);
}

const WindowBackend& WindowHooks() {
  static const WindowBackend backend{sdl::OpenDisplay, sdl::CreateNative,        sdl::DestroyNative,
                                     sdl::ShowNative,  sdl::ApplyTitle,          sdl::ApplyIcon,
                                     sdl::ApplyStyle,  sdl::ApplyGeometry,       sdl::FillClient,
                                     sdl::PumpEvents,  sdl::ScreenSize,          sdl::IdleWait,
                                     sdl::SetCursor,   /*paintBeforePump=*/false};
  return backend;
}

}  // namespace sdl
}  // namespace plat
