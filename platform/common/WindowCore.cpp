// Window classes, windows, geometry, placement and window procedures, shared by both backends;
// the backend hooks (WindowCore.h) do the native part. Relies on platform/platform.h.
#include "platform/common/WindowCore.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/common/Services.h"
#include "platform/input.h"

namespace plat {
namespace {

// The frame sizes behind FrameInsets and GetSystemMetric; the top inset adds kCaptionHeight only
// when the style has the whole caption.
constexpr int kCaptionHeight = 19;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;

// Function-local statics are built on first use, so no order of static initialisation between
// files matters; classes are keyed by name.
std::map<std::string, WindowClass>& Classes() {
  static std::map<std::string, WindowClass> classes;
  return classes;
}

// Records are only appended, never erased: a destroyed window stays here with alive false, which
// lets IsWindow test a pointer after its window is gone.
std::vector<std::unique_ptr<Window>>& Records() {
  static std::vector<std::unique_ptr<Window>> records;
  return records;
}

bool g_cursorVisible = true;

}  // namespace

const WindowBackend& ActiveWindowBackend() { return *Services().window; }

// Records keep creation order, so this is the oldest window still alive.
Window* MainWindowRecord() {
  for (auto& w : Records()) {
    if (w->alive) return w.get();
  }
  return nullptr;
}

Window* FindWindowByNative(const void* native) {
  if (!native) return nullptr;
  for (auto& w : Records()) {
    if (w->alive && w->native == native) return w.get();
  }
  return nullptr;
}

int WindowCount() {
  int n = 0;
  for (auto& w : Records()) n += w->alive ? 1 : 0;
  return n;
}

// Marks every live window dead without sending WM_DESTROY or WM_NCDESTROY, then drops queued
// messages so none reaches a window of the previous run.
void ResetWindows() {
  for (auto& w : Records()) {
    if (!w->alive) continue;
    w->alive = false;
    w->visible = false;
    w->backend->destroyNative(*w);
    w->native = nullptr;
  }
  ClearMessageQueue();
}

// A thick frame wins over a dialog frame, which wins over a plain border; WS_THICKFRAME with
// WS_CAPTION gives {4, 23, 4, 4}.
Rect FrameInsets(uint32_t style) {
  int side = 0;
  if (style & WS_THICKFRAME) {
    side = kSizingFrame;
  } else if (style & WS_DLGFRAME) {
    side = kDialogFrame;
  } else if (style & WS_BORDER) {
    side = 1;
  }
  const int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
  return Rect{side, side + caption, side, side};
}

// Grows the client rectangle by the insets: client {0, 0, 640, 480} with that style gives {-4,
// -23, 644, 484}.
Rect AdjustWindowRect(const Rect& client, uint32_t style) {
  const Rect in = FrameInsets(style);
  return Rect{client.left - in.left, client.top - in.top, client.right + in.right,
              client.bottom + in.bottom};
}

int GetSystemMetric(int index) {
  int w = 0, h = 0;
  switch (index) {
    case SM_CXSCREEN: ActiveWindowBackend().screenSize(w, h); return w;
    case SM_CYSCREEN: ActiveWindowBackend().screenSize(w, h); return h;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrame;
    default: return 0;
  }
}

// Refuses empty and duplicate names; the display is opened on each registration, and a failure
// leaves the class unregistered.
bool RegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.name.empty() || Classes().count(windowClass.name)) return false;
  if (!ActiveWindowBackend().openDisplay()) return false;
  Classes()[windowClass.name] = windowClass;
  return true;
}

void UnregisterWindowClass(const std::string& name) { Classes().erase(name); }

// The class's procedure and icon are copied into the record, so unregistering the class later
// leaves existing windows unchanged; the client size is the outer size less the insets, never
// below 0.
Window* CreateWindow(const std::string& className, const std::string& title, uint32_t style, int x,
                     int y, int width, int height) {
  auto cls = Classes().find(className);
  if (cls == Classes().end()) return nullptr;
  auto record = std::make_unique<Window>();
  Window& w = *record;
  w.backend = &ActiveWindowBackend();
  w.className = className;
  w.title = title;
  w.proc = cls->second.proc;
  w.icon = cls->second.icon;
  w.style = style;
  w.outer = Rect{x, y, x + width, y + height};
  const Rect in = FrameInsets(style);
  w.clientWidth = std::max(0, width - in.left - in.right);
  w.clientHeight = std::max(0, height - in.top - in.bottom);
  // The record is not in Records yet, so on failure the unique_ptr frees it.
  if (!w.backend->createNative(w)) return nullptr;
  w.alive = true;
  // Added and marked alive before WM_CREATE so the procedure sees a live window; one that destroys
  // itself during WM_CREATE makes CreateWindow return null.
  Records().push_back(std::move(record));
  SendMessage(&w, WM_CREATE, 0, 0);
  return IsWindow(&w) ? &w : nullptr;
}

bool IsWindow(Window* window) {
  if (!window) return false;
  for (auto& w : Records()) {
    if (w.get() == window) return w->alive;
  }
  return false;
}

// A handler that destroyed the window from within WM_DESTROY or WM_NCDESTROY has already done the
// native teardown, so alive is checked again before doing it.
void DestroyWindow(Window* window) {
  if (!IsWindow(window)) return;
  SendMessage(window, WM_DESTROY, 0, 0);
  SendMessage(window, WM_NCDESTROY, 0, 0);
  if (!window->alive) return;
  window->alive = false;
  window->visible = false;
  window->backend->destroyNative(*window);
  window->native = nullptr;
}

// Hide and minimize count as not shown; the first real showing sends WM_SIZE with the client size
// and WM_ACTIVATE once, and every showing marks the window for painting.
void ShowWindow(Window* window, int showCmd) {
  if (!IsWindow(window)) return;
  const bool show = showCmd != SW_HIDE && showCmd != SW_MINIMIZE;
  window->showCmd = showCmd;
  window->visible = show;
  window->backend->showNative(*window, show);
  if (show && !window->shownOnce) {
    window->shownOnce = true;
    SendMessage(window, WM_SIZE, SIZE_RESTORED,
                LParam(MakeLong(uint16_t(window->clientWidth), uint16_t(window->clientHeight))));
    SendMessage(window, WM_ACTIVATE, WA_ACTIVE, 0);
  }
  if (show) window->invalid = true;
}

bool IsWindowVisible(Window* window) { return IsWindow(window) && window->visible; }

// The flag is cleared before WM_PAINT is sent, so the paint handler may invalidate again for a
// later update.
void UpdateWindow(Window* window) {
  if (IsWindow(window) && window->visible && window->invalid) {
    window->invalid = false;
    SendMessage(window, WM_PAINT, 0, 0);
  }
}

void InvalidateWindow(Window* window, bool /*erase*/) {
  if (IsWindow(window)) window->invalid = true;
}

void ValidateWindow(Window* window) {
  if (IsWindow(window)) window->invalid = false;
}

void SetWindowTitle(Window* window, const std::string& title) {
  if (!IsWindow(window)) return;
  window->title = title;
  window->backend->applyTitle(*window);
}

// Sides must be 1 to 1024; only the first width*height*4 bytes are kept, so a 32x32 icon needs at
// least 4096 and ignores the rest.
bool SetWindowIcon(Window* window, int width, int height, const std::vector<uint8_t>& rgba) {
  if (!IsWindow(window) || width < 1 || height < 1 || width > 1024 || height > 1024) return false;
  const size_t bytes = size_t(width) * size_t(height) * 4;
  if (rgba.size() < bytes) return false;
  window->iconWidth = width;
  window->iconHeight = height;
  window->iconPixels.assign(rgba.begin(), rgba.begin() + std::ptrdiff_t(bytes));
  window->backend->applyIcon(*window);
  return true;
}

bool GetWindowIcon(Window* window, int& width, int& height, std::vector<uint8_t>& rgba) {
  if (!IsWindow(window)) return false;
  width = window->iconWidth;
  height = window->iconHeight;
  rgba = window->iconPixels;
  return true;
}

uint32_t GetWindowStyle(Window* window) { return IsWindow(window) ? window->style : 0; }

// Keeps the client area where it is on screen and rebuilds the outer rectangle around it: dropping
// a 19-pixel caption moves the outer top down by 19.
void SetWindowStyle(Window* window, uint32_t style) {
  if (!IsWindow(window)) return;
  const Rect before = FrameInsets(window->style);
  const Rect clientOnScreen{window->outer.left + before.left, window->outer.top + before.top,
                            window->outer.left + before.left + window->clientWidth,
                            window->outer.top + before.top + window->clientHeight};
  window->style = style;
  window->outer = AdjustWindowRect(clientOnScreen, style);
  window->backend->applyStyle(*window);
  window->backend->applyGeometry(*window);
}

Rect GetWindowRect(Window* window) { return IsWindow(window) ? window->outer : Rect{}; }

Rect GetClientRect(Window* window) {
  return IsWindow(window) ? Rect{0, 0, window->clientWidth, window->clientHeight} : Rect{};
}

// Keeps the outer top-left and moves only the right and bottom edges; nothing is told to the
// backend, and an unchanged size sends no WM_SIZE.
void SetClientSize(Window& window, int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == window.clientWidth && height == window.clientHeight) return;
  window.clientWidth = width;
  window.clientHeight = height;
  const Rect in = FrameInsets(window.style);
  window.outer.right = window.outer.left + in.left + width + in.right;
  window.outer.bottom = window.outer.top + in.top + height + in.bottom;
  SendMessage(&window, WM_SIZE, SIZE_RESTORED, LParam(MakeLong(uint16_t(width), uint16_t(height))));
}

// The backend always gets the new geometry, but WM_SIZE goes out only when the client size
// changed, so a plain move sends none.
void MoveWindow(Window* window, int x, int y, int width, int height) {
  if (!IsWindow(window)) return;
  const Rect in = FrameInsets(window->style);
  const int clientWidth = std::max(0, width - in.left - in.right);
  const int clientHeight = std::max(0, height - in.top - in.bottom);
  const bool resized = clientWidth != window->clientWidth || clientHeight != window->clientHeight;
  window->outer = Rect{x, y, x + width, y + height};
  window->clientWidth = clientWidth;
  window->clientHeight = clientHeight;
  window->backend->applyGeometry(*window);
  if (resized) {
    SendMessage(window, WM_SIZE, SIZE_RESTORED,
                LParam(MakeLong(uint16_t(clientWidth), uint16_t(clientHeight))));
  }
}

// Minimized and maximized show commands are reported as stored; any other is SW_SHOWNORMAL or
// SW_HIDE by visibility. The normal rectangle is just the current outer one.
bool GetWindowPlacement(Window* window, WindowPlacement& placement) {
  if (!IsWindow(window)) return false;
  placement.showCmd = window->visible ? SW_SHOWNORMAL : SW_HIDE;
  if (window->showCmd == SW_SHOWMINIMIZED || window->showCmd == SW_SHOWMAXIMIZED) {
    placement.showCmd = window->showCmd;
  }
  placement.normal = window->outer;
  return true;
}

bool SetWindowPlacement(Window* window, const WindowPlacement& placement) {
  if (!IsWindow(window)) return false;
  const Rect& r = placement.normal;
  // Moving before showing makes the first showing's WM_SIZE carry the restored size.
  MoveWindow(window, r.left, r.top, r.Width(), r.Height());
  ShowWindow(window, placement.showCmd);
  return true;
}

// The old procedure is returned so the new one can chain to it through CallWindowProc.
WindowProc SetWindowProc(Window* window, WindowProc proc) {
  if (!IsWindow(window)) return nullptr;
  WindowProc old = window->proc;
  window->proc = proc;
  return old;
}

WindowProc GetWindowProc(Window* window) { return IsWindow(window) ? window->proc : nullptr; }

LResult CallWindowProc(WindowProc proc, Window* window, uint32_t message, WParam wParam,
                       LParam lParam) {
  return proc ? proc(window, message, wParam, lParam)
              : DefWindowProc(window, message, wParam, lParam);
}

// Every message returns 0; WM_PAINT is validated so an unhandled paint is not sent again by the
// next UpdateWindow.
LResult DefWindowProc(Window* window, uint32_t message, WParam /*wParam*/, LParam /*lParam*/) {
  switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SETCURSOR: SetCursorVisible(true); return 0;
    case WM_PAINT: ValidateWindow(window); return 0;
    default: return 0;
  }
}

// The flag keeps the last request, so IsCursorVisible answers without asking the backend.
void SetCursorVisible(bool visible) {
  g_cursorVisible = visible;
  ActiveWindowBackend().setCursorVisible(visible);
}

bool IsCursorVisible() { return g_cursorVisible; }

void FillClientArea(Window* window, uint32_t rgb) {
  if (IsWindow(window)) window->backend->fillClient(*window, rgb);
}

void IdleWait() { ActiveWindowBackend().idleWait(); }

}  // namespace plat

namespace plat {

// The cursor's screen position is the main window's client origin plus the client position the
// input state last saw; ScreenToClient undoes that for any window.
void GetCursorPos(int& x, int& y) {
  // With the main window's outer left at 100, a 4-pixel side inset and client x 10, the screen x
  // is 114; with no live window the client position is returned as is.
  GetClientMousePos(x, y);
  if (Window* w = MainWindowRecord()) {
    const Rect in = FrameInsets(w->style);
    x += w->outer.left + in.left;
    y += w->outer.top + in.top;
  }
}

// Uses the given window's own frame; for a dead or null window x and y stay unchanged.
void ScreenToClient(Window* window, int& x, int& y) {
  if (!IsWindow(window)) return;
  const Rect in = FrameInsets(window->style);
  x -= window->outer.left + in.left;
  y -= window->outer.top + in.top;
}

}  // namespace plat
