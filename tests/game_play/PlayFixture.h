// Play screens of the shared in-process game (tests/support/GameHarness.h): small fixture levels
// written to its folder, a game started on them and ticks run with chosen keys.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/graphics/GfxPage.h"
#include "game/app/GameFrame.h"
#include "game/model/LevelData.h"
#include "game/screens/PlayScreen.h"
#include "game/screens/Screens.h"
#include "platform/platform.h"
#include "game/app/GameSettings.h"
#include "tests/support/GameHarness.h"

struct Cell {
  int c, r;
  uint32_t bits;
};

// An empty board with the given cells, saved as the player's own level `number` in the harness
// folder (the game reads it before the shipped one, which stays as built).
inline void WriteLevel(int number, std::initializer_list<Cell> cells, int fillLimit = 50) {
  LevelData level;
  for (int c = 0; c < LevelData::kColumns; ++c)
    for (int r = 0; r < LevelData::kRows; ++r) level.Set(c, r, 0);
  for (const Cell& cell : cells) level.Set(cell.c, cell.r, level.Get(cell.c, cell.r) | cell.bits);
  level.SetFillLimit(fillLimit);
  GameFrame& frame = GameHarness::Frame();
  ASSERT_TRUE(frame.Paths().PrepareWriteFolders());
  ASSERT_TRUE(level.Save(frame.LevelSavePath(number)));
}

// A play screen of the harness frame.
class PlayTest : public ::testing::Test {
 protected:
  GameFrame& frame = GameHarness::Frame();
  GameState& state = frame.State();

  void SetUp() override {
    frame.Variables().SetInt(GameSettings::kDifficulty, 0);
    frame.Variables().SetInt(GameSettings::kLook, 1);
    frame.Variables().SetInt("ShowIndicator", 0);
    frame.Prefs().ApplyLook();
  }
  void TearDown() override {
    // Back to a title, so that the next test starts from the same stack.
    while (frame.ScreenCount() > 1) frame.PopScreen();
    frame.ReplaceScreen(MakeTitleScreen());
  }

  // Starts a game at `level` and skips its opening (the skip ends with a tick without keys).
  PlayScreen& Start(int level) {
    PlayScreen& play = Begin(level);
    play.Tick(Keys{.ok = true});
    play.Tick(Keys{});
    return play;
  }
  // Starts a game at `level` and leaves the opening running.
  PlayScreen& Begin(int level) {
    while (frame.ScreenCount() > 1) frame.PopScreen();
    frame.ReplaceScreen(MakePlayScreen(level));
    auto* play = dynamic_cast<PlayScreen*>(frame.TopScreen());
    EXPECT_NE(play, nullptr);
    return *play;
  }
  using Keys = PlayKeys;
  // Runs ticks with `keys` until `done` holds or `limit` ticks have run; the count run.
  template <typename Done>
  int TickUntil(PlayScreen& play, Done done, int limit, Keys keys = {}) {
    int n = 0;
    while (!done() && n < limit) {
      play.Tick(keys);
      ++n;
    }
    return n;
  }
  int Var(const char* name) { return frame.Variables().GetInt(name); }
};
