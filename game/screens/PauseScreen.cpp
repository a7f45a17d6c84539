// PauseScreen: lies over the play screen while a game is paused. A panel over the whole page
// holds two buttons: resume (also Escape) and quit to the title. It draws nothing itself, so the
// game shows through, still and as it was. Quitting ends the game without a highscore entry.
// Relies on GameFrame (stack, factories, texts, input).
#include <memory>

#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "game/app/GameFrame.h"
#include "game/screens/Screens.h"
#include "game/model/TextTable.h"
#include "platform/dik.h"

namespace {

class PauseScreen : public Screen {
 public:
  enum : int { kPanel = 1, kResume = 2, kQuit = 3 };

  void Enter() override {
    GameFrame& f = GameFrame::Get();
    const StringList& menu = f.Texts().Section("Menu");
    auto* panel = new Panel(0, 0, GameFrame::kWidth, GameFrame::kHeight, "", kPanel);
    f.Gui().AddChild(panel);
    panel_ = panel;
    const GuiImageSet& b = f.Assets().button;
    f.MakeImageButton(270, 180, 100, 30, b.normal, b.hover, b.down, menu.Get(10), kResume, panel);
    f.MakeImageButton(270, 230, 100, 30, b.normal, b.hover, b.down, menu.Get(12), kQuit, panel);
    f.MakeToolTip(kResume, menu.Get(11), panel);
    f.MakeToolTip(kQuit, menu.Get(13), panel);
    f.ShowMouseCursor(true);
  }

  void Leave() override {
    GameFrame& f = GameFrame::Get();
    // By the pointer, not the id: the play screen below may hold a control with the same id.
    if (panel_) f.Gui().CloseControl(panel_);
    panel_ = nullptr;
    f.ShowMouseCursor(false);
  }

  void Draw(CQELGfxPage*, float) override {}

  void Update() override {
    GameFrame& f = GameFrame::Get();
    if (f.Input().WasPressed(plat::DIK_ESCAPE)) f.PopScreen();
  }

  void OnEvent(const WidgetMessage& m) override {
    if (m.code != BN_CLICKED) return;
    GameFrame& f = GameFrame::Get();
    if (m.senderId == kResume) {
      f.PopScreen();
    } else if (m.senderId == kQuit) {
      f.PopScreen();
      f.ReplaceScreen(MakeTitleScreen());
    }
  }

 private:
  Panel* panel_ = nullptr;
};

}  // namespace

std::unique_ptr<Screen> MakePauseScreen() { return std::make_unique<PauseScreen>(); }
