// The thread's message queue: posted messages in order, WM_QUIT after them, WM_PAINT when a
// window is invalid and nothing else waits. The backend's pump refills the queue from its events
// (SDL) or its input script (headless). A termination signal (platform/signals.h) becomes WM_CLOSE
// for the main window here, so that it ends the program on every backend as the close box does.
// Relies on WindowCore.h, Recorder.h and signals.h.
#include <deque>

#include "platform/common/Recorder.h"
#include "platform/common/WindowCore.h"
#include "platform/signals.h"

namespace plat {
namespace {

std::deque<Message>& Queue() {
  static std::deque<Message> queue;
  return queue;
}

// A visible, invalid window gets WM_PAINT; taking it validates the window.
bool TakePaint(Message& msg) {
  Window* w = MainWindowRecord();
  if (!w || !w->visible || !w->invalid) return false;
  w->invalid = false;
  msg = Message{w, WM_PAINT, 0, 0};
  return true;
}

// A termination signal closes the main window (ends a program without one) like the close box.
void PostQuitSignal() {
  if (!TakeQuitSignal()) return;
  record::Close();
  if (Window* w = MainWindowRecord()) {
    Queue().push_back(Message{w, WM_CLOSE, kForcedClose, 0});
  } else {
    Queue().push_back(Message{nullptr, WM_QUIT, 0, 0});
  }
}

}  // namespace

bool PeekMessage(Message& msg) {
  const WindowBackend& backend = ActiveWindowBackend();
  PostQuitSignal();
  if (Queue().empty()) {
    if (backend.paintBeforePump && TakePaint(msg)) return true;
    backend.pumpEvents();
  }
  if (!Queue().empty()) {
    msg = Queue().front();
    Queue().pop_front();
    return true;
  }
  return TakePaint(msg);
}

void TranslateMessage(const Message& /*msg*/) {}

LResult DispatchMessage(const Message& msg) {
  if (!IsWindow(msg.window)) return 0;
  return CallWindowProc(msg.window->proc, msg.window, msg.message, msg.wParam, msg.lParam);
}

bool PostMessage(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  if (window && !IsWindow(window)) return false;
  Queue().push_back(Message{window, message, wParam, lParam});
  return true;
}

LResult SendMessage(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  if (!IsWindow(window)) return 0;
  return CallWindowProc(window->proc, window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  Queue().push_back(Message{nullptr, WM_QUIT, WParam(intptr_t(exitCode)), 0});
}

void PostInputMessage(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  if (!IsWindow(window)) return;
  if (message == WM_MOUSEMOVE) {
    PostMessage(window, WM_SETCURSOR, WParam(reinterpret_cast<uintptr_t>(window)),
                LParam(MakeLong(uint16_t(HTCLIENT), uint16_t(WM_MOUSEMOVE))));
  }
  PostMessage(window, message, wParam, lParam);
}

void ClearMessageQueue() { Queue().clear(); }

}  // namespace plat
