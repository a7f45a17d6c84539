// PlayRound: the tick of the rules, the attempt's start and end, lives and the clock pause.
#include "game/model/PlayRound.h"

#include "engine/frame/VariableStore.h"

int PlayRound::TickMilliseconds(int difficulty) {
  switch (difficulty) {
    case 0: return 50;
    case 1: return 40;
    case 2: return 30;
    default: return 0;
  }
}

void PlayRound::Walk(GameState& state, int& x, int& y, uint8_t actions) {
  for (const Way& w : kWays) {
    if ((actions & w.action) && state.CanMove(x, y, w.dx, w.dy)) x += w.dx, y += w.dy;
  }
}

PlayRound::PlayRound(GameState& state, bool spendsLives)
    : state_(state), spendsLives_(spendsLives) {}

PlayRound::~PlayRound() { Detach(); }

void PlayRound::Detach() {
  if (state_.Play() == this) state_.SetPlay(nullptr);
}

void PlayRound::StartGame() {
  state_.SetPlay(this);
  if (VariableStore* v = state_.Variables()) {
    v->SetInt(GameState::kScore, 0);
    v->SetInt(kLives, kStartLives);
  }
  facing_ = 0;
  x_ = y_ = steps_ = 0;
  dryTotal_ = 0;
  wallArmed_ = true;
  caught_ = false;
  ClearEnd();
}

void PlayRound::StartAttempt() {
  ClearEnd();
  skip_ = false;
  state_.StartLevel();
}

void PlayRound::ResetForLevel() {
  dryTotal_ = 0;
  caught_ = false;
  wallArmed_ = true;
  steps_ = ticks_ = walls_ = flowSteps_ = 0;
}

void PlayRound::SetPlayerPosition(int x, int y) {
  x_ = x;
  y_ = y;
}

void PlayRound::SetFinished() {
  finished_ = true;
  if (onWon) onWon();
}

void PlayRound::LoseLife() {
  state_.StopSound("Water");
  state_.StopSound("Clock");
  state_.frozen = true;
  state_.clockActive = true;
  facing_ = 0;
  VariableStore* v = state_.Variables();
  if (!spendsLives_ || v == nullptr) {
    tryAgain_ = true;
    return;
  }
  v->AddInt(kLives, -1);
  if (v->GetInt(kLives) < 1) gameOver_ = true;
  else tryAgain_ = true;
}

int PlayRound::Lives() const {
  const VariableStore* v = state_.Variables();
  return v != nullptr ? v->GetInt(kLives) : kStartLives;
}

void PlayRound::Tick(uint8_t actions) {
  ++ticks_;
  if (!caught_ && !tryAgain_ &&
      (state_.waterPhase == GameState::Idle || state_.waterPhase == GameState::Flowing)) {
    Move(actions);
    if (state_.waterPhase == GameState::Flowing) TestWaterTouch();
  }
  TestTrees();
  if (state_.started && state_.waterPhase == GameState::Idle) {
    state_.StartWater();
    for (int i = 0; i < headStart_; ++i) state_.FloodStep(1);
  }
  if (!state_.clockActive && !state_.FrontEmpty()) {
    if (state_.waterPhase == GameState::Flowing && !state_.frozen) ++flowSteps_;
    state_.FloodStep(state_.waterPhase >= GameState::DryFill ? 3 : 1);
  }
}

// Several held directions act in the same tick, one after the other: a diagonal step, or two
// walls. A held build action builds once; it is armed again when it or every direction is let go.
void PlayRound::Move(uint8_t actions) {
  const bool build = (actions & kBuild) != 0;
  bool built = false, anyHeld = false;
  for (const Way& w : kWays) {
    if (!(actions & w.action)) continue;
    anyHeld = true;
    if (!build || skip_) {
      if (state_.CanMove(x_, y_, w.dx, w.dy)) {
        x_ += w.dx;
        y_ += w.dy;
        ++steps_;
      }
    } else if (wallArmed_) {
      if (state_.BuildWall(x_ + w.wallDx, y_ + w.wallDy, w.wall)) ++walls_;
      built = true;
    }
    facing_ = w.facing;
    state_.started = true;
  }
  if (!build) {
    wallArmed_ = true;
    skip_ = false;
  } else if (!anyHeld) {
    wallArmed_ = true;
  } else {
    wallArmed_ = !built;
  }
}

// The outline of the 16 x 16 square in the middle of the player's box.
void PlayRound::TestWaterTouch() {
  for (int i = 8; i <= 23; ++i) {
    if (state_.MaskAt(x_ + i, y_ + 8) || state_.MaskAt(x_ + i, y_ + 23) ||
        state_.MaskAt(x_ + 8, y_ + i) || state_.MaskAt(x_ + 23, y_ + i)) {
      caught_ = true;
      LoseLife();
      return;
    }
  }
}

// A tree the water reaches while it flows drowns (the first one costs a life); one it reaches in
// the dry fill is saved.
void PlayRound::TestTrees() {
  LevelData& level = state_.Level();
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      const uint32_t cell = level.Get(c, r);
      if ((cell & SavedTree) == SavedTree || !(cell & Tree) ||
          !state_.MaskAt(32 * c + 16, 32 * r + 16))
        continue;
      if (state_.waterPhase == GameState::Flowing) {
        level.Set(c, r, (cell & ~uint32_t(Tree)) | DeadTree);
        if (!caught_) {
          caught_ = true;
          LoseLife();
        }
      } else {
        level.Set(c, r, cell | SavedTree);
      }
    }
  }
}

void PlayRound::RunClockPause(int milliseconds) {
  if (!state_.clockActive) return;
  state_.clockTime -= milliseconds;
  if (state_.clockTime >= 1) return;
  EndClockPause();
}

void PlayRound::EndClockPause() {
  state_.StopSound("Clock");
  state_.clockActive = false;
  // A lost attempt also raises the pause (to hold the water); its end must not start the water's
  // sound again over a frozen board.
  if (state_.frozen) return;
  state_.LoopSound(state_.waterPhase >= GameState::DryFill ? "Bonus" : "Water");
}
