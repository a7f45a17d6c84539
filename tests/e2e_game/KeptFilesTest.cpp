// Nothing the player earned or set is lost, end to end on the headless backend: a game killed
// (SIGKILL) right after a highscore name, right after the options screen or right after a level
// won keeps the highscore, the option and the level's record; SIGTERM, SIGHUP and SIGINT end the
// game with its saves; a highscore file the player may not read is whole and unchanged after a
// game; a damaged one is kept aside and said on the title; the temporary files of an interrupted
// save are cleared at the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/frame/VariableStore.h"
#include "game/model/LevelRecords.h"
#include "game/model/ScoreTable.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/Process.h"
#include "tests/support/ReferenceImage.h"
#include "game/app/GameSettings.h"

namespace {

using testsupport::GameSandbox;

// Far longer than any test waits: only a signal ends a game that reached it.
const char kForever[] = "wait 1000000000\n";
// The title's buttons, and the steps of the game-over script up to the name box.
const char kPlay[] = "click 80 445\n";
const char kOptions[] = "click 320 445\n";

void Make(GameSandbox& box) {
  std::string error;
  ASSERT_TRUE(box.Create(&error)) << error;
}

// Starts the game on `script` (a text) in the sandbox as `game`, which stops it when the test ends
// early (the scripts end in a wait that only a signal cuts short).
bool StartGame(testsupport::Child& game, const GameSandbox& box, const std::string& script) {
  return box.Start(game,
                   {"--backend=headless", "--script=" + box.WriteScript("script.txt", script)});
}

// Waits for the file the script captures when it reached its point: at most three minutes, as a
// sanitized build on a busy machine plays the two levels before the name box slowly.
bool WaitForFile(const GameSandbox& box, const std::string& file) {
  for (int i = 0; i < 3600; ++i) {
    if (std::filesystem::exists(box.Path(file))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Level 1 from the title up to its finished picture (one wall, as level1.txt).
std::string Level1Won() {
  return "wait 300\n" + std::string(kPlay) +
         "wait 300\ntype 8LSD\nkey Return\nwait 5500\ndown Left\nwait 800\nup Left\n"
         "down Space\nkey Left\nup Space\nwait 20000\n";
}

// Level 1 won, then every life lost on level 2, up to the open name box (as gameover.txt).
std::string ToTheNameBox() {
  std::string s = Level1Won() + "key Space\n";
  for (int life = 0; life < 3; ++life) s += "wait 5500\nkey Right\nwait 20000\nkey Space\n";
  return s + "wait 300\n";
}

VariableStore SavedSettings(const GameSandbox& box) {
  VariableStore settings;
  EXPECT_TRUE(box.LoadSettings(settings)) << "no readable data/config.dat";
  return settings;
}

}  // namespace

TEST(KeptFiles, AKilledGameKeepsTheHighscoreNameTheOptionAndTheLevelRecord) {
  struct Case {
    const char* what;
    std::string script;  // up to the change that must be kept; a capture after it marks the point
    std::function<void(const GameSandbox&)> expectKept;
  };
  const Case cases[] = {
      {"highscore", ToTheNameBox() + "type Tester\nkey Return\n",
       [](const GameSandbox& box) {
         ScoreTable table(10, 30, 0, 0);
         ASSERT_TRUE(table.Load(box.Path("data/high.hsc")));
         EXPECT_EQ(table.NameAt(10), "Tester");
       }},
      {"option",
       std::string("wait 300\n") + kOptions + "wait 300\nclick 570 130\nwait 100\nkey Escape\n",
       [](const GameSandbox& box) {
         EXPECT_EQ(SavedSettings(box).GetInt(GameSettings::kDifficulty), 1);
       }},
      {"record", Level1Won(),
       [](const GameSandbox& box) {
         LevelRecords records;
         ASSERT_TRUE(records.Decode(box.ReadFile("data/records.txt")))
             << box.ReadFile("data/records.txt");
         ASSERT_NE(records.Find(1), nullptr);
         EXPECT_GT(records.Find(1)->bestScore, 0);
         EXPECT_EQ(records.Find(1)->fewestWalls, 1);
         EXPECT_EQ(records.All().size(), 1u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSandbox box;
    ASSERT_NO_FATAL_FAILURE(Make(box));
    testsupport::Child game;
    ASSERT_TRUE(StartGame(game, box, c.script + "wait 300\ncapture point.png\n" + kForever));
    ASSERT_TRUE(WaitForFile(box, "point.png")) << box.Output();
    kill(game.Pid(), SIGKILL);
    EXPECT_EQ(game.Wait(10), 128 + SIGKILL);
    c.expectKept(box);
  }
}

TEST(KeptFiles, TerminationSignalsEndTheGameWithItsSaves) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    GameSandbox box;
    ASSERT_NO_FATAL_FAILURE(Make(box));
    testsupport::Child game;
    ASSERT_TRUE(StartGame(game, box,
                          std::string("wait 300\n") + kPlay +
                              "wait 300\ntype 8LSD\nkey Return\nwait 500\n"
                              "capture play.png\n" +
                              kForever));
    ASSERT_TRUE(WaitForFile(box, "play.png")) << box.Output();
    kill(game.Pid(), sig);
    EXPECT_EQ(game.Wait(20), 0) << box.Output();
    EXPECT_EQ(SavedSettings(box).GetInt(GameSettings::kHighestReachedLevel), 1);
    EXPECT_EQ(box.ReadFile("data/high.hsc").size(), 340u);
  }
}

// The player may not read the highscore file (chmod 000): it is left whole and unchanged. Root
// reads any file, so as root the game runs as the user "nobody" (setpriv).
TEST(KeptFiles, AHighscoreFileThePlayerMayNotReadIsLeftUnchanged) {
  const bool root = geteuid() == 0;
  if (root && testsupport::RunProgram({"sh", "-c", "command -v setpriv"}, {}, 10) != 0)
    GTEST_SKIP() << "running as root without setpriv: permissions would not stop the game";
  GameSandbox box(testsupport::GameFiles::kCopied);
  ASSERT_NO_FATAL_FAILURE(Make(box));
  ScoreTable mine(10, 30, 0, 0);
  FillDefaultScores(mine);
  mine.Set(1, 999999, "My best game");
  ASSERT_TRUE(mine.Save(box.Path("data/high.hsc")));
  const std::string before = box.ReadFile("data/high.hsc");
  ASSERT_EQ(chmod(box.Path("data/high.hsc").c_str(), 0), 0);
  std::vector<std::string> args = box.Command(
      {"--backend=headless", "--script=" + box.WriteScript("script.txt", "wait 2000\n")});
  if (root) {
    // The sandbox is made the user's own, as the player's folder is (but the program, a link to
    // the build's, stays as it is).
    for (const auto& entry : std::filesystem::recursive_directory_iterator(box.Dir())) {
      if (entry.path().filename() == "Rivulon") continue;
      ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chown(box.Dir().c_str(), 65534, 65534), 0);
    args.insert(args.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  EXPECT_EQ(testsupport::RunProgram(args, box.Setup(), 120), 0) << box.Output();
  struct stat info {};
  ASSERT_EQ(stat(box.Path("data/high.hsc").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0u);
  ASSERT_EQ(chmod(box.Path("data/high.hsc").c_str(), 0600), 0);
  EXPECT_EQ(box.ReadFile("data/high.hsc"), before);
  EXPECT_NE(box.ReadFile("log.txt").find("high.hsc cannot be read"), std::string::npos)
      << box.ReadFile("log.txt");
  EXPECT_TRUE(std::filesystem::exists(box.Path("data/config.dat")));
}

// A damaged highscore file is kept aside and the first title says so; the temporary files of
// saves that a kill interrupted are gone after the next start, and nothing else is.
TEST(KeptFiles, ADamagedFileIsKeptAsideAndLeftoverTemporaryFilesAreCleared) {
  GameSandbox box(testsupport::GameFiles::kCopied);
  ASSERT_NO_FATAL_FAILURE(Make(box));
  box.WriteFile("data/high.hsc", std::string(77, 'x'));
  const std::string dead = std::to_string(testsupport::DeadProcessId());
  box.WriteFile("data/config.dat.tmp-" + dead + "-0", "half a save");
  std::filesystem::create_directories(box.Path("data/level"));
  box.WriteFile("data/level/level3.dat.tmp-" + dead + "-2", "half a level");
  box.WriteFile("data/notes.tmp", "not ours");
  ASSERT_EQ(box.RunScript(box.WriteScript("script.txt",
                                          "wait 300\nmove 320 20\nwait 100\ncapture notes.png\n")),
            0)
      << box.Output();
  EXPECT_EQ(box.ReadFile("data/high.hsc.damaged"), std::string(77, 'x'));
  EXPECT_EQ(box.ReadFile("data/high.hsc").size(), 340u);
  EXPECT_EQ(testsupport::CompareWithReference(
                box.Path("notes.png"), testsupport::SourcePath("tests/e2e_game/data/notes.png")),
            "");
  EXPECT_FALSE(std::filesystem::exists(box.Path("data/config.dat.tmp-" + dead + "-0")));
  EXPECT_FALSE(std::filesystem::exists(box.Path("data/level/level3.dat.tmp-" + dead + "-2")));
  EXPECT_TRUE(std::filesystem::exists(box.Path("data/notes.tmp")));
}
