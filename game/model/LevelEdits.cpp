// The editor's history and the playability check of game/model/LevelEdits.h.
#include "game/model/LevelEdits.h"

// Every cell is counted before anything is decided, so the order of the returns sets which problem
// wins: a board with two starts and no faucet reports kNoFaucet, not kSeveralStarts.
LevelProblem FindLevelProblem(const LevelData& level) {
  int starts = 0, faucets = 0;
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      const uint32_t word = level.Get(c, r);
      if (word & PlayerStart) ++starts;
      if (word & Faucet) ++faucets;
    }
  }
  if (starts == 0) return LevelProblem::kNoStart;
  if (faucets == 0) return LevelProblem::kNoFaucet;
  if (starts > 1) return LevelProblem::kSeveralStarts;
  return LevelProblem::kNone;
}

LevelEdits::State LevelEdits::Take(const LevelData& level, int32_t fillLimit) {
  State state;
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      // Cells are stored column by column at c * kRows + r, so column 1, row 0 sits at index
      // kRows; Put reads them back with the same mapping.
      state.cells[size_t(c * LevelData::kRows + r)] = level.Get(c, r);
    }
  }
  state.fillLimit = fillLimit;
  return state;
}

int32_t LevelEdits::Put(const State& state, LevelData& level) {
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      level.Set(c, r, state.cells[size_t(c * LevelData::kRows + r)]);
    }
  }
  return state.fillLimit;
}

void LevelEdits::Clear() {
  undo_.clear();
  redo_.clear();
  lastWasFillLimit_ = false;
}

void LevelEdits::Record(const State& before, Kind kind) {
  const bool fillLimit = kind == Kind::kFillLimit;
  // A new edit drops the redo history, so Redo never brings back a state from before this edit.
  redo_.clear();
  // A run of fill-limit steps keeps only the state before its first step.
  if (!(fillLimit && lastWasFillLimit_ && !undo_.empty())) {
    undo_.push_back(before);
    // Past kDepth states the oldest one is dropped.
    if (undo_.size() > kDepth) undo_.pop_front();
  }
  lastWasFillLimit_ = fillLimit;
}

bool LevelEdits::Undo(const State& now, State& out) {
  // Stepping through the history ends a fill-limit run, so the next slider move records its own
  // undo step.
  lastWasFillLimit_ = false;
  if (undo_.empty()) return false;
  out = undo_.back();
  undo_.pop_back();
  redo_.push_back(now);
  return true;
}

bool LevelEdits::Redo(const State& now, State& out) {
  lastWasFillLimit_ = false;
  if (redo_.empty()) return false;
  out = redo_.back();
  redo_.pop_back();
  undo_.push_back(now);
  return true;
}
