// LevelCodeScreen: the code box, OK and back, and the look-up of a code's level.
#include "game/screens/LevelCodeScreen.h"

#include <memory>

#include "engine/files/StringList.h"
#include "engine/graphics/Image.h"
#include "engine/gui/Button.h"
#include "engine/gui/EditField.h"
#include "engine/gui/Label.h"
#include "engine/input/QELInput.h"
#include "game/app/GameFrame.h"
#include "game/screens/LevelPickList.h"
#include "game/screens/Screens.h"
#include "game/model/ShareCode.h"
#include "game/model/TextTable.h"

namespace {

enum : int { kCodeBox = 1, kOk = 2, kBack = 3, kExplanation = 4, kAnswer = 5, kLevelList = 6 };

// Entries of "Codes" after the hundred codes.
enum : int {
  kOkCaption = 100,
  kOkTip = 101,
  kBackCaption = 102,
  kBackTip = 103,
  kCodeBoxTip = 104,
  kExplanationText = 105,
  kUnknownCodeText = 106,
};

}  // namespace

// Entry 0 is skipped by starting at 1, and the loop also stops once `level` reaches the list's
// count, so a list shorter than kLastLevel + 1 entries simply finds no level for the codes it
// lacks. For example, if "ABCD" is entry 7 and nothing before it matches, the result is 7.
int LevelCodeScreen::LookUp(const StringList& codes, const std::string& text) {
  // Level 0 has a code but is never played: its code is refused like one of no level.
  for (int level = 1; level <= LevelData::kLastLevel; ++level) {
    if (uint64_t(level) >= codes.Count()) break;
    if (codes.Get(level) == text) return level;
  }
  return 0;
}

// Before Enter has set codes_ there is no list to search, so every text gives 0.
int LevelCodeScreen::LookUp(const std::string& text) const {
  return codes_ ? LookUp(*codes_, text) : 0;
}

void LevelCodeScreen::Enter() {
  GameFrame& f = GameFrame::Get();
  f.ShowMouseCursor(true);
  codes_ = &f.Texts().Section("Codes");
  const GuiImageSet& b = f.Assets().button;
  f.MakeImageButton(390, 430, 100, 30, b.normal, b.hover, b.down, codes_->Get(kOkCaption), kOk);
  f.MakeImageButton(510, 430, 100, 30, b.normal, b.hover, b.down, codes_->Get(kBackCaption), kBack);
  codeBox_ = new EditField(290, 240, 100, 20, kCodeBox, ES_UPPER | ES_ENTER);
  // The limit comes from ShareCode, so a share code can be typed whole, not only a level's code.
  codeBox_->SetMaxLength(int(ShareCode::kMaxLength));
  codeBox_->SetFont(f.MainFont());
  f.Gui().AddChild(codeBox_);
  codeBox_->FocusSelf();
  // The code of the highest level reached, or of level 1 for a new player: Enter starts there.
  const int highest = f.Prefs().HighestReachedLevel();
  // A stored value outside 1 to kLastLevel (above the last level as well as 0) falls back to entry
  // 1.
  codeBox_->SetText(codes_->Get(highest >= 1 && highest <= LevelData::kLastLevel ? highest : 1));
  codeBox_->SetSelection(-1, -1);
  f.MakeLabel(50, 200, 540, 30, codes_->Get(kExplanationText), kExplanation, AL_HCENTER);
  answer_ = f.MakeLabel(50, 270, 540, 30, "", kAnswer, AL_HCENTER);
  f.MakeToolTip(kOk, codes_->Get(kOkTip));
  f.MakeToolTip(kBack, codes_->Get(kBackTip));
  f.MakeToolTip(kCodeBox, codes_->Get(kCodeBoxTip));
  // The list is added with the id kLevelList, and Leave closes it by that id along with the other
  // controls.
  MakeLevelPickList(kLevelList);
}

void LevelCodeScreen::Leave() {
  GuiRoot& gui = GameFrame::Get().Gui();
  // The tool tips close with their controls.
  for (int id : {kOk, kBack, kCodeBox, kExplanation, kAnswer, kLevelList}) gui.CloseById(id);
  // Update and StartGame test these pointers, so clearing them keeps both from touching closed
  // controls.
  codeBox_ = nullptr;
  answer_ = nullptr;
}

void LevelCodeScreen::Draw(CQELGfxPage* page, float) {
  if (CQELImage* back = GameFrame::Get().Assets().menuBackground) back->PutImage(page, 0, 0, 0);
}

void LevelCodeScreen::OnEvent(const WidgetMessage& m) {
  // ChosenLevel gives 0 for every message that is not a double click on the list, so all other
  // messages fall through to the button checks.
  if (const int picked = ChosenLevel(m, kLevelList)) {
    GameFrame::Get().ReplaceScreen(MakePlayScreen(picked));
  } else if ((m.code == BN_CLICKED && m.senderId == kOk) ||
             (m.code == EN_ENTER && m.senderId == kCodeBox)) {
    StartGame();
  } else if (m.code == BN_CLICKED && m.senderId == kBack) {
    GameFrame::Get().ReplaceScreen(MakeTitleScreen());
  }
}

void LevelCodeScreen::Update() {
  GameFrame& f = GameFrame::Get();
  if (f.Input().IsAction(GameSettings::kBack)) f.ReplaceScreen(MakeTitleScreen());
  else if (codeBox_) shared_.Watch(codeBox_->GetText());
}

void LevelCodeScreen::StartGame() {
  // A share code is tried first: Submit returning true means it has dealt with the text, either by
  // refusing it (the reason is shown) or by acting on it. Only a false return goes on to the level
  // look-up.
  if (std::string refusal; codeBox_ && shared_.Submit(codeBox_->GetText(), refusal)) {
    if (!refusal.empty() && answer_) answer_->SetText(refusal);  // else this screen is gone
    return;
  }
  // Without the box the empty text matches no entry, so the result is the unknown-code answer.
  const int level = LookUp(codeBox_ ? codeBox_->GetText() : std::string());
  if (level == 0) {
    if (answer_) answer_->SetText(codes_->Get(kUnknownCodeText));
    // The focus goes back to the box so that the code can be typed again at once.
    if (codeBox_) codeBox_->FocusSelf();
    return;
  }
  GameFrame::Get().ReplaceScreen(MakePlayScreen(level));
}

std::unique_ptr<Screen> MakeLevelCodeScreen() { return std::make_unique<LevelCodeScreen>(); }
