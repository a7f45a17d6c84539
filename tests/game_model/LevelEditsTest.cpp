// The editor's memory of a level: changed or not against the last save, undo and redo of cells
// and fill limit (a slider run undone as one step, the history cut at its depth), and the check
// that finds levels that cannot be played.
#include <gtest/gtest.h>

#include "game/model/LevelEdits.h"

namespace {

// A reset board with one cell overwritten, taken as an edit state together with a fill limit.
LevelEdits::State StateWith(int c, int r, uint32_t word, int32_t fillLimit = 50) {
  LevelData level;
  level.Reset();
  level.Set(c, r, word);
  return LevelEdits::Take(level, fillLimit);
}

TEST(LevelEditsTest, ChangedComparesWithTheLastSaveSoUndoingBackIsUnchanged) {
  LevelEdits edits;
  const LevelEdits::State loaded = StateWith(3, 3, 0);
  // The saved state is the baseline: Changed compares the given state with it, not with the
  // history.
  edits.MarkSaved(loaded);
  EXPECT_FALSE(edits.Changed(loaded));
  const LevelEdits::State walled = StateWith(3, 3, WallTop);
  // Record takes the state before the edit; walled is the state after it.
  edits.Record(loaded, LevelEdits::Kind::kCells);
  EXPECT_TRUE(edits.Changed(walled));
  EXPECT_TRUE(edits.Changed(StateWith(3, 3, 0, 51))) << "the fill limit counts";

  LevelEdits::State shown;
  // Undo gets the current state so that state can be redone, and writes the previous state into
  // shown.
  ASSERT_TRUE(edits.Undo(walled, shown));
  EXPECT_EQ(shown, loaded);
  EXPECT_FALSE(edits.Changed(shown));
  ASSERT_TRUE(edits.Redo(shown, shown));
  EXPECT_EQ(shown, walled);
  EXPECT_FALSE(edits.Redo(shown, shown)) << "nothing left to redo";

  edits.MarkSaved(walled);
  EXPECT_FALSE(edits.Changed(walled));
  EXPECT_EQ(edits.UndoSteps(), 1u) << "saving keeps the history";
  // Clear drops the history, so there is nothing left to undo.
  edits.Clear();
  EXPECT_FALSE(edits.Undo(walled, shown));
}

TEST(LevelEditsTest, SliderRunsAreOneStepAndANewEditDropsTheRedo) {
  LevelEdits edits;
  const LevelEdits::State a = StateWith(0, 0, 0, 50);
  // Consecutive kFillLimit records merge into one step. A kCells record ends the run, and the next
  // kFillLimit starts a new one, so there are 3 steps: the run from 50 to 52, the wall, and the
  // new run.
  edits.Record(a, LevelEdits::Kind::kFillLimit);                       // 50 -> 51
  edits.Record(StateWith(0, 0, 0, 51), LevelEdits::Kind::kFillLimit);  // 51 -> 52
  const LevelEdits::State b = StateWith(0, 0, 0, 52);
  edits.Record(b, LevelEdits::Kind::kCells);                                 // a wall
  edits.Record(StateWith(0, 0, WallTop, 52), LevelEdits::Kind::kFillLimit);  // a new run
  EXPECT_EQ(edits.UndoSteps(), 3u);

  LevelEdits::State shown;
  // The first undo goes from fill limit 60 back to the start of the new run (WallTop, 52); the
  // second gives b.
  ASSERT_TRUE(edits.Undo(StateWith(0, 0, WallTop, 60), shown));
  ASSERT_TRUE(edits.Undo(shown, shown));
  EXPECT_EQ(shown, b);
  ASSERT_TRUE(edits.Undo(shown, shown));
  EXPECT_EQ(shown, a) << "both slider steps went back at once";
  EXPECT_EQ(edits.RedoSteps(), 3u);
  // Recording from a state reached by undo drops all 3 redo steps.
  edits.Record(shown, LevelEdits::Kind::kCells);
  EXPECT_EQ(edits.RedoSteps(), 0u);
}

TEST(LevelEditsTest, TheHistoryKeepsItsDepthOfTheLatestSteps) {
  LevelEdits edits;
  const int total = int(LevelEdits::kDepth) + 20;
  // Each step has fill limit i, so once kDepth + 20 steps are recorded, the oldest one still kept
  // has fill limit 20.
  for (int i = 0; i < total; ++i) edits.Record(StateWith(1, 1, 0, i), LevelEdits::Kind::kCells);
  EXPECT_EQ(edits.UndoSteps(), LevelEdits::kDepth);
  LevelEdits::State shown = StateWith(1, 1, 0, total);
  while (edits.Undo(shown, shown)) {
  }
  EXPECT_EQ(shown.fillLimit, 20) << "the oldest steps were dropped";
}

TEST(LevelEditsTest, FindsLevelsThatCannotBePlayed) {
  struct Case {
    const char* name;
    uint32_t a, b;  // the words of cells (2, 2) and (5, 5) on an empty board
    LevelProblem expected;
  };
  const Case cases[] = {
      {"start and faucet", PlayerStart, Faucet | WallTop, LevelProblem::kNone},
      {"no start", 0, Faucet, LevelProblem::kNoStart},
      {"no faucet", PlayerStart, Tree, LevelProblem::kNoFaucet},
      {"two starts", PlayerStart, PlayerStart | Faucet, LevelProblem::kSeveralStarts},
      {"nothing", 0, 0, LevelProblem::kNoStart},
  };
  for (const Case& c : cases) {
    LevelData level;
    level.Reset();
    // Clears the reset board's start and faucet so that only the two case cells decide the result.
    level.Set(0, 0, 0);
    level.Set(19, 14, 0);
    level.Set(2, 2, c.a);
    level.Set(5, 5, c.b);
    // With nothing set, the expected problem is kNoStart, not kNoFaucet; a missing start is
    // reported before a missing faucet.
    EXPECT_EQ(FindLevelProblem(level), c.expected) << c.name;
  }
  LevelData reset;
  reset.Reset();
  EXPECT_EQ(FindLevelProblem(reset), LevelProblem::kNone) << "the reset board can be played";
}

}  // namespace
