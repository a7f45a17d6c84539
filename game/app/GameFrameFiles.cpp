// GameFrame's side of the player's files (PlayerFiles owns them): settings and highscores loaded
// and saved, the current level's load, save and revert, and the message over the screen when a
// save failed.
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "game/app/GameFrame.h"
#include "game/model/TextTable.h"

namespace {

// The names of the default highscore table, in the chosen language.
std::vector<std::string> DefaultScoreNames(TextTable& texts) {
  const StringList& names = texts.Section("Scores");
  std::vector<std::string> defaults;
  for (uint64_t i = 0; i < names.Count(); ++i) defaults.push_back(names.Get(i));
  return defaults;
}

// How long the message about a failed save stays over its screen, and where.
constexpr float kNoticeSeconds = 6.0f;
constexpr int kNoticeTop = 452;

}  // namespace

void GameFrame::LoadSettings() {
  files_.LoadSettings();
  ApplyLanguage();
}

void GameFrame::LoadHighscores() { files_.LoadHighscores(DefaultScoreNames(Texts())); }

bool GameFrame::SaveSettings() {
  const bool saved = files_.SaveSettings();
  ShowSaveFailure();
  return saved;
}

bool GameFrame::SaveHighscores() {
  const bool saved = files_.SaveHighscores();
  ShowSaveFailure();
  return saved;
}

void GameFrame::SetDefaultHighscores() {
  FillDefaultScores(highscores_, DefaultScoreNames(Texts()));
}

bool GameFrame::LoadCurrentLevel() { return files_.LoadLevel(settings_.Level(), State().Level()); }

bool GameFrame::SaveCurrentLevel() { return files_.SaveLevel(settings_.Level(), State().Level()); }

bool GameFrame::RevertCurrentLevel() {
  return files_.RevertLevel(settings_.Level()) && LoadCurrentLevel();
}

void GameFrame::ShowSaveFailure() {
  std::string failure = files_.TakeSaveFailure();
  if (failure.empty()) return;
  notice_ = std::move(failure);
  // Bound to the screen it is first drawn over: a save when a screen is taken off failed for
  // what the player did there, and the screen that comes next shows it.
  noticeScreen_ = nullptr;
  noticeSeconds_ = kNoticeSeconds;
}

void GameFrame::DrawSaveNotice(CQELGfxPage* page, float seconds) {
  if (notice_.empty()) return;
  if (!noticeScreen_) noticeScreen_ = TopScreen();
  noticeSeconds_ -= seconds;
  // Shown on the screen where the save failed, not carried to the next one.
  if (noticeSeconds_ <= 0.0f || TopScreen() != noticeScreen_) {
    notice_.clear();
    return;
  }
  if (!page || !mainFont_) return;
  const int x = (kWidth - mainFont_->GetTextWidth(notice_.c_str())) / 2;
  mainFont_->DrawText(page, x > 0 ? x : 0, kNoticeTop, notice_.c_str(), PUT_AUTO);
}
