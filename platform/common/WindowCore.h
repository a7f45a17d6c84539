// Internal to the platform layer: the window record shared by both backends, and the hooks a
// backend supplies to the common window and message-queue code (WindowCore.cpp, MessageQueue.cpp).
// Relies on platform/window.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace plat {

struct WindowBackend;

// One window. Records are never freed before the process ends, so a stale handle is safe to test.
struct Window {
  const WindowBackend* backend = nullptr;
  std::string className;
  std::string title;
  WindowProc proc = nullptr;
  uint16_t icon = 0;
  int iconWidth = 0, iconHeight = 0;
  std::vector<uint8_t> iconPixels;  // RGBA, set by SetWindowIcon
  uint32_t style = 0;
  Rect outer;           // screen coordinates
  int clientWidth = 0;  // client size in client pixels
  int clientHeight = 0;
  int showCmd = SW_HIDE;
  bool alive = false;
  bool visible = false;
  bool shownOnce = false;
  bool invalid = false;
  void* native = nullptr;  // the backend's object (SDL_Window*), null headless
};

// What a backend does below the common code. Every hook is set.
struct WindowBackend {
  bool (*openDisplay)();                 // false when no display can be used
  bool (*createNative)(Window& window);  // false when the window cannot be made
  void (*destroyNative)(Window& window);
  void (*showNative)(Window& window, bool show);
  void (*applyTitle)(Window& window);
  void (*applyIcon)(Window& window);      // the icon follows window.iconPixels
  void (*applyStyle)(Window& window);     // border, caption, sizing follow window.style
  void (*applyGeometry)(Window& window);  // position and client size follow the record
  void (*fillClient)(Window& window, uint32_t rgb);
  void (*pumpEvents)();  // turns pending events into posted messages
  void (*screenSize)(int& width, int& height);
  void (*idleWait)();
  void (*setCursorVisible)(bool visible);
  bool paintBeforePump;  // deliver a pending WM_PAINT before pumping
};

// The window hooks of the backend in use (its service table, common/Services.h).
const WindowBackend& ActiveWindowBackend();

// The first live window, or null (the window that scripted and SDL input goes to).
Window* MainWindowRecord();
// The live window whose native object is `native`, or null.
Window* FindWindowByNative(const void* native);
// Inset of the frame around the client area for a style: left, top, right, bottom.
Rect FrameInsets(uint32_t style);
// Updates the client size from an outer-rectangle change and sends WM_SIZE when it changed.
void SetClientSize(Window& window, int width, int height);
// Posts a message the backend produced from an input event; a mouse move is preceded by the
// WM_SETCURSOR Windows sends over the client area.
void PostInputMessage(Window* window, uint32_t message, WParam wParam, LParam lParam);
// Drops every queued message (a new headless run in the same process).
void ClearMessageQueue();

}  // namespace plat
