// PlayScreen's "Show me how": the count of lost attempts that offers it (and the records of a won
// one), the demonstration's tick
// (the level's plan turned into the round's actions by PlanPlayer), its end, which gives back the
// score, lives and reached level as they were and starts the level afresh, and its texts.
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "engine/input/QELInput.h"
#include "game/app/GameFrame.h"
#include "game/model/TextTable.h"
#include "game/screens/PlayScreen.h"
#include "game/screens/Screens.h"
#include "platform/dik.h"
#include "platform/input.h"

namespace {

// Ticks a demonstration stands decided (its end picture shown) before the level starts afresh.
constexpr int kDemoEndTicks = 60;
// Entries of the text list "Play".
constexpr int kDemoLabelText = 6;  // "Demonstration - %s or %s ends it"
constexpr int kDemoOfferText = 7;  // "Press %s or %s to be shown how"
constexpr int kDemoLabelY = 452;

void TextCentred(CQELGfxPage* page, int y, const std::string& text) {
  CQELFont* font = GameFrame::Get().MainFont();
  if (font)
    font->DrawText(page, (GameState::kWidth - font->GetTextWidth(text.c_str())) / 2, y,
                   text.c_str(), PUT_AUTO);
}

}  // namespace

void PlayScreen::NoteAttemptEnd(bool wasDecided) {
  // Test play and a shared level are nobody's record and have no shipped plan to show.
  if (wasDecided || testPlay_ || shared_) return;
  GameFrame& f = GameFrame::Get();
  const int level = f.Prefs().Level();
  if (round_.IsFinished()) {
    lossesInRow_ = 0;
    // A level the player changed is not the level the records are kept for.
    const int32_t score = f.Variables().GetInt(GameState::kScore) - attemptScore_;
    if (!f.Paths().HasOwnCopy(level) && f.Records().NoteWin(level, score, round_.WallsBuilt()))
      f.SaveRecords();
  } else if (round_.IsLost()) {
    if (lossLevel_ != level) {
      lossesInRow_ = 0;
      std::vector<PlanStep> plan;
      lossLevelHasPlan_ = f.DemonstrationPlan(level, plan);
    }
    lossLevel_ = level;
    ++lossesInRow_;
  }
}

bool PlayScreen::CanShowHow() const {
  return !testPlay_ && !demo_ && lossesInRow_ >= 1 && lossLevelHasPlan_ &&
         lossLevel_ == GameFrame::Get().Prefs().Level();
}

bool PlayScreen::OffersShowHowBesideTryAgain() const {
  return round_.IsTryAgain() && lossesInRow_ >= 2 && CanShowHow();
}

void PlayScreen::PushPause() {
  GameFrame& f = GameFrame::Get();
  if (CanShowHow()) f.PushScreen(MakePauseScreen([this] { StartDemonstration(); }));
  else f.PushScreen(MakePauseScreen());
}

void PlayScreen::StartDemonstration() {
  GameFrame& f = GameFrame::Get();
  std::vector<PlanStep> plan;
  if (!f.DemonstrationPlan(f.Prefs().Level(), plan)) return;
  // What the demonstration may touch is kept and given back when it ends.
  demoScore_ = KeptVariable(f.Variables(), GameState::kScore);
  demoLives_ = KeptVariable(f.Variables(), PlayRound::kLives);
  demoReached_ = f.Prefs().HighestReachedLevel();
  f.Sound().StopAll();
  round_.ClearEnd();
  f.LoadCurrentLevel();
  round_.StartAttempt();
  smileyRunning_ = false;
  smileyFrame_ = 0;
  introPhase_ = kIntroPlaying;
  demo_ = std::make_unique<PlanPlayer>(std::move(plan));
  demoDecidedTicks_ = 0;
}

void PlayScreen::TickDemonstration(const PlayKeys& keys) {
  GameFrame& f = GameFrame::Get();
  if (keys.escape || keys.back) {
    EndDemonstration();
    BeginLevel();
    return;
  }
  if (round_.IsDecided()) {
    if (++demoDecidedTicks_ >= kDemoEndTicks) {
      EndDemonstration();
      BeginLevel();
    }
    return;
  }
  uint8_t actions = 0;
  // A plan played out (or one that went wrong) holds no keys while the water settles.
  if (!demo_->Next(f.State(), round_, actions)) actions = 0;
  round_.Tick(actions);
}

void PlayScreen::EndDemonstration() {
  GameFrame& f = GameFrame::Get();
  demo_.reset();
  GiveBackVariable(f.Variables(), GameState::kScore, demoScore_);
  GiveBackVariable(f.Variables(), PlayRound::kLives, demoLives_);
  if (f.Prefs().HighestReachedLevel() != demoReached_)
    f.Prefs().SetHighestReachedLevel(demoReached_);
  f.Sound().StopAll();
  round_.ClearEnd();
}

void PlayScreen::DrawDemonstrationTexts(CQELGfxPage* page, const CQELImage* endPicture) {
  GameFrame& f = GameFrame::Get();
  const auto names = [&f] {
    return std::vector<std::string>{f.Input().KeyName(plat::DIK_ESCAPE),
                                    f.PadInputName(QELInput::kPadFirstButton + plat::kPadB)};
  };
  if (demo_) {
    TextCentred(page, kDemoLabelY, TextTable::FillIn(f.Text("Play", kDemoLabelText), names()));
    return;
  }
  if (!endPicture || !OffersShowHowBesideTryAgain()) return;
  // Under "Press ... to continue", which stands 8 pixels below the picture.
  const std::vector<std::string> offer = {f.Input().KeyName(plat::DIK_H),
                                          f.PadInputName(QELInput::kPadFirstButton + plat::kPadY)};
  TextCentred(page, (GameState::kHeight + endPicture->GetHeight()) / 2 + 30,
              TextTable::FillIn(f.Text("Play", kDemoOfferText), offer));
}
