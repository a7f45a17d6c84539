// The Rivulon program end to end on the headless backend, driven by the input scripts of
// tests/e2e_game/scripts: a level won and the next begun, every life lost and a name entered,
// a game closed in play, both looks with the wall indicator, clocks and the pause; the settings
// and highscore files it leaves; a start-up without its archive.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/frame/VariableStore.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/Process.h"
#include "tests/support/ReferenceImage.h"

namespace {

using testsupport::GameSandbox;

// Fills the sandbox for a run; a fatal failure when it cannot.
void Make(GameSandbox& box) {
  std::string error;
  ASSERT_TRUE(box.Create(&error)) << error;
}

// Runs the script of tests/e2e_game/scripts in the sandbox.
int RunScript(const GameSandbox& box, const std::string& script) {
  return box.RunScript(testsupport::SourcePath("tests/e2e_game/scripts/" + script));
}

// The run's capture `file` against the reference of the same name, pixel for pixel.
void ExpectCapture(const GameSandbox& box, const std::string& file) {
  EXPECT_EQ(testsupport::CompareWithReference(
                box.Path(file), testsupport::SourcePath("tests/e2e_game/data/" + file)),
            "")
      << file;
}

// The settings file the run left, read by the engine's reader (empty when it cannot be read).
VariableStore SavedSettings(const GameSandbox& box) {
  VariableStore settings;
  EXPECT_TRUE(box.LoadSettings(settings)) << "no readable data/config.dat";
  return settings;
}

// The highscore file unscrambled: every byte XOR-ed with the low 8 bits of its offset.
std::string Unscramble(std::string bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(uint8_t(bytes[i]) ^ uint8_t(i));
  return bytes;
}

// Record `place` (1..10) of an unscrambled table: a little-endian score and a 30-byte name.
struct Record {
  int32_t score;
  std::string name;
};
Record RecordAt(const std::string& table, int place) {
  const size_t at = size_t(place - 1) * 34;
  int32_t score = 0;
  for (int i = 0; i < 4; ++i) score |= int32_t(uint8_t(table[at + size_t(i)])) << (8 * i);
  const std::string field = table.substr(at + 4, 30);
  return {score, field.substr(0, field.find('\0'))};
}

// The settings of the tests that choose a look: the default controls and volume.
VariableStore Settings(int look, int indicator) {
  VariableStore settings;
  for (const auto& [name, value] : {std::pair<const char*, int>{"ControlLeft", 203},
                                    {"ControlRight", 205},
                                    {"ControlUp", 200},
                                    {"ControlDown", 208},
                                    {"ControlAction", 57},
                                    {"Volume", 100},
                                    {"GameMode", look},
                                    {"ShowIndicator", indicator}}) {
    settings.SetInt(name, value);
  }
  return settings;
}

}  // namespace

TEST(GameEndToEnd, Level1IsWonWithTheScriptsWallAndOkBeginsLevel2) {
  // Without a data folder: the game makes it to keep its settings and highscores.
  GameSandbox run;
  ASSERT_NO_FATAL_FAILURE(Make(run));
  std::filesystem::remove_all(run.Path("data"));
  ASSERT_EQ(RunScript(run, "level1.txt"), 0) << run.Output();
  ExpectCapture(run, "title.png");
  ExpectCapture(run, "banner_plain.png");
  ExpectCapture(run, "finished.png");
  ExpectCapture(run, "level2.png");
  const VariableStore settings = SavedSettings(run);
  EXPECT_EQ(settings.GetValue("Level"), "2");
  EXPECT_EQ(settings.GetValue("HighestReachedLevel"), "2");
  EXPECT_EQ(settings.GetValue("Lives"), "3");
  EXPECT_GT(std::stoi(settings.GetValue("Score")), 10000);
  EXPECT_EQ(run.ReadFile("data/high.hsc").size(), 340u);
}

TEST(GameEndToEnd, EveryLifeLostLeadsThroughTheNameBoxToTheTitleWithTheName) {
  GameSandbox run;
  ASSERT_NO_FATAL_FAILURE(Make(run));
  ASSERT_EQ(RunScript(run, "gameover.txt"), 0) << run.Output();
  ExpectCapture(run, "tryagain.png");
  ExpectCapture(run, "namebox.png");
  ExpectCapture(run, "title_name.png");
  const VariableStore settings = SavedSettings(run);
  EXPECT_EQ(settings.GetValue("Lives"), "0");
  const std::string scrambled = run.ReadFile("data/high.hsc");
  ASSERT_EQ(scrambled.size(), 340u);
  const std::string table = Unscramble(scrambled);
  const int score = std::stoi(settings.GetValue("Score"));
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
  GameSandbox run;
  ASSERT_NO_FATAL_FAILURE(Make(run));
  ASSERT_TRUE(run.SaveSettings(Settings(1, 1)));
  ASSERT_EQ(RunScript(run, "close.txt"), 0) << run.Output();
  ExpectCapture(run, "play_enhanced.png");
  const VariableStore settings = SavedSettings(run);
  EXPECT_EQ(settings.GetValue("Level"), "1");
  EXPECT_EQ(settings.GetValue("Score"), "0");
  EXPECT_EQ(settings.GetValue("Lives"), "3");
  EXPECT_EQ(settings.GetValue("HighestReachedLevel"), "1");
  EXPECT_EQ(settings.GetValue("ShowIndicator"), "1");
  const std::string scrambled = run.ReadFile("data/high.hsc");
  ASSERT_EQ(scrambled.size(), 340u);
  // The first record's score, 100000 = 0x000186A0, scrambled with offsets 0..3.
  EXPECT_EQ(scrambled.substr(0, 4), std::string("\xA0\x87\x03\x03", 4));
  const std::string table = Unscramble(scrambled);
  EXPECT_EQ(RecordAt(table, 1).score, 100000);
  EXPECT_EQ(RecordAt(table, 1).name, "Rivulon");
  EXPECT_EQ(RecordAt(table, 10).score, 10000);
}

TEST(GameEndToEnd, ClassicLookTreesClockPauseAndThePauseScreen) {
  GameSandbox run;
  ASSERT_NO_FATAL_FAILURE(Make(run));
  ASSERT_TRUE(run.SaveSettings(Settings(0, 1)));
  ASSERT_EQ(RunScript(run, "classic.txt"), 0) << run.Output();
  ExpectCapture(run, "banner_trees.png");
  ExpectCapture(run, "play_classic.png");
  ExpectCapture(run, "clock_pause.png");
  ExpectCapture(run, "paused_a.png");
  // Under the pause nothing moves: two seconds later the picture is the same.
  EXPECT_EQ(run.ReadFile("paused_a.png"), run.ReadFile("paused_b.png"));
  // Resumed, the clock pause ran out and the water went on.
  EXPECT_NE(run.ReadFile("resumed.png"), run.ReadFile("clock_pause.png"));
  ExpectCapture(run, "resumed.png");
  const VariableStore settings = SavedSettings(run);
  EXPECT_EQ(settings.GetValue("Level"), "5");
  EXPECT_EQ(settings.GetValue("HighestReachedLevel"), "5");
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
    GameSandbox run;
    ASSERT_NO_FATAL_FAILURE(Make(run));
    const std::string wad = RIVULON_BIN_DIR "/wad";
    std::filesystem::remove(run.Path("Rivulon.wad"));
    if (c.missing) {
      const std::string members = run.Path("members");
      ASSERT_EQ(
          testsupport::RunProgram({wad, "unpack", RIVULON_BIN_DIR "/Rivulon.wad", members}, {}, 60),
          0);
      ASSERT_TRUE(std::filesystem::remove(members + "/" + c.missing));
      ASSERT_EQ(testsupport::RunProgram({wad, "pack", members, run.Path("Rivulon.wad")}, {}, 60),
                0);
    }
    EXPECT_EQ(RunScript(run, "close.txt"), 1);
    EXPECT_NE(run.Output().find(std::string(c.named) + "\""), std::string::npos) << run.Output();
    EXPECT_FALSE(std::filesystem::exists(run.Path("data/config.dat")));
  }
}
