// End to end: every level is won by its plan in the real game. The game runs on the headless
// backend from a folder of its own (it writes data/ beside itself) and plays the input script that
// levelplan wrote for the level: from the title, the level code typed on the code screen, the walk
// and the walls, the water to its end, and "ok". Afterwards "data\config.dat" must hold the next
// level and the score that the plan predicts, and the game must have lost no life.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/frame/VariableStore.h"

namespace {

namespace fs = std::filesystem;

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

// A folder with the game, its archive and its levels, and nothing the game wrote before. The
// program is linked (or copied) in, since the game takes its folder from its own path.
fs::path GameFolder(int level) {
  const fs::path bin = RIVULON_BIN_DIR;
  const fs::path dir = bin.parent_path() / "replays" / ("level" + std::to_string(level));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::error_code ec;
  fs::create_hard_link(bin / "Rivulon", dir / "Rivulon", ec);
  if (ec) fs::copy_file(bin / "Rivulon", dir / "Rivulon");
  fs::create_symlink(bin / "Rivulon.wad", dir / "Rivulon.wad");
  fs::create_directory_symlink(bin / "level", dir / "level");
  return dir;
}

class Replay : public ::testing::TestWithParam<int> {};

TEST_P(Replay, PlanWinsTheLevelInTheGame) {
  const int level = GetParam();
  const std::map<int, Expected> expected = ReadExpected();
  ASSERT_TRUE(expected.count(level)) << "no expected outcome for level " << level;
  const fs::path dir = GameFolder(level);
  const std::string script = RIVULON_LEVEL_PROOFS "/level" + std::to_string(level) + ".script";
  const std::string command = "cd '" + dir.string() + "' && RIVULON_DEBUG_SOCKET='" + dir.string() +
                              "/debug.sock' ./Rivulon --backend=headless --script='" + script + "' > out.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed, see " << dir / "out.txt";

  VariableStore variables;
  ASSERT_TRUE(variables.Load((dir / "data" / "config.dat").c_str()));
  EXPECT_EQ(variables.GetInt("Level"), expected.at(level).next);
  EXPECT_EQ(variables.GetInt("Score"), expected.at(level).score);
  EXPECT_EQ(variables.GetInt("Lives"), 3);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, Replay, ::testing::Range(1, 100),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
