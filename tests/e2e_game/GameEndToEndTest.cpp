// The Rivulon program end to end on the headless backend, driven by the input scripts of
// tests/e2e_game/scripts: a level won and the next begun, every life lost and a name entered,
// "Show me how" after two losses and the level list with a record,
// a game closed in play, both looks with the wall indicator, clocks and the pause; the settings
// and highscore files it leaves; a start-up without its archive; the banners, end pictures and
// name entry in German.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/frame/VariableStore.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/Process.h"
#include "tests/support/ReferenceImage.h"
#include "game/app/GameSettings.h"
#include "game/model/GameState.h"
#include "game/model/LevelRecords.h"
#include "game/model/PlayRound.h"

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

// The run's capture `file` against the reference of the same name in data/`folder` (the German
// pictures are in data/de), pixel for pixel.
void ExpectCapture(const GameSandbox& box, const std::string& file,
                   const std::string& folder = "") {
  EXPECT_EQ(testsupport::CompareWithReference(
                box.Path(file), testsupport::SourcePath("tests/e2e_game/data/" + folder +
                                                        (folder.empty() ? "" : "/") + file)),
            "")
      << file;
}

// A German desktop: the game starts in German while no language is chosen.
const testsupport::GameRunSetup kGerman = testsupport::GameRunSetup::Locale("de_DE.UTF-8");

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
                                    {GameSettings::kLook, look},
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
  EXPECT_EQ(settings.GetValue(GameSettings::kLevel), "2");
  EXPECT_EQ(settings.GetValue(GameSettings::kHighestReachedLevel), "2");
  EXPECT_EQ(settings.GetValue(PlayRound::kLives), "3");
  EXPECT_GT(std::stoi(settings.GetValue(GameState::kScore)), 10000);
  EXPECT_EQ(run.ReadFile("data/high.hsc").size(), 340u);
}

// The same level won without a mouse: once with pad commands only, once with keys only. Both
// reach the finished picture of the scripted win (the wall where the mouse-driven run built it)
// and answer it into level 2.
TEST(GameEndToEnd, Level1IsWonFromTheTitleWithAPadOnlyAndWithTheKeyboardOnly) {
  for (const std::string input : {"pad", "keys"}) {
    SCOPED_TRACE(input);
    GameSandbox run;
    ASSERT_NO_FATAL_FAILURE(Make(run));
    ASSERT_EQ(RunScript(run, "level1_" + input + ".txt"), 0) << run.Output();
    if (input == "pad") ExpectCapture(run, "levelcode_pad.png");
    EXPECT_EQ(testsupport::CompareWithReference(
                  run.Path("finished_" + input + ".png"),
                  testsupport::SourcePath("tests/e2e_game/data/finished.png")),
              "");
    const VariableStore settings = SavedSettings(run);
    EXPECT_EQ(settings.GetValue(GameSettings::kLevel), "2");
    EXPECT_EQ(settings.GetValue(PlayRound::kLives), "3");
    EXPECT_GT(std::stoi(settings.GetValue(GameState::kScore)), 10000);
  }
}

// Pulling the pad out during play (after the opening) pauses the game as Escape does, at the same
// moment and with the same picture; Start on the pad plugged in again resumes it as a second
// Escape does.
TEST(GameEndToEnd, AnUnpluggedPadPausesAndStartResumesLikeEscape) {
  const std::string start = "pad add\nwait 300\nkey Return\nwait 300\nkey Return\nwait 6000\n";
  const std::pair<std::string, std::string> ways[] = {
      {"pad remove\n", "pad add\npad button start\n"},
      {"key Escape\n", "key Escape\n"},
  };
  std::string captures[2][2];
  for (int i = 0; i < 2; ++i) {
    GameSandbox run;
    ASSERT_NO_FATAL_FAILURE(Make(run));
    const std::string script = start + ways[i].first + "wait 300\ncapture paused.png\n" +
                               ways[i].second + "wait 300\ncapture resumed.png\n";
    ASSERT_EQ(run.RunScript(run.WriteScript("script.txt", script)), 0) << run.Output();
    captures[i][0] = run.ReadFile("paused.png");
    captures[i][1] = run.ReadFile("resumed.png");
    ASSERT_FALSE(captures[i][0].empty());
  }
  EXPECT_TRUE(captures[0][0] == captures[1][0]) << "unplugging does not pause as Escape does";
  EXPECT_TRUE(captures[0][1] == captures[1][1]) << "Start does not resume as Escape does";
  EXPECT_FALSE(captures[0][0] == captures[0][1]) << "the pause screen never showed";
}

TEST(GameEndToEnd, EveryLifeLostLeadsThroughTheNameBoxToTheTitleWithTheName) {
  GameSandbox run;
  ASSERT_NO_FATAL_FAILURE(Make(run));
  ASSERT_EQ(RunScript(run, "gameover.txt"), 0) << run.Output();
  ExpectCapture(run, "tryagain.png");
  ExpectCapture(run, "namebox.png");
  ExpectCapture(run, "title_name.png");
  const VariableStore settings = SavedSettings(run);
  EXPECT_EQ(settings.GetValue(PlayRound::kLives), "0");
  const std::string scrambled = run.ReadFile("data/high.hsc");
  ASSERT_EQ(scrambled.size(), 340u);
  const std::string table = Unscramble(scrambled);
  const int score = std::stoi(settings.GetValue(GameState::kScore));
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

// Level 5 lost twice offers "Show me how" beside "Try again"; the demonstration builds the plan's
// walls and wins under its label, then level 5 starts afresh: the reached level, the lives and the
// score are those of before, and the demonstration's win is no record. Level 1 won afterwards is
// listed on the level-code screen with its best score and walls.
TEST(GameEndToEnd, ShowMeHowWinsLevel5AndChangesNothingAndTheListShowsLevel1sRecord) {
  GameSandbox run;
  ASSERT_NO_FATAL_FAILURE(Make(run));
  ASSERT_EQ(RunScript(run, "showhow.txt"), 0) << run.Output();
  for (const char* file :
       {"showhow_offer.png", "showhow_walls.png", "showhow_won.png", "showhow_afresh.png"})
    ExpectCapture(run, file);
  const VariableStore settings = SavedSettings(run);
  EXPECT_EQ(settings.GetValue(GameSettings::kLevel), "5");
  EXPECT_EQ(settings.GetValue(GameSettings::kHighestReachedLevel), "5");
  EXPECT_EQ(settings.GetValue(PlayRound::kLives), "1");
  EXPECT_EQ(settings.GetValue(GameState::kScore), "0");
  LevelRecords records;
  if (std::filesystem::exists(run.Path("data/records.txt"))) {
    ASSERT_TRUE(records.Decode(run.ReadFile("data/records.txt")));
    EXPECT_TRUE(records.All().empty()) << run.ReadFile("data/records.txt");
  }

  ASSERT_EQ(RunScript(run, "levellist.txt"), 0) << run.Output();
  ASSERT_TRUE(records.Decode(run.ReadFile("data/records.txt")));
  ASSERT_NE(records.Find(1), nullptr);
  // The list shows this score (the reference capture was looked at for it).
  EXPECT_EQ(records.Find(1)->bestScore, 14813);
  EXPECT_EQ(records.Find(1)->fewestWalls, 1);
  ExpectCapture(run, "levellist.png");
}

TEST(GameEndToEnd, ClosingDuringAGameSavesTheCountersAndTheHighscores) {
  GameSandbox run;
  ASSERT_NO_FATAL_FAILURE(Make(run));
  ASSERT_TRUE(run.SaveSettings(Settings(1, 1)));
  ASSERT_EQ(RunScript(run, "close.txt"), 0) << run.Output();
  ExpectCapture(run, "play_enhanced.png");
  const VariableStore settings = SavedSettings(run);
  EXPECT_EQ(settings.GetValue(GameSettings::kLevel), "1");
  EXPECT_EQ(settings.GetValue(GameState::kScore), "0");
  EXPECT_EQ(settings.GetValue(PlayRound::kLives), "3");
  EXPECT_EQ(settings.GetValue(GameSettings::kHighestReachedLevel), "1");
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
  EXPECT_EQ(settings.GetValue(GameSettings::kLevel), "5");
  EXPECT_EQ(settings.GetValue(GameSettings::kHighestReachedLevel), "5");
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

// The game in German (LANG=de_DE.UTF-8, no settings file): the title's German default
// highscores, the opening banner with the level code line, the level-complete picture.
TEST(GameEndToEnd, InGermanBannersAndTheLevelCompletePicture) {
  GameSandbox box;
  Make(box);
  ASSERT_EQ(
      box.RunScript(testsupport::SourcePath("tests/e2e_game/scripts/level1.txt"), {}, kGerman), 0)
      << box.Output();
  for (const char* file : {"title.png", "banner_plain.png", "finished.png"})
    ExpectCapture(box, file, "de");
  // No language was chosen: the settings name none, and the next start asks the desktop again.
  VariableStore settings;
  ASSERT_TRUE(box.LoadSettings(settings));
  EXPECT_FALSE(settings.Has("Language"));
}

// In German: try again, game over, the name box, a name typed with umlauts (stored in the
// highscore file in the game's 8-bit characters and shown on the title), and the trees banner.
TEST(GameEndToEnd, InGermanTryAgainGameOverAndANameWithUmlauts) {
  GameSandbox box;
  Make(box);
  std::string script =
      testsupport::ReadText(testsupport::SourcePath("tests/e2e_game/scripts/gameover.txt"));
  const size_t at = script.find("type Tester");
  ASSERT_NE(at, std::string::npos);
  script.replace(at, 11, "type J\xC3\xBCrgen Gro\xC3\x9F");  // UTF-8, as scripts are saved
  ASSERT_EQ(box.RunScript(box.WriteScript("gameover.txt", script), {}, kGerman), 0) << box.Output();
  for (const char* file : {"tryagain.png", "namebox.png", "title_name.png"})
    ExpectCapture(box, file, "de");
  const std::string table = Unscramble(box.ReadFile("data/high.hsc"));
  EXPECT_EQ(RecordAt(table, 10).name, "J\xFCrgen Gro\xDF");      // Windows-1252 ü and ß
  EXPECT_EQ(RecordAt(table, 8).name, "Danke f\xFCrs Spielen!");  // a German default

  GameSandbox trees;
  Make(trees);
  ASSERT_EQ(
      trees.RunScript(testsupport::SourcePath("tests/e2e_game/scripts/classic.txt"), {}, kGerman),
      0)
      << trees.Output();
  ExpectCapture(trees, "banner_trees.png", "de");
}
