// The Rivulon program end to end on the headless backend, driven by the input scripts of
// tests/e2e_game/scripts: a level won and the next begun, every life lost and a name entered,
// a game closed in play, both looks with the wall indicator, clocks and the pause; the settings
// and highscore files it leaves; a start-up without its archive.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/e2e_game/GameProcess.h"

namespace {

using e2e::ExpectCapture;
using e2e::ParseSettings;
using e2e::RecordAt;
using e2e::SettingsFile;
using e2e::Unscramble;

// The settings of the tests that choose a look: the default controls and volume.
std::string Settings(int look, int indicator) {
  return SettingsFile({{"ControlLeft", "203"},
                       {"ControlRight", "205"},
                       {"ControlUp", "200"},
                       {"ControlDown", "208"},
                       {"ControlAction", "57"},
                       {"Volume", "100"},
                       {"GameMode", std::to_string(look)},
                       {"ShowIndicator", std::to_string(indicator)}});
}

}  // namespace

TEST(GameEndToEnd, Level1IsWonWithTheScriptsWallAndOkBeginsLevel2) {
  // Without a data folder: the game makes it to keep its settings and highscores.
  const e2e::fs::path dir = e2e::PrepareRun("level1");
  e2e::fs::remove_all(dir / "data");
  const e2e::GameRun run = e2e::RunIn(dir, "level1.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectCapture(run, "title.png");
  ExpectCapture(run, "banner_plain.png");
  ExpectCapture(run, "finished.png");
  ExpectCapture(run, "level2.png");
  auto settings = ParseSettings(run.Read("data/config.dat"));
  EXPECT_EQ(settings["Level"], "2");
  EXPECT_EQ(settings["HighestReachedLevel"], "2");
  EXPECT_EQ(settings["Lives"], "3");
  EXPECT_GT(std::stoi(settings["Score"]), 10000);
  EXPECT_EQ(run.Read("data/high.hsc").size(), 340u);
}

TEST(GameEndToEnd, EveryLifeLostLeadsThroughTheNameBoxToTheTitleWithTheName) {
  const e2e::GameRun run = e2e::Run("gameover", "gameover.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectCapture(run, "tryagain.png");
  ExpectCapture(run, "namebox.png");
  ExpectCapture(run, "title_name.png");
  auto settings = ParseSettings(run.Read("data/config.dat"));
  EXPECT_EQ(settings["Lives"], "0");
  const std::string scrambled = run.Read("data/high.hsc");
  ASSERT_EQ(scrambled.size(), 340u);
  const std::string table = Unscramble(scrambled);
  const int score = std::stoi(settings["Score"]);
  int found = 0;
  for (int place = 1; place <= 10; ++place) {
    const Record r = RecordAt(table, place);
    if (r.name == "Tester") {
      found = place;
      EXPECT_EQ(r.score, score);
      EXPECT_GE(RecordAt(table, place - 1).score, score);
    }
  }
  // Between 20000 (place 9) and 10000: place 10, and the old tenth record drops out.
  EXPECT_EQ(found, 10);
  EXPECT_EQ(RecordAt(table, 9).score, 20000);
}

TEST(GameEndToEnd, ClosingDuringAGameSavesTheCountersAndTheHighscores) {
  const e2e::GameRun run = e2e::Run("close", "close.txt", {{"data/config.dat", Settings(1, 1)}});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectCapture(run, "play_enhanced.png");
  auto settings = ParseSettings(run.Read("data/config.dat"));
  EXPECT_EQ(settings["Level"], "1");
  EXPECT_EQ(settings["Score"], "0");
  EXPECT_EQ(settings["Lives"], "3");
  EXPECT_EQ(settings["HighestReachedLevel"], "1");
  EXPECT_EQ(settings["ShowIndicator"], "1");
  const std::string scrambled = run.Read("data/high.hsc");
  ASSERT_EQ(scrambled.size(), 340u);
  // The first record's score, 100000 = 0x000186A0, scrambled with offsets 0..3.
  EXPECT_EQ(scrambled.substr(0, 4), std::string("\xA0\x87\x03\x03", 4));
  const std::string table = Unscramble(scrambled);
  EXPECT_EQ(RecordAt(table, 1).score, 100000);
  EXPECT_EQ(RecordAt(table, 1).name, "Rivulon");
  EXPECT_EQ(RecordAt(table, 10).score, 10000);
}

TEST(GameEndToEnd, ClassicLookTreesClockPauseAndThePauseScreen) {
  const e2e::GameRun run =
      e2e::Run("classic", "classic.txt", {{"data/config.dat", Settings(0, 1)}});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectCapture(run, "banner_trees.png");
  ExpectCapture(run, "play_classic.png");
  ExpectCapture(run, "clock_pause.png");
  ExpectCapture(run, "paused_a.png");
  // Under the pause nothing moves: two seconds later the picture is the same.
  EXPECT_EQ(run.Read("paused_a.png"), run.Read("paused_b.png"));
  // Resumed, the clock pause ran out and the water went on.
  EXPECT_NE(run.Read("resumed.png"), run.Read("clock_pause.png"));
  ExpectCapture(run, "resumed.png");
  auto settings = ParseSettings(run.Read("data/config.dat"));
  EXPECT_EQ(settings["Level"], "5");
  EXPECT_EQ(settings["HighestReachedLevel"], "5");
}

// Start-up without a file it needs names the file and ends with 1, writing nothing.
TEST(GameEndToEnd, AMissingGameFileIsNamedAndStartUpFails) {
  const struct {
    const char* run;
    const char* missing;  // archive member left out; null: no archive at all
    const char* named;
  } cases[] = {{"noarchive", nullptr, "/Rivulon.wad"},  // the archive itself, with its folder
               {"noclock", "images/clock.igf", "images\\clock.igf"},
               {"nostrip", "images/player-walk-l-ani.igf", "images\\player-walk-l-ani.igf"},
               {"nofont", "images/hottipfont.fnh", "images\\hottipfont.fnh"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    const e2e::fs::path dir = e2e::PrepareRun(c.run);
    e2e::fs::remove(dir / "Rivulon.wad");
    if (c.missing) {
      const e2e::fs::path members = dir / "members";
      ASSERT_EQ(std::system(("'" + (e2e::Bin() / "wad").string() + "' unpack '" +
                             (e2e::Bin() / "Rivulon.wad").string() + "' '" + members.string() +
                             "' > /dev/null")
                                .c_str()),
                0);
      ASSERT_TRUE(e2e::fs::remove(members / c.missing));
      ASSERT_EQ(std::system(("'" + (e2e::Bin() / "wad").string() + "' pack '" + members.string() +
                             "' '" + (dir / "Rivulon.wad").string() + "' > /dev/null")
                                .c_str()),
                0);
    }
    const e2e::GameRun run = e2e::RunIn(dir, "close.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(std::string(c.named) + "\""), std::string::npos) << run.output;
    EXPECT_FALSE(e2e::fs::exists(dir / "data" / "config.dat"));
  }
}
