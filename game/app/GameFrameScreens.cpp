// GameFrame's screen stack, the widget factories the screens build their controls with, and the
// sink that hands widget notifications to the top screen.
#include <memory>
#include <string>

#include "engine/gui/Button.h"
#include "engine/gui/HotTip.h"
#include "engine/gui/Label.h"
#include "game/app/GameFrame.h"

void GameFrame::ReplaceScreen(std::unique_ptr<Screen> screen) {
  if (!stack_.empty()) PopScreen();
  PushScreen(std::move(screen));
}

void GameFrame::PushScreen(std::unique_ptr<Screen> screen) {
  if (!screen) return;
  screen->Attach(*this);
  stack_.push_back(std::move(screen));
  stack_.back()->Enter();
  // A screen that put the focus somewhere shows it from its first frame, whatever the player
  // used last: a keyboard or pad player has to see where a key press lands.
  if (gui_.FocusedControl()) gui_.SetFocusShown(true);
}

void GameFrame::PopScreen() {
  if (stack_.empty()) return;
  std::unique_ptr<Screen> top = std::move(stack_.back());
  stack_.pop_back();
  top->Leave();
  retired_.push_back(std::move(top));
  // What a screen changed is kept when it is left, not only at exit: a game in a web page is
  // seldom closed, the page just goes away.
  if (!exiting_ && startedUp_) {
    SaveSettings();
    SaveHighscores();
  }
}

Button* GameFrame::MakeImageButton(int x, int y, int w, int h, CQELImage* normal, CQELImage* hover,
                                   CQELImage* down, const std::string& caption, int id,
                                   Widget* parent) {
  auto* button = new Button(x, y, w, h, caption, id);
  button->SetImages(normal, hover, down);
  button->SetFont(mainFont_.get());
  (parent ? parent : &gui_)->AddChild(button);
  return button;
}

Label* GameFrame::MakeLabel(int x, int y, int w, int h, const std::string& text, int id,
                            uint32_t alignment, Widget* parent) {
  auto* label = new Label(x, y, w, h, text, alignment, id);
  label->SetFont(mainFont_.get());
  (parent ? parent : &gui_)->AddChild(label);
  return label;
}

HotTip* GameFrame::MakeToolTip(int widgetId, const std::string& text, Control* parent) {
  Control* target = parent ? parent->FindById(widgetId) : gui_.FindById(widgetId);
  if (!target) return nullptr;
  auto* tip = new HotTip(0, 0, 0, 0, text, 0);
  (parent ? static_cast<Widget*>(parent) : &gui_)->AddChild(tip);
  tip->SetTarget(target);
  tip->SetFont(tipFont_.get());
  return tip;
}

void GameFrame::NotificationSink::OnMessage(const WidgetMessage& message) {
  if (Screen* top = frame_.TopScreen()) top->OnEvent(message);
}
