// PauseScreen: lies over the play screen while a game is paused. The game shows through dimmed,
// still and as it was, under the word "Paused"; a panel over the whole page holds two buttons:
// resume (also Escape, a pad's Start or B; the focus starts there, so Enter and a pad's A resume
// too) and quit to the title; after a loss at a level with a plan, a third, "Show me how", resumes
// into the level's demonstration. The sounds pause with the game and go on where they were when it
// resumes. Quitting ends the game without a highscore entry.
// Relies on GameFrame (stack, factories, texts, input, sound, main font).
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/graphics/ContextDescriptor.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"

#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/input/QELInput.h"
#include "game/app/GameFrame.h"
#include "game/screens/Screens.h"
#include "game/model/TextTable.h"
#include "platform/dik.h"

namespace {

class PauseScreen : public Screen {
 public:
  enum : int { kPanel = 1, kResume = 2, kQuit = 3, kShowHow = 4 };

  explicit PauseScreen(std::function<void()> showHow) : showHow_(std::move(showHow)) {}
  static constexpr int kPausedText = 14;  // entry of the list "Menu"
  static constexpr int kHeadingY = 130;
  static constexpr int kDimWeight = 16;  // of 32: the game at half its brightness

  void Enter() override {
    GameFrame& f = GameFrame::Get();
    const StringList& menu = f.Texts().Section("Menu");
    auto* panel = new Panel(0, 0, GameFrame::kWidth, GameFrame::kHeight, "", kPanel);
    f.Gui().AddChild(panel);
    panel_ = panel;
    const GuiImageSet& b = f.Assets().button;
    Button* resume = f.MakeImageButton(270, 180, 100, 30, b.normal, b.hover, b.down, menu.Get(10),
                                       kResume, panel);
    f.MakeImageButton(270, 230, 100, 30, b.normal, b.hover, b.down, menu.Get(12), kQuit, panel);
    f.MakeToolTip(kResume, menu.Get(11), panel);
    f.MakeToolTip(kQuit, menu.Get(13), panel);
    if (showHow_) {
      // The tip font: "Show me how" in the main font is wider than the button.
      f.MakeImageButton(270, 280, 100, 30, b.normal, b.hover, b.down, menu.Get(19), kShowHow, panel)
          ->SetFont(f.TipFont());
      f.MakeToolTip(kShowHow, menu.Get(20), panel);
    }
    heading_ = menu.Get(kPausedText);
    f.ShowMouseCursor(true);
    f.Sound().PauseAll();
    // The keyboard and pads start on Resume; what had the focus below gets it back on Leave.
    before_ = f.Gui().GetFocus();
    resume->FocusPath();
  }

  void Leave() override {
    GameFrame& f = GameFrame::Get();
    // By the pointer, not the id: the play screen below may hold a control with the same id.
    if (panel_) f.Gui().CloseControl(panel_);
    panel_ = nullptr;
    if (before_ && f.Gui().IsChild(before_)) f.Gui().SetFocus(before_);
    before_ = nullptr;
    f.ShowMouseCursor(false);
    f.Sound().ResumeAll();
  }

  void Draw(CQELGfxPage* page, float) override {
    if (page->BeginDraw()) {
      {
        CContextDescriptor view(page);
        view.FillRectAlpha(0, 0, GameFrame::kWidth, GameFrame::kHeight, 0x000000, kDimWeight);
      }
      page->EndDraw();
    }
    if (CQELFont* font = GameFrame::Get().MainFont()) {
      font->DrawText(page, (GameFrame::kWidth - font->GetTextWidth(heading_.c_str())) / 2,
                     kHeadingY, heading_.c_str(), PUT_AUTO);
    }
  }

  void Update() override {
    GameFrame& f = GameFrame::Get();
    QELInput& input = f.Input();
    if (input.IsAction(GameSettings::kPause) || input.IsAction(GameSettings::kBack)) f.PopScreen();
  }

  void OnEvent(const WidgetMessage& m) override {
    if (m.code != BN_CLICKED) return;
    GameFrame& f = GameFrame::Get();
    if (m.senderId == kResume) {
      f.PopScreen();
    } else if (m.senderId == kQuit) {
      f.PopScreen();
      f.ReplaceScreen(MakeTitleScreen());
    } else if (m.senderId == kShowHow && showHow_) {
      // Taken before the screen goes: the play screen below starts the demonstration.
      std::function<void()> showHow = std::move(showHow_);
      f.PopScreen();
      showHow();
    }
  }

 private:
  Panel* panel_ = nullptr;
  std::string heading_;
  Control* before_ = nullptr;
  std::function<void()> showHow_;
};

}  // namespace

std::unique_ptr<Screen> MakePauseScreen(std::function<void()> showHow) {
  return std::make_unique<PauseScreen>(std::move(showHow));
}
