// PauseScreen: TEMPORARY stand-in until the real screen lands (menu background and a back button that
// resumes the game). Its owner replaces this whole file.
#include <memory>

#include "engine/graphics/Image.h"
#include "engine/gui/Button.h"
#include "engine/gui/Widget.h"
#include "game/GameFrame.h"
#include "game/Screens.h"

namespace {

class PauseScreen : public Screen {
 public:
  void Enter() override {
    GameFrame& f = GameFrame::Get();
    const GameAssets& a = f.Assets();
    f.MakeImageButton(270, 400, 100, 50, a.button.normal, a.button.hover, a.button.down, "Resume", kBack);
  }
  void Leave() override { GameFrame::Get().Gui().CloseById(kBack); }
  void Draw(CQELGfxPage* page, float) override {
    (void)page;
  }
  // Escape resumes as well.
  void Update() override {
    if (GameFrame::Get().Input().WasPressed(1)) GameFrame::Get().PopScreen();
  }
  void OnEvent(const WidgetMessage& m) override {
    if (m.code == BN_CLICKED && m.senderId == kBack) GameFrame::Get().PopScreen();
  }

 private:
  static constexpr int kBack = 3;
};

}  // namespace

std::unique_ptr<Screen> MakePauseScreen() { return std::make_unique<PauseScreen>(); }
