// TitleScreen: TEMPORARY stand-in until the real title screen lands (menu background and the
// five buttons only). Its owner replaces this whole file.
#include <memory>

#include "engine/graphics/Image.h"
#include "engine/gui/Button.h"
#include "engine/gui/Widget.h"
#include "game/GameFrame.h"
#include "game/Screens.h"

namespace {

class TitleScreen : public Screen {
 public:
  void Enter() override {
    GameFrame& f = GameFrame::Get();
    const GameAssets& a = f.Assets();
    // The id is both the button's id and the menu choice. Button id sits at y = 120 + 60 * id, so
    // id 1 is at 180 and id 5 at 420; at 50 pixels tall this leaves 10-pixel gaps. Its caption is
    // entry id - 1 of the "Menu" texts.
    for (int id = 1; id <= 5; ++id) {
      f.MakeImageButton(270, 120 + 60 * id, 100, 50, a.button.normal, a.button.hover, a.button.down,
                        f.Text("Menu", id - 1), id);
    }
  }
  void Leave() override {
    // Closes the same five ids that Enter created, so the buttons do not stay on the GUI root
    // under the next screen.
    for (int id = 1; id <= 5; ++id) GameFrame::Get().Gui().CloseById(id);
  }
  void Draw(CQELGfxPage* page, float) override {
    // Draws nothing when the menu background has not been loaded.
    if (CQELImage* back = GameFrame::Get().Assets().menuBackground) back->PutImage(page, 0, 0, 0);
  }
  void OnEvent(const WidgetMessage& m) override {
    if (m.code != BN_CLICKED) return;
    GameFrame& f = GameFrame::Get();
    switch (m.senderId) {
      // Replacing the screen from inside its own notification is allowed: the frame keeps the
      // object alive until the notification has finished.
      case 1: f.ReplaceScreen(MakeLevelCodeScreen()); break;
      case 2: f.ReplaceScreen(MakeEditorScreen()); break;
      case 3: f.ReplaceScreen(MakeOptionsScreen()); break;
      case 4: f.Quit(); break;
      case 5: f.ReplaceScreen(MakeInfoScreen()); break;
      default: break;
    }
  }
};

}  // namespace

std::unique_ptr<Screen> MakeTitleScreen() { return std::make_unique<TitleScreen>(); }
