// The Windows game on its headless backend gives the same results as the Linux game: all 99
// level replays that levelplan wrote (build/levels: levelN.script, expected.txt) end with the
// next level and the score the plan predicts and no life lost, and the first level played from
// the title gives the same captures, pixel for pixel, as the Linux references of tests/e2e_game
// (compared as the Linux tests compare them). RIVULON_WIN_GAME names the game's folder,
// RIVULON_LEVEL_PROOFS the replays and RIVULON_E2E the folder tests/e2e_game: the test program
// runs from the unpacked download, away from the source tree its build was made in.
#include <fstream>
#include <sstream>

#include "engine/frame/VariableStore.h"
#include "tests/support/ReferenceImage.h"
#include "tests/windows/WinGame.h"
#include "game/app/GameSettings.h"
#include "game/model/GameState.h"
#include "game/model/PlayRound.h"

namespace {

using wintest::EnvPath;
using wintest::Fs;

class WinGame : public wintest::TempDirTest {
 protected:
  void SetUp() override {
    ascii_ = true;  // the captures are read by libpng, which opens files by their ANSI names
    TempDirTest::SetUp();
    game_ = EnvPath(L"RIVULON_WIN_GAME");
    ASSERT_FALSE(game_.empty()) << "RIVULON_WIN_GAME names the Windows game's folder";
    ASSERT_TRUE(std::filesystem::exists(Fs(game_) / "Rivulon.exe")) << game_;
  }
  std::string Output(const std::string& dir) { return wintest::ReadBytes(dir + "/output.txt"); }
  std::string game_;
};

TEST_F(WinGame, EveryLevelReplayEndsAsOnLinux) {
  const std::string proofs = EnvPath(L"RIVULON_LEVEL_PROOFS");
  ASSERT_FALSE(proofs.empty()) << "RIVULON_LEVEL_PROOFS names build/levels";
  std::map<int, std::pair<int, int>> expected;  // level -> next level, score
  std::ifstream in(Fs(proofs + "/expected.txt"));
  for (int level, next, score; in >> level >> next >> score;) expected[level] = {next, score};
  ASSERT_EQ(expected.size(), 99u);

  std::vector<wintest::GameJob> jobs;
  for (const auto& [level, outcome] : expected) {
    wintest::GameJob job;
    job.dir = Path("level" + std::to_string(level));
    job.script = proofs + "/level" + std::to_string(level) + ".script";
    std::string why;
    ASSERT_TRUE(wintest::MakeSandbox(game_, job.dir, &why)) << why;
    jobs.push_back(job);
  }
  const auto start = std::chrono::steady_clock::now();
  wintest::RunGames(jobs, wintest::Processors(), std::chrono::seconds(600));
  std::printf("99 replays in %lld s\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count()));
  for (size_t i = 0; i < jobs.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(jobs[i].exitCode, 0) << Output(jobs[i].dir);
    VariableStore settings;
    ASSERT_TRUE(settings.Load((jobs[i].dir + "/data/config.dat").c_str()));
    EXPECT_EQ(settings.GetInt(GameSettings::kLevel), expected[level].first);
    EXPECT_EQ(settings.GetInt(GameState::kScore), expected[level].second);
    EXPECT_EQ(settings.GetInt(PlayRound::kLives), 3);
  }
}

TEST_F(WinGame, CapturesFromTheTitleToLevelTwoMatchLinux) {
  const std::string e2e = EnvPath(L"RIVULON_E2E");
  ASSERT_FALSE(e2e.empty()) << "RIVULON_E2E names tests/e2e_game";
  std::vector<wintest::GameJob> jobs(1);
  jobs[0].dir = Path("captures");
  jobs[0].script = e2e + "/scripts/level1.txt";
  std::string why;
  ASSERT_TRUE(wintest::MakeSandbox(game_, jobs[0].dir, &why)) << why;
  wintest::RunGames(jobs, 1, std::chrono::seconds(300));
  ASSERT_EQ(jobs[0].exitCode, 0) << Output(jobs[0].dir);
  for (const char* name : {"title.png", "banner_plain.png", "finished.png", "level2.png"}) {
    EXPECT_EQ(testsupport::CompareWithReference(jobs[0].dir + "/" + name, e2e + "/data/" + name),
              "");
  }
}

}  // namespace
