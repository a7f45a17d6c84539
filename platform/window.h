// Windows and window messages: the platform's stand-in for the window class, window, message
// queue, placement, styles, cursor and system metrics the engine's frame was designed on.
// Messages carry the numbers of platform/messages.h with wParam and lParam as the engine reads
// them. Both backends implement this header: SDL2 (sdl2/SdlWindow.cpp: SDL events become
// messages) and headless (headless/HeadlessWindow.cpp: a virtual window fed by the input script).
// Relies on platform/platform.h for the backend choice.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace plat {

// A window owned by the platform layer. Opaque; 0 (nullptr) stands for "no window".
struct Window;

using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

// A window procedure, as installed by RegisterWindowClass or SetWindowProc.
using WindowProc = LResult (*)(Window* window, uint32_t message, WParam wParam, LParam lParam);

// Window styles (the bits a frame window uses).
constexpr uint32_t WS_OVERLAPPED = 0x00000000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;  // sizing frame
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_DLGFRAME = 0x00400000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_CAPTION = 0x00C00000;  // title bar (border + dialog frame)
constexpr uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Class styles.
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// System metrics for GetSystemMetric.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFRAME = 32;  // sizing frame
constexpr int SM_CYFRAME = 33;

// wParam of the WM_SETCURSOR that ShowMouseCursor sends to ask for the class cursor again.
constexpr WParam SETCURSOR_REFRESH = WParam(-2);

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Where a window is and how it is shown, to save before full screen and restore after.
struct WindowPlacement {
  int showCmd = SW_SHOWNORMAL;
  Rect normal;  // outer rectangle in screen coordinates when shown normally
};

// One queued message.
struct Message {
  Window* window = nullptr;
  uint32_t message = WM_NULL;
  WParam wParam = 0;
  LParam lParam = 0;
};

// A window class: its name, procedure, styles and icon resource id (0: default icon).
struct WindowClass {
  std::string name;
  WindowProc proc = nullptr;
  uint32_t style = 0;
  uint16_t icon = 0;
};

// Registers a class. False when a class of that name is already registered or the
// backend cannot open a display (SDL video fails to start).
bool RegisterWindowClass(const WindowClass& windowClass);
// Forgets a class (tests only, so that a process can create frames more than once).
void UnregisterWindowClass(const std::string& name);

// Creates a hidden window of class `className` with the outer rectangle (x, y, width, height);
// the client area is the rectangle less the frame the style asks for. Sends WM_CREATE to the
// class procedure before returning. Returns null when the class is unknown or the backend fails.
Window* CreateWindow(const std::string& className, const std::string& title, uint32_t style, int x,
                     int y, int width, int height);
// Sends WM_DESTROY and WM_NCDESTROY, then frees the window. Ignores null and dead windows.
void DestroyWindow(Window* window);
// True while `window` exists (created and not yet destroyed).
bool IsWindow(Window* window);

// Shows or hides the window. The first show activates it (WM_ACTIVATE with WA_ACTIVE is sent).
void ShowWindow(Window* window, int showCmd);
bool IsWindowVisible(Window* window);
// Sends WM_PAINT at once when the window has an invalid area.
void UpdateWindow(Window* window);
// Marks the whole client area for repainting: WM_PAINT is delivered when the queue is empty.
// `erase` is accepted for the engine's call shape; nothing is erased.
void InvalidateWindow(Window* window, bool erase);
// Clears the invalid area (done by DefWindowProc's WM_PAINT and when WM_PAINT is taken from
// the queue, so a handler that does not paint cannot make the queue spin).
void ValidateWindow(Window* window);

void SetWindowTitle(Window* window, const std::string& title);
// The window's icon from 32-bit RGBA pixels (bytes red, green, blue, alpha; row-major, no padding).
// False for a dead window, a side outside 1..1024 or fewer than width * height * 4 bytes.
bool SetWindowIcon(Window* window, int width, int height, const std::vector<uint8_t>& rgba);
// The icon last set on the window (width and height 0 when none).
bool GetWindowIcon(Window* window, int& width, int& height, std::vector<uint8_t>& rgba);
uint32_t GetWindowStyle(Window* window);
// Changes the style; the frame (border, caption, sizing) follows at once, the client size stays.
void SetWindowStyle(Window* window, uint32_t style);
// Outer rectangle in screen coordinates (empty for a dead window).
Rect GetWindowRect(Window* window);
// Client rectangle: always (0, 0, width, height).
Rect GetClientRect(Window* window);
// Moves and sizes by the outer rectangle; sends WM_SIZE when the client size changes.
void MoveWindow(Window* window, int x, int y, int width, int height);
// Placement save and restore. Get fails (false) for a dead window; Set applies the show command.
bool GetWindowPlacement(Window* window, WindowPlacement& placement);
bool SetWindowPlacement(Window* window, const WindowPlacement& placement);
// The outer rectangle that has a client area of `client` with a frame for `style`.
Rect AdjustWindowRect(const Rect& client, uint32_t style);

// Screen size and frame sizes (SM_*). Unknown indices give 0.
int GetSystemMetric(int index);

// Window procedures.
// Replaces the window's procedure and returns the previous one (null for a dead window).
WindowProc SetWindowProc(Window* window, WindowProc proc);
WindowProc GetWindowProc(Window* window);
// Calls `proc` (or DefWindowProc when it is null) with the message.
LResult CallWindowProc(WindowProc proc, Window* window, uint32_t message, WParam wParam,
                       LParam lParam);
// Default handling: WM_CLOSE destroys the window, WM_SETCURSOR shows the class cursor (arrow),
// WM_PAINT validates the window; everything else answers 0.
LResult DefWindowProc(Window* window, uint32_t message, WParam wParam, LParam lParam);

// Message queue (one per process, the thread's queue).
// Takes the next message if one is waiting (events of the backend are turned into messages
// first; the headless backend runs its input script here). False when none is waiting.
bool PeekMessage(Message& msg);
// Key messages already come with their WM_CHAR from the backend; kept for the loop's shape.
void TranslateMessage(const Message& msg);
// Calls the procedure of the message's window; 0 for a message without a live window.
LResult DispatchMessage(const Message& msg);
// Appends a message to the queue. False for a dead window (a null window posts to the thread).
bool PostMessage(Window* window, uint32_t message, WParam wParam, LParam lParam);
// Calls the window's procedure at once; 0 for a dead window.
LResult SendMessage(Window* window, uint32_t message, WParam wParam, LParam lParam);
// Queues WM_QUIT with `exitCode` as wParam; it is delivered after the messages already queued.
void PostQuitMessage(int exitCode);
// Called by a main loop when a pass did no work: the SDL2 backend sleeps a millisecond so that a
// capped loop does not burn a core; the headless backend returns at once.
void IdleWait();

// Cursor over the client area: SetCursorVisible(false) removes it (Windows' SetCursor(NULL)),
// true shows the arrow.
void SetCursorVisible(bool visible);
bool IsCursorVisible();
// Mouse position: GetCursorPos in screen coordinates, ScreenToClient converts for a window.
// The client coordinates are page pixels once a presenter maps them.
void GetCursorPos(int& x, int& y);
void ScreenToClient(Window* window, int& x, int& y);

// Fills the client area with one colour (0x00RRGGBB) and shows it (the loading screen before
// the first page exists). Does nothing for a dead window.
void FillClientArea(Window* window, uint32_t rgb);

// Number of live windows (tests).
int WindowCount();
// Destroys every window (without sending messages) and empties the queue, so that a test starts
// from nothing. The window classes stay registered.
void ResetWindows();

}  // namespace plat
