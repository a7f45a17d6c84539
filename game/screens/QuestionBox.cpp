// The question window of game/screens/QuestionBox.h.
#include "game/screens/QuestionBox.h"

#include <algorithm>

#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Window.h"
#include "game/app/GameFrame.h"

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
constexpr int kGap = 10;
constexpr int kMinWidth = 400;
constexpr uint32_t kLabelStyle = 15;

}  // namespace

void QuestionBox::Open(const std::string& caption, const std::string& text,
                       const std::vector<Answer>& answers, int safeId) {
  // Closing an open window first gives the focus back to the screen, so the id kept below belongs
  // to the screen's control and not to a button of the replaced window.
  Close();
  GameFrame& f = GameFrame::Get();
  const Control* before = f.Gui().FocusedControl();
  focusBefore_ = before ? before->GetId() : 0;
  const int count = static_cast<int>(answers.size());
  // The row of buttons with gaps between them: three answers give 3 * 100 + 2 * 10 = 320, and the
  // window is max(400, 340) = 400 wide, so a 400-wide inner rect starts the row at x = 40.
  const int buttons = count * kButtonWidth + (count - 1) * kGap;
  const int width = std::max(kMinWidth, buttons + 2 * kGap);
  const int height = 110;
  window_ = new Window((GameFrame::kWidth - width) / 2, (GameFrame::kHeight - height) / 2, width,
                       height, caption, kWindowId, WF_TITLE | WF_KEEP_INSIDE);
  window_->SetFont(f.MainFont());
  f.Gui().AddChild(window_);
  const int inner = window_->GetRect().width;
  f.MakeLabel(0, 8, inner, 20, text, 0, kLabelStyle, window_);
  int x = (inner - buttons) / 2;
  const GuiImageSet& b = f.Assets().button;
  for (const Answer& answer : answers) {
    Button* button = f.MakeImageButton(x, 44, kButtonWidth, kButtonHeight, b.normal, b.hover,
                                       b.down, answer.caption, answer.id, window_);
    // When no answer carries `safeId`, no button is focused here.
    if (answer.id == safeId) button->FocusPath();
    x += kButtonWidth + kGap;
  }
  // Scoping the focus to the window keeps Tab and the arrows among its buttons.
  f.Gui().SetFocusScope(window_);
  f.Gui().SetFocusShown(true);
}

void QuestionBox::Close() {
  if (!window_) return;
  GuiRoot& gui = GameFrame::Get().Gui();
  gui.CloseControl(window_);
  window_ = nullptr;
  // Back to where the player was, when that control is still there to take it.
  if (Control* before = focusBefore_ ? gui.FindById(focusBefore_) : nullptr) {
    const std::vector<Control*> all = gui.FocusableControls();
    if (std::find(all.begin(), all.end(), before) != all.end()) before->FocusPath();
  }
  focusBefore_ = 0;
}
