// GameFrame's loop hooks: window and input events turned into GUI events (pads in the menus
// too), drawing the screen stack and the GUI, and the update step of the top screen.
#include <cstdint>
#include <utility>

#include "engine/graphics/GfxPage.h"
#include "engine/input/QELInput.h"
#include "game/app/GameFrame.h"
#include "platform/input.h"
#include "platform/messages.h"

namespace {

// Window messages the frame turns into GUI events.
constexpr int32_t kKeyDownMessage = int32_t(plat::WM_KEYDOWN);
constexpr int32_t kCharMessage = int32_t(plat::WM_CHAR);
// Input notification kinds: the wheel, a pad pulled out.
constexpr int32_t kWheelUp = QELInput::kCallbackWheelAway;
constexpr int32_t kWheelDown = QELInput::kCallbackWheelToward;
constexpr int32_t kPadRemoved = QELInput::kCallbackPadRemoved;

}  // namespace

// While the console is open, key and char messages are left to it. Otherwise they become WE_KEY or
// WE_CHAR and mark the keyboard as the last menu input. Wheel notifications become WE_WHEEL at the
// mouse position, +1 toward and -1 away. A pad removal sets a flag that Update clears after the
// top screen's update.
void GameFrame::OnEvent(const FrameEvent& event) {
  switch (event.type) {
    case EVENT_DISPLAY_CHANGED: ConvertForDisplay(); break;
    case EVENT_WINDOW_MESSAGE:
      // Keys typed into the console are the console's.
      if (Flags() & FRAME_CONSOLE) break;
      if (event.p1 == kKeyDownMessage || event.p1 == kCharMessage) {
        menuInput_ = MenuInput::kKeyboard;
        WidgetEvent e;
        e.type = event.p1 == kKeyDownMessage ? WE_KEY : WE_CHAR;
        e.code = uint16_t(event.p2);
        gui_.HandleEvent(&e);
      }
      break;
    case EVENT_INPUT:
      if (event.p1 == kPadRemoved) padUnplugged_ = true;
      if (event.p1 == kWheelUp || event.p1 == kWheelDown) {
        WidgetEvent e;
        e.type = WE_WHEEL;
        e.value = event.p1 == kWheelDown ? 1 : -1;
        e.x = Input().MouseX();
        e.y = Input().MouseY();
        gui_.HandleEvent(&e);
      }
      break;
    default: break;
  }
  // Screens popped while the event was handled wait in retired_ until here, so none is destroyed
  // while its own handler is still running.
  ReleaseRetired();
}

plat::LResult GameFrame::WindowProc(plat::Window* window, uint32_t message, plat::WParam wParam,
                                    plat::LParam lParam) {
  // A close the platform does not force, after startup and before exit, is offered to the top
  // screen first; if the screen holds it, returning 0 keeps the window open.
  if (message == plat::WM_CLOSE && wParam != plat::kForcedClose && startedUp_ && !exiting_) {
    Screen* top = TopScreen();
    const bool held = top && top->HoldClose();
    ReleaseRetired();
    if (held) return 0;
  }
  return CQELDXMasterFrame::WindowProc(window, message, wParam, lParam);
}

void GameFrame::Render(CQELGfxPage* page, uint32_t elapsed) {
  const float seconds = float(elapsed) * 0.001f;
  // Only a screen alone on the stack gets the elapsed time, for example 16 ms giving 0.016 s; with
  // more screens stacked, each is drawn with 0 seconds, so its timed changes stand still.
  const bool alone = stack_.size() == 1;
  // Drawing may change the stack (a screen's own timers); walk by index.
  for (size_t i = 0; i < stack_.size(); ++i) stack_[i]->Draw(page, alone ? seconds : 0.0f);
  gui_.SetPage(page);
  if (page) gui_.SetSize(page->GetWidth(), page->GetHeight());
  gui_.DrawAll(seconds);
  DrawSaveNotice(page, seconds);
  ReleaseRetired();
}

// Does nothing while the GUI is locked or has nothing to focus.
void GameFrame::FeedPadToMenus() {
  if (gui_.IsLocked() || gui_.FocusableControls().empty()) return;
  QELInput& input = Input();
  static constexpr std::pair<int, uint16_t> kKeys[] = {
      {QELInput::kPadLeft, uint16_t(plat::VK_LEFT)},
      {QELInput::kPadRight, uint16_t(plat::VK_RIGHT)},
      {QELInput::kPadUp, uint16_t(plat::VK_UP)},
      {QELInput::kPadDown, uint16_t(plat::VK_DOWN)},
      {QELInput::kPadFirstButton + plat::kPadA, uint16_t('\r')},
  };
  for (const auto& [padInput, code] : kKeys) {
    bool pressed = false;
    for (int pad = 0; pad < plat::kMaxJoysticks; ++pad)
      pressed = input.WasPressed(QELInput::PadCode(pad, padInput)) || pressed;
    if (!pressed) continue;
    menuInput_ = MenuInput::kPad;
    WidgetEvent e;
    e.type = code == '\r' ? WE_CHAR : WE_KEY;
    e.code = code;
    gui_.HandleEvent(&e);
  }
}

// Skipped entirely while the console is open. Pad presses reach the menus before the top screen
// updates.
void GameFrame::Update() {
  if (Flags() & FRAME_CONSOLE) return;
  FeedPadToMenus();
  if (Screen* top = TopScreen()) top->Update();
  // padUnplugged_ is cleared after the top screen's update, so the screen sees a removal for
  // exactly one update.
  padUnplugged_ = false;
  WidgetEvent e;
  // A pointer event is sent every update with the current buttons, pressed or not.
  e.type = WE_POINTER;
  e.buttons = Input().MouseButtons();
  if (e.buttons) menuInput_ = MenuInput::kMouse;
  e.x = Input().MouseX();
  e.y = Input().MouseY();
  gui_.HandleEvent(&e);
  ReleaseRetired();
}
