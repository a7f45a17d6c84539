// LevelEdits: what the level editor remembers about the level it edits: the state last loaded or
// saved (to tell whether something changed), an undo and a redo history of whole states (cells
// and fill limit; at most kDepth steps back), and the check of whether a level can be played.
// Relies on LevelData only; the editor screen owns one.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "game/model/LevelData.h"

// Why a level cannot be played, in the order the check looks.
enum class LevelProblem { kNone, kNoStart, kNoFaucet, kSeveralStarts };

// The first problem of the level: no start cell, no faucet, or more than one start.
LevelProblem FindLevelProblem(const LevelData& level);

class LevelEdits {
 public:
  static constexpr size_t kDepth = 100;

  // What an edit changed; steps of the same kind that follow each other without anything else
  // between them (the fill-limit slider moved step by step) are undone as one.
  enum class Kind { kCells, kFillLimit };

  struct State {
    std::array<uint32_t, LevelData::kCells> cells{};
    int32_t fillLimit = 0;
    bool operator==(const State& other) const = default;
  };
  static State Take(const LevelData& level, int32_t fillLimit);
  // Puts the cells of `state` into `level` and returns its fill limit.
  static int32_t Put(const State& state, LevelData& level);

  // A level was loaded or saved as `state`: it is the state without changes. Loading also
  // forgets the history (Clear); saving keeps it.
  void MarkSaved(const State& state) { saved_ = state; }
  void Clear();
  // Whether `now` differs from the state last loaded or saved.
  bool Changed(const State& now) const { return now != saved_; }

  // Remembers `before`, the state right before an edit of `kind`; the redo history is dropped.
  void Record(const State& before, Kind kind);
  // Steps back (Undo) or forward (Redo) from `now`: the state to show, or false with nothing to
  // step to.
  bool Undo(const State& now, State& out);
  bool Redo(const State& now, State& out);
  size_t UndoSteps() const { return undo_.size(); }
  size_t RedoSteps() const { return redo_.size(); }

 private:
  State saved_{};
  std::deque<State> undo_;
  std::vector<State> redo_;
  bool lastWasFillLimit_ = false;
};
