// GameFrame's loop hooks: window and input events turned into GUI events, drawing the screen
// stack and the GUI, and the update step of the top screen.
#include <cstdint>

#include "engine/graphics/GfxPage.h"
#include "game/app/GameFrame.h"
#include "platform/messages.h"

namespace {

// Window messages the frame turns into GUI events.
constexpr int32_t kKeyDownMessage = int32_t(plat::WM_KEYDOWN);
constexpr int32_t kCharMessage = int32_t(plat::WM_CHAR);
// Input notification kinds for the wheel.
constexpr int32_t kWheelUp = 2;
constexpr int32_t kWheelDown = 3;

}  // namespace

void GameFrame::OnEvent(const FrameEvent& event) {
  switch (event.type) {
    case EVENT_DISPLAY_CHANGED: ConvertForDisplay(); break;
    case EVENT_WINDOW_MESSAGE:
      if (event.p1 == kKeyDownMessage || event.p1 == kCharMessage) {
        WidgetEvent e;
        e.type = event.p1 == kKeyDownMessage ? WE_KEY : WE_CHAR;
        e.code = uint16_t(event.p2);
        gui_.HandleEvent(&e);
      }
      break;
    case EVENT_INPUT:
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
  ReleaseRetired();
}

void GameFrame::Render(CQELGfxPage* page, uint32_t elapsed) {
  const float seconds = float(elapsed) * 0.001f;
  const bool alone = stack_.size() == 1;
  // Drawing may change the stack (a screen's own timers); walk by index.
  for (size_t i = 0; i < stack_.size(); ++i) stack_[i]->Draw(page, alone ? seconds : 0.0f);
  gui_.SetPage(page);
  if (page) gui_.SetSize(page->GetWidth(), page->GetHeight());
  gui_.DrawAll(seconds);
  ReleaseRetired();
}

void GameFrame::Update() {
  if (Flags() & FRAME_CONSOLE) return;
  if (Screen* top = TopScreen()) top->Update();
  WidgetEvent e;
  e.type = WE_POINTER;
  e.buttons = Input().MouseButtons();
  e.x = Input().MouseX();
  e.y = Input().MouseY();
  gui_.HandleEvent(&e);
  ReleaseRetired();
}
