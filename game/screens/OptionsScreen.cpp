// OptionsScreen: sound volume, difficulty, look, wall indicator and the keys of the five controls.
// Every change goes to the frame's variables at once (saved with the settings at exit); volume,
// look and key bindings take effect at once too. A double click on a row of the key list waits
// for the next key: the held input code with the lowest number is bound, Escape cancels.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/graphics/Image.h"
#include "engine/gui/Button.h"
#include "engine/gui/HotTip.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListView.h"
#include "engine/gui/Widget.h"
#include "engine/input/QELInput.h"
#include "game/app/GameFrame.h"
#include "game/screens/Screens.h"
#include "platform/dik.h"

namespace {

// Widget ids.
enum : int {
  kPanel = 1,
  kKeyList = 2,
  kVolumeValue = 3,
  kDifficultyValue = 4,
  kVolumeDown = 5,
  kVolumeUp = 6,
  kDifficultyDown = 7,
  kDifficultyUp = 8,
  kBack = 9,
  kLookLeft = 10,
  kLookRight = 11,
  kLookValue = 12,
  kIndicatorValue = 13,
  kIndicatorArrows = 14,
};

// Indices of the "Options" texts.
enum : int {
  kHeading = 0,
  kControlColumn = 1,
  kKeyColumn = 2,
  kVolumeLabel = 3,
  kDifficultyLabel = 4,
  kDifficultyNames = 5,  // 5, 6, 7
  kKeyListHeading = 8,
  kKeyListTip = 9,
  kVolumeDownTip = 10,
  kVolumeUpTip = 11,
  kDifficultyDownTip = 12,
  kDifficultyUpTip = 13,
  kBackTip = 14,
  kVolumeTip = 15,
  kDifficultyTip = 16,
  kControlNames = 17,  // 17 .. 21
  kLookLabel = 22,
  kLookNames = 23,  // 23, 24
  kLookArrowsTip = 25,
  kIndicatorLabel = 26,
  kIndicatorFirst = 27,
  kIndicatorNames = 28,  // 28, 29
  kIndicatorTip = 30,
  kIndicatorArrowsTip = 31,
};

constexpr uint32_t kLabelStyle = 15;
constexpr uint32_t kHeadingStyle = 3;
constexpr uint32_t kListStyle = LF_CLICK_SELECTS | LF_HEADER;

constexpr int kControlCount = GameSettings::kControlCount;

class OptionsScreen : public Screen {
 public:
  void Enter() override;
  void Leave() override;
  void Draw(CQELGfxPage* page, float seconds) override;
  void Update() override;
  void OnEvent(const WidgetMessage& message) override;

 private:
  std::string Text(int index) const { return GameFrame::Get().Text("Options", index); }
  // Text `base + value` into the label with `id`, when the value is one of `count` entries.
  void ShowChoice(int id, int base, int count, int value);
  void ShowVolume();
  void FillKeyList();
  void Capture(int code);
  void ArrowPair(int x, int y, int leftId, int rightId);

  Panel* panel_ = nullptr;
  ListView* list_ = nullptr;
  bool waitingForKey_ = false;
};

void OptionsScreen::ArrowPair(int x, int y, int leftId, int rightId) {
  GameFrame& f = GameFrame::Get();
  const GameAssets& a = f.Assets();
  f.MakeImageButton(x, y, 100, 50, a.buttonLeft.normal, a.buttonLeft.hover, a.buttonLeft.down, "",
                    leftId, panel_);
  f.MakeImageButton(560, y, 100, 50, a.buttonRight.normal, a.buttonRight.hover, a.buttonRight.down,
                    "", rightId, panel_);
}

void OptionsScreen::Enter() {
  GameFrame& f = GameFrame::Get();
  const GameSettings& settings = f.Prefs();
  const GameAssets& a = f.Assets();
  waitingForKey_ = false;

  panel_ = new Panel(0, 0, 640, 480, "", kPanel);
  panel_->SetFont(f.MainFont());
  f.Gui().AddChild(panel_);

  f.MakeImageButton(510, 430, 100, 30, a.button.normal, a.button.hover, a.button.down, "Back",
                    kBack, panel_);
  f.MakeLabel(150, 25, 340, 30, Text(kHeading), 0, kHeadingStyle, panel_);

  f.MakeLabel(120, 90, 140, 20, Text(kVolumeLabel), 0, kLabelStyle, panel_);
  f.MakeLabel(420, 90, 80, 20, "", kVolumeValue, kLabelStyle, panel_);
  ShowVolume();
  ArrowPair(340, 90, kVolumeDown, kVolumeUp);

  f.MakeLabel(120, 120, 140, 20, Text(kDifficultyLabel), 0, kLabelStyle, panel_);
  f.MakeLabel(400, 120, 120, 20, "", kDifficultyValue, kLabelStyle, panel_);
  ShowChoice(kDifficultyValue, kDifficultyNames, 3, settings.Difficulty());
  ArrowPair(340, 120, kDifficultyDown, kDifficultyUp);

  f.MakeLabel(120, 150, 140, 20, Text(kLookLabel), 0, kLabelStyle, panel_);
  f.MakeLabel(370, 150, 180, 20, "", kLookValue, kLabelStyle, panel_);
  ShowChoice(kLookValue, kLookNames, 2, settings.Look());
  ArrowPair(340, 150, kLookLeft, kLookRight);

  f.MakeLabel(120, 180, 140, 20, Text(kIndicatorLabel), 0, kLabelStyle, panel_);
  f.MakeLabel(370, 180, 180, 20, Text(kIndicatorFirst), kIndicatorValue, kLabelStyle, panel_);
  ShowChoice(kIndicatorValue, kIndicatorNames, 2, settings.ShowIndicator());
  ArrowPair(340, 180, kIndicatorArrows, kIndicatorArrows);

  f.MakeLabel(150, 240, 340, 20, Text(kKeyListHeading), 0, kLabelStyle, panel_);
  list_ = new ListView(100, 270, 440, 110, kListStyle, kKeyList);
  list_->SetFont(f.MainFont());
  list_->AddColumn(Text(kControlColumn), 150, 0);
  list_->AddColumn(Text(kKeyColumn), -1, 0);
  panel_->AddChild(list_);
  FillKeyList();

  const std::pair<int, int> tips[] = {
      {kVolumeDown, kVolumeDownTip},
      {kVolumeUp, kVolumeUpTip},
      {kDifficultyDown, kDifficultyDownTip},
      {kDifficultyUp, kDifficultyUpTip},
      {kKeyList, kKeyListTip},
      {kBack, kBackTip},
      {kVolumeValue, kVolumeTip},
      {kDifficultyValue, kDifficultyTip},
      {kLookValue, kLookLabel},
      {kIndicatorValue, kIndicatorTip},
      {kLookLeft, kLookArrowsTip},
      {kLookRight, kLookArrowsTip},
      {kIndicatorArrows, kIndicatorArrowsTip},
  };
  // Inside the panel, so that closing the panel takes them along.
  for (const auto& [id, text] : tips) f.MakeToolTip(id, Text(text), panel_);
}

void OptionsScreen::Leave() {
  GameFrame& f = GameFrame::Get();
  if (waitingForKey_) f.Gui().SetInputEnabled(true);
  f.Gui().CloseById(kPanel);
  panel_ = nullptr;
  list_ = nullptr;
}

void OptionsScreen::Draw(CQELGfxPage* page, float) {
  if (CQELImage* back = GameFrame::Get().Assets().menuBackground) back->PutImage(page, 0, 0, 0);
}

void OptionsScreen::ShowChoice(int id, int base, int count, int value) {
  if (value < 0 || value >= count) return;  // keeps the text it has
  if (Control* label = panel_->FindById(id)) label->SetText(Text(base + value));
}

void OptionsScreen::ShowVolume() {
  char text[32];
  std::snprintf(text, sizeof text, "%d%%", GameFrame::Get().Prefs().Volume());
  if (Control* label = panel_->FindById(kVolumeValue)) label->SetText(text);
}

void OptionsScreen::FillKeyList() {
  GameFrame& f = GameFrame::Get();
  if (list_->GetRowCount() == 0) {
    for (int i = 0; i < kControlCount; ++i) list_->AddRow("", 0);
  }
  for (int i = 0; i < kControlCount; ++i) {
    list_->SetCellText(i, 0, Text(kControlNames + i));
    list_->SetCellText(i, 1, f.Input().KeyName(f.Prefs().ControlKey(i)));
  }
}

void OptionsScreen::Capture(int code) {
  GameFrame& f = GameFrame::Get();
  const int row = list_->GetSelectedRow();
  if (code != plat::DIK_ESCAPE && row >= 0 && row < kControlCount)
    f.Prefs().SetControlKey(row, code);
  waitingForKey_ = false;
  FillKeyList();
  f.Gui().SetInputEnabled(true);
}

void OptionsScreen::Update() {
  GameFrame& f = GameFrame::Get();
  QELInput& input = f.Input();
  if (waitingForKey_) {
    const int code = input.FirstKeyDown();
    if (code == 0 || code == QELInput::kMouseLeftButton) return;
    Capture(code);
  }
  if (input.WasPressed(plat::DIK_ESCAPE)) f.ReplaceScreen(MakeTitleScreen());
}

void OptionsScreen::OnEvent(const WidgetMessage& message) {
  GameFrame& f = GameFrame::Get();
  GameSettings& settings = f.Prefs();
  if (message.code == LN_DOUBLE_CLICK && message.senderId == kKeyList) {
    waitingForKey_ = true;
    list_->SetCellText(message.p1, 1, "Choose Key");
    f.Gui().SetInputEnabled(false);
    return;
  }
  if (message.code != BN_CLICKED) return;
  switch (message.senderId) {
    case kVolumeDown:
      if (settings.Volume() >= 10) {
        settings.SetVolume(settings.Volume() - 10);
        ShowVolume();
      }
      break;
    case kVolumeUp:
      if (settings.Volume() <= 90) {
        settings.SetVolume(settings.Volume() + 10);
        ShowVolume();
      }
      break;
    case kDifficultyDown:
      if (settings.Difficulty() != 0) {
        settings.SetDifficulty(settings.Difficulty() - 1);
        ShowChoice(kDifficultyValue, kDifficultyNames, 3, settings.Difficulty());
      }
      break;
    case kDifficultyUp:
      if (settings.Difficulty() <= 1) {
        settings.SetDifficulty(settings.Difficulty() + 1);
        ShowChoice(kDifficultyValue, kDifficultyNames, 3, settings.Difficulty());
      }
      break;
    case kBack: f.ReplaceScreen(MakeTitleScreen()); break;
    case kLookLeft:
    case kLookRight:
      settings.SetLook(1 - settings.Look());
      ShowChoice(kLookValue, kLookNames, 2, settings.Look());
      break;
    case kIndicatorArrows:
      settings.SetShowIndicator(1 - settings.ShowIndicator());
      ShowChoice(kIndicatorValue, kIndicatorNames, 2, settings.ShowIndicator());
      break;
    default: break;
  }
}

}  // namespace

std::unique_ptr<Screen> MakeOptionsScreen() { return std::make_unique<OptionsScreen>(); }
