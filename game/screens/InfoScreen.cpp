// InfoScreen: five pages of help from the text list "Info" (0 the heading, 1 to 5 the pages, the
// controls' keys named as bound; 6 to 9 "Back" and the tool tips) in a full-screen panel, with
// "<<", ">>" and "Back". "<<" is disabled on the first page and ">>" on the last. Relies on
// GameFrame (stack, factories, texts, menu background).
#include <memory>

#include "engine/graphics/Image.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/input/QELInput.h"
#include "game/app/GameFrame.h"
#include "game/screens/Screens.h"
#include "game/model/TextTable.h"

namespace {

class InfoScreen : public Screen {
 public:
  static constexpr int kPages = 5;
  enum : int { kPrevious = 1, kNext = 2, kBack = 3, kPanel = 4, kText = 5 };

  void Enter() override {
    GameFrame& f = Frame();
    info_ = &f.Texts().Section("Info");
    page_ = 0;
    auto* panel = new Panel(0, 0, GameFrame::kWidth, GameFrame::kHeight, "", kPanel);
    f.Gui().AddChild(panel);
    panel_ = panel;
    f.MakeLabel(150, 25, 340, 30, info_->Get(0), 0, AL_HCENTER, panel);
    text_ = f.MakeLabel(20, 70, 600, 330, "", kText, AL_WRAP, panel);
    const GuiImageSet& b = f.Assets().button;
    previous_ =
        f.MakeImageButton(270, 430, 100, 30, b.normal, b.hover, b.down, "<<", kPrevious, panel);
    next_ = f.MakeImageButton(390, 430, 100, 30, b.normal, b.hover, b.down, ">>", kNext, panel);
    f.MakeImageButton(510, 430, 100, 30, b.normal, b.hover, b.down, info_->Get(6), kBack, panel);
    f.MakeToolTip(kPrevious, info_->Get(7), panel);
    f.MakeToolTip(kNext, info_->Get(8), panel);
    f.MakeToolTip(kBack, info_->Get(9), panel);
    next_->FocusPath();  // the keyboard and pads start on the next page
    Refresh();
  }

  // Escape or a pad's B: back to the title, as the back button.
  void Update() override {
    GameFrame& f = Frame();
    if (f.Input().IsAction(GameSettings::kBack)) f.ReplaceScreen(MakeTitleScreen());
  }

  void Leave() override {
    if (panel_) Frame().Gui().CloseControl(panel_);
    panel_ = nullptr;
  }

  void Draw(CQELGfxPage* page, float) override {
    if (CQELImage* back = Frame().Assets().menuBackground) back->PutImage(page, 0, 0, 0);
  }

  void OnEvent(const WidgetMessage& m) override {
    if (m.code != BN_CLICKED) return;
    switch (m.senderId) {
      case kBack: Frame().ReplaceScreen(MakeTitleScreen()); break;
      case kPrevious:
        if (page_ > 0) {
          --page_;
          Refresh();
        }
        break;
      case kNext:
        if (page_ < kPages - 1) {
          ++page_;
          Refresh();
        }
        break;
      default: break;
    }
  }

 private:
  // Enables the arrows that lead somewhere and shows the current page.
  void Refresh() {
    previous_->Enable(page_ > 0);
    next_->Enable(page_ < kPages - 1);
    text_->SetText(Frame().WithKeyNames(info_->Get(page_ + 1)));
    // An arrow that has just been disabled hands the focus to the other one.
    if (!next_->IsEnabled() && next_->IsOnFocusPath()) previous_->FocusPath();
    if (!previous_->IsEnabled() && previous_->IsOnFocusPath()) next_->FocusPath();
  }

  const StringList* info_ = nullptr;
  int page_ = 0;
  Panel* panel_ = nullptr;
  Label* text_ = nullptr;
  Button* previous_ = nullptr;
  Button* next_ = nullptr;
};

}  // namespace

std::unique_ptr<Screen> MakeInfoScreen() { return std::make_unique<InfoScreen>(); }
