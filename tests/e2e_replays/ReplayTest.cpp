// End to end: every level is won by its plan in the real game. The game runs on the headless
// backend in a sandbox folder of its own (it writes data/ beside itself, support/GameSandbox.h) and
// plays the input script that levelplan wrote for the level: from the title, the level code typed
// on the code screen, the walk and the walls, the water to its end, and "ok". Afterwards
// "data\config.dat" must hold the next level and the score that the plan predicts, and the game
// must have lost no life.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "engine/frame/VariableStore.h"
#include "tests/support/GameSandbox.h"
#include "game/app/GameSettings.h"
#include "game/model/GameState.h"
#include "game/model/PlayRound.h"

namespace {

struct Expected {
  int next = 0;
  int score = 0;
};

// build/levels/expected.txt: "LEVEL NEXT SCORE" per line.
std::map<int, Expected> ReadExpected() {
  std::map<int, Expected> all;
  std::ifstream in(RIVULON_LEVEL_PROOFS "/expected.txt");
  int level = 0;
  Expected e;
  while (in >> level >> e.next >> e.score) all[level] = e;
  return all;
}

class Replay : public ::testing::TestWithParam<int> {};

TEST_P(Replay, PlanWinsTheLevelInTheGame) {
  const int level = GetParam();
  const std::map<int, Expected> expected = ReadExpected();
  ASSERT_TRUE(expected.count(level)) << "no expected outcome for level " << level;
  testsupport::GameSandbox game;
  std::string error;
  ASSERT_TRUE(game.Create(&error)) << error;
  const int status =
      game.RunScript(RIVULON_LEVEL_PROOFS "/level" + std::to_string(level) + ".script");
  ASSERT_EQ(status, 0) << "the game failed, see " << game.Path("output.txt");

  VariableStore variables;
  ASSERT_TRUE(game.LoadSettings(variables));
  EXPECT_EQ(variables.GetInt(GameSettings::kLevel), expected.at(level).next);
  EXPECT_EQ(variables.GetInt(GameState::kScore), expected.at(level).score);
  EXPECT_EQ(variables.GetInt(PlayRound::kLives), 3);
}

INSTANTIATE_TEST_SUITE_P(Levels, Replay, ::testing::Range(1, 100),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
