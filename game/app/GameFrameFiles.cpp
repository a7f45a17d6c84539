// GameFrame's side of the player's files (PlayerFiles owns them): settings, highscores and records
// loaded and saved, the current level's load, save and revert, the message over the screen when a
// save failed, and the plans of the shipped levels from the archive.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/Stream.h"
#include "engine/files/WADFileSystem.h"
#include "engine/graphics/Font.h"
#include "game/app/GameFrame.h"
#include "game/model/LevelPlan.h"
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
// More than any plan needs: a larger member is not read.
constexpr uint32_t kMostPlanBytes = 1 << 16;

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

bool GameFrame::SaveRecords() {
  const bool saved = files_.SaveRecords();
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

bool GameFrame::DemonstrationPlan(int level, std::vector<PlanStep>& plan) {
  plan.clear();
  // A level the player changed or made has no shipped plan that fits it. Its maker's winning
  // test play, kept with the level, is the demonstration to give here once levels carry one.
  if (Paths().HasOwnCopy(level)) return false;
  const std::string name = "plans\\level" + std::to_string(level) + ".plan";
  // The stream runs on to the archive's end: the member's size is in the archive's directory.
  uint32_t size = 0;
  bool found = false;
  for (size_t i = 0; i < Archive().ArchiveCount() && !found; ++i) {
    const CWADArchive& archive = Archive().Archive(i);
    const int32_t index = archive.Find(name.c_str());
    if (index < 0) continue;
    size = archive.Entries()[size_t(index)].second;
    found = true;
  }
  FileStream stream = Archive().OpenFile(name.c_str());
  if (!found || !stream.IsOpen() || size > kMostPlanBytes) return false;
  std::string text(size, '\0');
  if (!text.empty() && stream.Read(text.data(), uint32_t(text.size())) != text.size()) return false;
  std::string error;
  if (ParsePlan(text, plan, error) && !plan.empty()) return true;
  LogLine("%s: %s", name.c_str(), error.c_str());
  plan.clear();
  return false;
}
