// OptionsScreen: sound volume, difficulty, look, wall indicator, language and the keys and pad
// buttons of the five controls. Every change goes to the frame's variables at once (saved when the
// screen is left); volume, look, language (the screen is built again in it) and bindings take
// effect at once too. Choosing a row of the key list (a double click, Return or Space, or a pad's
// A) waits for an input: on the key column (a click there, or the keyboard) the held key or mouse
// button with the lowest number is bound, never mouse motion; on the pad column (a click there, or
// a pad) the first pad input pressed once every pad is let go. The other column keeps its binding.
// Escape cancels the choice and stays on the screen; so does a pad's Back, and on the key column
// also a pad's B (on the pad column B is a button like any other). A key that two controls share is
// marked in the list. "Defaults" puts every option back after a question.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "engine/gui/Button.h"
#include "engine/gui/HotTip.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListView.h"
#include "engine/gui/Widget.h"
#include "engine/input/QELInput.h"
#include "game/app/GameFrame.h"
#include "game/screens/QuestionBox.h"
#include "game/screens/Screens.h"
#include "platform/dik.h"
#include "game/model/TextTable.h"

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
  kLanguageLeft = 15,
  kLanguageRight = 16,
  kLanguageValue = 17,
  kDefaults = 18,
  kResetAnswer = 41,
  kCancelAnswer = 42,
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
  kBackCaption = 32,
  kChooseKey = 33,
  kLanguageLabel = 34,
  kLanguageTip = 35,
  kLanguageArrowsTip = 36,
  kDefaultsButton = 37,
  kDefaultsTip = 38,
  kDefaultsCaption = 39,
  kDefaultsQuestion = 40,
  kResetText = 41,
  kCancelText = 42,
  kSharedText = 43,
  kPadColumn = 44,
  kChooseButton = 45,
  kAlsoDoesTexts = 46,  // 46 .. 50: what another control on the same key does too
};

constexpr uint32_t kLabelStyle = 15;
constexpr uint32_t kHeadingStyle = 3;
constexpr uint32_t kListStyle = LF_CLICK_SELECTS | LF_HEADER;

constexpr int kControlCount = GameSettings::kControlCount;

class OptionsScreen : public Screen {
 public:
  // `focusId`: the control the keyboard and pads start on.
  explicit OptionsScreen(int focusId = kVolumeDown) : focusId_(focusId) {}

  void Enter() override;
  void Leave() override;
  void Draw(CQELGfxPage* page, float seconds) override;
  void Update() override;
  void OnEvent(const WidgetMessage& message) override;

 private:
  std::string Text(int index) const { return Frame().Text("Options", index); }
  // Text `base + value` into the label with `id`, when the value is one of `count` entries.
  void ShowChoice(int id, int base, int count, int value);
  void ShowVolume();
  void FillKeyList();
  // Starts waiting for a key (or, with `pad`, a pad input) for the control in `row`.
  void StartCapture(int row, bool pad);
  // The key to bind: the lowest key or mouse button held that is not being ignored; 0 for none.
  int CapturedKey();
  // Whether any pad's `button` (plat::PadButton) was pressed since the last look; takes the press.
  bool PadButtonPressed(int button);
  // Binds `code` (a key code, or a pad input code of the first pad) to the selected row, unless
  // it is Escape (0 for a pad), and ends the wait.
  void Capture(int code);
  void ArrowPair(int x, int y, int leftId, int rightId);
  // Switches to the language `step` places on in the text table's list (wrapping), at once: the
  // screen is built again in it.
  void StepLanguage(int step);
  // Shows every value of the screen anew (after the defaults were put back).
  void ShowAll();
  void ResetToDefaults();

  QuestionBox question_;
  int focusId_;
  enum class Waiting { kNo, kKey, kPad };
  Panel* panel_ = nullptr;
  ListView* list_ = nullptr;
  Waiting waiting_ = Waiting::kNo;
  // While waiting for a key chosen with the keyboard: the keys held at the first look (the
  // Return or Space that chose the row) count only once let go.
  bool firstLook_ = false;
  std::vector<int> ignored_;
  // While waiting for a pad input: every pad has been let go since the wait began.
  bool padsReleased_ = false;
};

constexpr int kKeyListColumn = 1;
constexpr int kPadListColumn = 2;
// The key column's width, and the room its text has (the list's cells keep some on either side).
constexpr int kControlColumnWidth = 100;
constexpr int kKeyColumnWidth = 280;
constexpr int kKeyColumnRoom = kKeyColumnWidth - 2 * ListView::kCellInset;

void OptionsScreen::ArrowPair(int x, int y, int leftId, int rightId) {
  GameFrame& f = Frame();
  const GameAssets& a = f.Assets();
  f.MakeImageButton(x, y, 100, 50, a.buttonLeft.normal, a.buttonLeft.hover, a.buttonLeft.down, "",
                    leftId, panel_);
  f.MakeImageButton(560, y, 100, 50, a.buttonRight.normal, a.buttonRight.hover, a.buttonRight.down,
                    "", rightId, panel_);
}

void OptionsScreen::Enter() {
  GameFrame& f = Frame();
  const GameAssets& a = f.Assets();
  waiting_ = Waiting::kNo;

  panel_ = new Panel(0, 0, 640, 480, "", kPanel);
  panel_->SetFont(f.MainFont());
  f.Gui().AddChild(panel_);

  f.MakeImageButton(510, 430, 100, 30, a.button.normal, a.button.hover, a.button.down,
                    Text(kBackCaption), kBack, panel_);
  f.MakeImageButton(390, 430, 100, 30, a.button.normal, a.button.hover, a.button.down,
                    Text(kDefaultsButton), kDefaults, panel_);
  f.MakeLabel(150, 25, 340, 30, Text(kHeading), 0, kHeadingStyle, panel_);

  f.MakeLabel(120, 90, 140, 20, Text(kVolumeLabel), 0, kLabelStyle, panel_);
  f.MakeLabel(420, 90, 80, 20, "", kVolumeValue, kLabelStyle, panel_);
  ArrowPair(340, 90, kVolumeDown, kVolumeUp);

  f.MakeLabel(120, 120, 140, 20, Text(kDifficultyLabel), 0, kLabelStyle, panel_);
  f.MakeLabel(400, 120, 120, 20, "", kDifficultyValue, kLabelStyle, panel_);
  ArrowPair(340, 120, kDifficultyDown, kDifficultyUp);

  f.MakeLabel(120, 150, 140, 20, Text(kLookLabel), 0, kLabelStyle, panel_);
  f.MakeLabel(370, 150, 180, 20, "", kLookValue, kLabelStyle, panel_);
  ArrowPair(340, 150, kLookLeft, kLookRight);

  f.MakeLabel(120, 180, 140, 20, Text(kIndicatorLabel), 0, kLabelStyle, panel_);
  f.MakeLabel(370, 180, 180, 20, Text(kIndicatorFirst), kIndicatorValue, kLabelStyle, panel_);
  ArrowPair(340, 180, kIndicatorArrows, kIndicatorArrows);

  f.MakeLabel(120, 210, 140, 20, Text(kLanguageLabel), 0, kLabelStyle, panel_);
  std::string language;
  for (const auto& [code, name] : f.Texts().Languages())
    if (code == f.Texts().Language()) language = name;
  f.MakeLabel(370, 210, 180, 20, language, kLanguageValue, kLabelStyle, panel_);
  ArrowPair(340, 210, kLanguageLeft, kLanguageRight);

  f.MakeLabel(150, 240, 340, 20, Text(kKeyListHeading), 0, kLabelStyle, panel_);
  list_ = new ListView(40, 270, 560, 110, kListStyle, kKeyList);
  list_->SetFont(f.MainFont());
  list_->AddColumn(Text(kControlColumn), kControlColumnWidth, 0);
  list_->AddColumn(Text(kKeyColumn), kKeyColumnWidth, 0);
  list_->AddColumn(Text(kPadColumn), -1, 0);
  panel_->AddChild(list_);
  ShowAll();
  list_->SelectRow(0);  // a row to start from for the keyboard and pads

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
      {kLanguageValue, kLanguageTip},
      {kLanguageLeft, kLanguageArrowsTip},
      {kLanguageRight, kLanguageArrowsTip},
      {kDefaults, kDefaultsTip},
  };
  // Inside the panel, so that closing the panel takes them along.
  for (const auto& [id, text] : tips) f.MakeToolTip(id, Text(text), panel_);
  // The keyboard and pads start on the first arrow, or where the screen was before it was built
  // again.
  if (Control* first = panel_->FindById(focusId_)) first->FocusPath();
}

void OptionsScreen::Leave() {
  GameFrame& f = Frame();
  if (waiting_ != Waiting::kNo) f.Gui().SetInputEnabled(true);
  question_.Close();
  f.Gui().CloseById(kPanel);
  panel_ = nullptr;
  list_ = nullptr;
  // What was set here is kept from now on, whatever ends the program later.
  f.SaveSettings();
}

void OptionsScreen::Draw(CQELGfxPage* page, float) {
  if (CQELImage* back = Frame().Assets().menuBackground) back->PutImage(page, 0, 0, 0);
}

void OptionsScreen::ShowChoice(int id, int base, int count, int value) {
  if (value < 0 || value >= count) return;  // keeps the text it has
  if (Control* label = panel_->FindById(id)) label->SetText(Text(base + value));
}

void OptionsScreen::ShowVolume() {
  char text[32];
  std::snprintf(text, sizeof text, "%d%%", Frame().Prefs().Volume());
  if (Control* label = panel_->FindById(kVolumeValue)) label->SetText(text);
}

void OptionsScreen::ShowAll() {
  const GameSettings& settings = Frame().Prefs();
  ShowVolume();
  ShowChoice(kDifficultyValue, kDifficultyNames, 3, settings.Difficulty());
  ShowChoice(kLookValue, kLookNames, 2, settings.Look());
  ShowChoice(kIndicatorValue, kIndicatorNames, 2, settings.ShowIndicator());
  FillKeyList();
}

void OptionsScreen::ResetToDefaults() {
  GameSettings& settings = Frame().Prefs();
  settings.SetDefaults();
  // The defaults leave these two unset (read as 0); a reset must undo a change to them too.
  settings.SetDifficulty(0);
  settings.SetShowIndicator(0);
  settings.Apply();
  ShowAll();
}

void OptionsScreen::FillKeyList() {
  GameFrame& f = Frame();
  const GameSettings& settings = f.Prefs();
  if (list_->GetRowCount() == 0) {
    for (int i = 0; i < kControlCount; ++i) list_->AddRow("", 0);
  }
  for (int i = 0; i < kControlCount; ++i) {
    list_->SetCellText(i, 0, Text(kControlNames + i));
    std::string key = f.Input().KeyName(settings.ControlKey(i));
    // A key that another control has too acts on both: say what the key also does (the first
    // such control's deed, "also walks left"), or only that it is shared where a long key name
    // leaves no room for that.
    for (int other = 0; other < kControlCount; ++other) {
      if (other != i && settings.ControlKey(other) != 0 &&
          settings.ControlKey(other) == settings.ControlKey(i)) {
        const std::string named = key + " (" + Text(kAlsoDoesTexts + other) + ")";
        CQELFont* font = f.MainFont();
        key = font && font->GetTextWidth(named.c_str()) > kKeyColumnRoom
                  ? key + " (" + Text(kSharedText) + ")"
                  : named;
        break;
      }
    }
    list_->SetCellText(i, kKeyListColumn, key);
    list_->SetCellText(i, kPadListColumn,
                       f.PadInputName(QELInput::PadInputOf(settings.ControlPad(i))));
  }
}

void OptionsScreen::StartCapture(int row, bool pad) {
  GameFrame& f = Frame();
  waiting_ = pad ? Waiting::kPad : Waiting::kKey;
  firstLook_ = f.LastMenuInput() == GameFrame::MenuInput::kKeyboard;
  ignored_.clear();
  padsReleased_ = false;
  list_->SetCellText(row, pad ? kPadListColumn : kKeyListColumn,
                     Text(pad ? kChooseButton : kChooseKey));
  f.Gui().SetInputEnabled(false);
}

int OptionsScreen::CapturedKey() {
  const QELInput& input = Frame().Input();
  if (firstLook_) {
    firstLook_ = false;
    for (int code = 1; code <= QELInput::kMouseMiddleButton; ++code) {
      if (input.IsDown(code)) ignored_.push_back(code);
    }
  }
  std::erase_if(ignored_, [&](int code) { return !input.IsDown(code); });
  for (int code = 1; code <= QELInput::kMouseMiddleButton; ++code) {
    // Mouse motion is never a binding; the left button is the one that chose the row.
    if (code >= QELInput::kMouseMoveLeft && code <= QELInput::kMouseLeftButton) continue;
    if (input.IsDown(code) && std::find(ignored_.begin(), ignored_.end(), code) == ignored_.end())
      return code;
  }
  return 0;
}

bool OptionsScreen::PadButtonPressed(int button) {
  QELInput& input = Frame().Input();
  bool pressed = false;
  for (int pad = 0; pad < plat::kMaxJoysticks; ++pad) {
    if (input.WasPressed(QELInput::PadCode(pad, QELInput::kPadFirstButton + button)))
      pressed = true;
  }
  return pressed;
}

void OptionsScreen::Capture(int code) {
  GameFrame& f = Frame();
  const int row = list_->GetSelectedRow();
  if (code != 0 && code != plat::DIK_ESCAPE && row >= 0 && row < kControlCount) {
    if (waiting_ == Waiting::kPad) {
      f.Prefs().SetControlPad(row, code);
    } else {
      f.Prefs().SetControlKey(row, code);
    }
  }
  waiting_ = Waiting::kNo;
  FillKeyList();
  f.Gui().SetInputEnabled(true);
}

void OptionsScreen::Update() {
  GameFrame& f = Frame();
  QELInput& input = f.Input();
  if (waiting_ == Waiting::kKey) {
    // A tap of Escape may come and go between two ticks: its press still cancels. The key
    // column takes no pad input, so a pad's B or Back cancels as well.
    const bool cancel = input.WasPressed(plat::DIK_ESCAPE) || PadButtonPressed(plat::kPadB) ||
                        PadButtonPressed(plat::kPadBack);
    const int code = cancel ? int{plat::DIK_ESCAPE} : CapturedKey();
    if (code == 0) return;
    Capture(code);
    return;  // an Escape that cancelled the choice does not leave the screen too
  }
  if (waiting_ == Waiting::kPad) {
    if (input.WasPressed(plat::DIK_ESCAPE)) {
      Capture(0);
      return;
    }
    const int padInput = input.FirstPadInputDown();
    if (!padsReleased_) {
      padsReleased_ = padInput < 0;
      return;
    }
    if (padInput < 0) return;
    // A pad's Back cancels (the pad's Escape); it is never bound to a control.
    if (padInput == QELInput::kPadFirstButton + plat::kPadBack) {
      PadButtonPressed(plat::kPadBack);
      Capture(0);
      return;
    }
    Capture(QELInput::PadCode(0, padInput));
    // The press that was bound is not also a press in the menus.
    for (int pad = 0; pad < plat::kMaxJoysticks; ++pad)
      input.WasPressed(QELInput::PadCode(pad, padInput));
    return;
  }
  if (!input.IsAction(GameSettings::kBack)) return;
  if (question_.IsOpen()) question_.Close();
  else f.ReplaceScreen(MakeTitleScreen());
}

void OptionsScreen::OnEvent(const WidgetMessage& message) {
  GameFrame& f = Frame();
  GameSettings& settings = f.Prefs();
  if (message.code == LN_DOUBLE_CLICK && message.senderId == kKeyList && !question_.IsOpen()) {
    // The column: the one clicked, the key column for the keyboard, the pad column for a pad.
    bool pad = f.LastMenuInput() == GameFrame::MenuInput::kPad;
    if (f.LastMenuInput() == GameFrame::MenuInput::kMouse) {
      GuiPoint at{f.Input().MouseX(), f.Input().MouseY()};
      f.Gui().ScreenToClient(at, list_);
      const std::optional<GuiRect> cell = list_->GetCellRect(message.p1, kPadListColumn);
      pad = cell && at.x >= cell->x;
    }
    StartCapture(message.p1, pad);
    return;
  }
  if (message.code != BN_CLICKED) return;
  if (question_.IsOpen()) {
    if (message.senderId == kResetAnswer) ResetToDefaults();
    if (message.senderId == kResetAnswer || message.senderId == kCancelAnswer) question_.Close();
    return;
  }
  switch (message.senderId) {
    case kDefaults:
      question_.Open(Text(kDefaultsCaption), Text(kDefaultsQuestion),
                     {{kResetAnswer, Text(kResetText)}, {kCancelAnswer, Text(kCancelText)}},
                     kCancelAnswer);
      break;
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
    case kLanguageLeft: StepLanguage(-1); break;
    case kLanguageRight: StepLanguage(1); break;
    default: break;
  }
}

void OptionsScreen::StepLanguage(int step) {
  GameFrame& f = Frame();
  const auto languages = f.Texts().Languages();
  if (languages.empty()) return;
  const int count = int(languages.size());
  int at = 0;
  for (int i = 0; i < count; ++i)
    if (languages[size_t(i)].first == f.Texts().Language()) at = i;
  f.Prefs().SetLanguage(languages[size_t((at + step + count) % count)].first);
  f.ApplyLanguage();
  // Built again in the new language, with the focus still on the arrow that changed it.
  f.ReplaceScreen(std::make_unique<OptionsScreen>(step < 0 ? kLanguageLeft : kLanguageRight));
}

}  // namespace

std::unique_ptr<Screen> MakeOptionsScreen() { return std::make_unique<OptionsScreen>(); }
