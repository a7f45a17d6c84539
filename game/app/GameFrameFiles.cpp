// GameFrame's side of the player's files: the current level's load, save and revert through
// PlayerFiles, and the message over the screen when a save failed.
#include <string>

#include "engine/graphics/Font.h"
#include "game/app/GameFrame.h"

namespace {

// How long the message about a failed save stays over its screen, and where.
constexpr float kNoticeSeconds = 6.0f;
constexpr int kNoticeTop = 452;

}  // namespace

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
