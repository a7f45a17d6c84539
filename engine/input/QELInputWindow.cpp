// QELInput's hook into its window's procedure: Init puts InputWindowProc in front of the
// window's procedure, which handles the message (HandleMessage) and always passes it on to the
// procedure it replaced; Release puts the old one back while the window exists.
// Relies on: platform/window.h.
#include "engine/input/QELInput.h"
#include "platform/window.h"

namespace {

plat::LResult InputWindowProc(plat::Window* window, uint32_t message, plat::WParam wParam,
                              plat::LParam lParam) {
  QELInput* input = QELInput::Instance();
  plat::WindowProc next = nullptr;
  if (input) {
    input->HandleMessage(message, wParam, lParam);
    next = input->PreviousWindowProc();
  }
  return plat::CallWindowProc(next, window, message, wParam, lParam);
}

}  // namespace

void QELInput::HookWindow() {
  oldProc_ = nullptr;
  if (!window_ || !plat::IsWindow(window_)) return;
  oldProc_ = plat::SetWindowProc(window_, InputWindowProc);
}

void QELInput::UnhookWindow() {
  if (window_ && plat::IsWindow(window_) && plat::GetWindowProc(window_) == InputWindowProc) {
    plat::SetWindowProc(window_, oldProc_);
  }
  oldProc_ = nullptr;
}
