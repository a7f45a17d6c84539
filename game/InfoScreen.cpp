// InfoScreen: TEMPORARY stand-in until the real screen lands (menu background and a back button that
// returns to the title). Its owner replaces this whole file.
#include <memory>

#include "engine/graphics/Image.h"
#include "engine/gui/Button.h"
#include "engine/gui/Widget.h"
#include "game/GameFrame.h"
#include "game/Screens.h"

namespace {

class InfoScreen : public Screen {
 public:
  void Enter() override {
    GameFrame& f = GameFrame::Get();
    const GameAssets& a = f.Assets();
    f.MakeImageButton(270, 400, 100, 50, a.button.normal, a.button.hover, a.button.down, "Back", kBack);
  }
  void Leave() override { GameFrame::Get().Gui().CloseById(kBack); }
  void Draw(CQELGfxPage* page, float) override {
    if (CQELImage* back = GameFrame::Get().Assets().menuBackground) back->PutImage(page, 0, 0, 0);
  }
  void OnEvent(const WidgetMessage& m) override {
    if (m.code == BN_CLICKED && m.senderId == kBack) GameFrame::Get().ReplaceScreen(MakeTitleScreen());
  }

 private:
  static constexpr int kBack = 3;
};

}  // namespace

std::unique_ptr<Screen> MakeInfoScreen() { return std::make_unique<InfoScreen>(); }
