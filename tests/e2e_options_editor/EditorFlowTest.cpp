// The level editor end to end: the real game, headless, edits a small fixture level with mouse
// drags, right clicks, the fill-limit slider and F2, changes levels with the numpad and the tool
// window, and leaves; the level files it wrote are read back with the game's level reader and
// printed with the leveltext tool. Also: the questions over unsaved changes, undo and redo, test
// play, the board in both looks, and reverting the player's copy of a shipped level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/model/LevelData.h"
#include "tests/e2e_options_editor/GameCopy.h"
#include "game/app/GameSettings.h"
#include "game/model/GameState.h"
#include "game/model/PlayRound.h"

namespace {

// Places in the editor: the tool window's buttons and the slider's arrows, the answers of the
// question about unsaved changes (save, discard, cancel) and of the one about reverting, the centre
// of a cell, and a point on the board away from the tool window.
const std::string kNextButton = "click 320 129\nwait 100\n";
const std::string kReloadButton = "click 320 219\nwait 100\n";
const std::string kBackButton = "click 320 309\nwait 300\n";
const std::string kTestPlayButton = "click 320 339\nwait 300\n";
const std::string kRevertButton = "click 320 369\nwait 100\n";
const std::string kSliderLeft = "click 280 285\nwait 100\n";
const std::string kSliderRight = "click 360 285\nwait 100\n";
const std::string kSaveAnswer = "click 210 266\nwait 300\n";
const std::string kDiscardAnswer = "click 320 266\nwait 300\n";
const std::string kCancelAnswer = "click 430 266\nwait 100\n";
const std::string kRevertAnswer = "click 265 266\nwait 100\n";
const std::string kRest = "move 600 400\nwait 100\n";
const std::string kUndo = "down LeftControl\nkey Z\nup LeftControl\nwait 30\n";
const std::string kRedo = "down LeftControl\nkey Y\nup LeftControl\nwait 30\n";

std::string Centre(int c, int r) {
  return std::to_string(32 * c + 16) + " " + std::to_string(32 * r + 16);
}

// Left button down in one cell, moved to another, released there.
std::string Drag(int c0, int r0, int c1, int r1) {
  return "move " + Centre(c0, r0) + "\nmousedown left\nwait 60\nmove " + Centre(c1, r1) +
         "\nwait 60\nmouseup left\nwait 60\n";
}
std::string RightClick(int c, int r) { return "click right " + Centre(c, r) + "\nwait 60\n"; }

std::string Repeat(const std::string& text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

// Sets both sides of a wall between (c, r) and its neighbour in the wall's direction.
void Wall(LevelData& level, int c, int r, uint32_t side) {
  level.Set(c, r, level.Get(c, r) | side);
  if (side == WallRight) level.Set(c + 1, r, level.Get(c + 1, r) | WallLeft);
  if (side == WallLeft) level.Set(c - 1, r, level.Get(c - 1, r) | WallRight);
  if (side == WallBottom) level.Set(c, r + 1, level.Get(c, r + 1) | WallTop);
  if (side == WallTop) level.Set(c, r - 1, level.Get(c, r - 1) | WallBottom);
}

// Level 2 of the test's game: the reset board with a walled faucet at (3, 10), fill limit 65.
LevelData Fixture() {
  LevelData level;
  level.Reset();
  level.SetDescription("fixture");
  level.SetFillLimit(65);
  level.Set(3, 10, Faucet);
  Wall(level, 3, 10, WallTop);
  Wall(level, 3, 10, WallLeft);
  return level;
}

// The player's own copy of a level in the portable layout (the shipped ones in level/ are only
// read).
std::string OwnLevel(int level) { return "data/level/level" + std::to_string(level) + ".dat"; }

// The code of a level, from the text source's list "Codes".
std::string LevelCode(int level) {
  std::ifstream in(std::string(RIVULON_SOURCE_DIR) + "/assets/texts/texts.txt");
  const std::string key = std::to_string(level) + ": ";
  bool codes = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind('[', 0) == 0) codes = line == "[Codes]";
    if (codes && line.rfind(key, 0) == 0) return line.substr(key.size());
  }
  return "";
}

using EditorTest = GameCopyTest;

TEST_F(EditorTest, EditsAreSavedExactlyAndLevelChangesSaveFirst) {
  ASSERT_TRUE(Fixture().Save(Path("level/level2.dat")));
  ASSERT_TRUE(Fixture().Save(Path("level2.shipped")));
  // A byte after the end of level 1: the level loads as before, and a save would drop the byte.
  const std::string level1Before = ReadBytes(Path("level/level1.dat")) + "!";
  ASSERT_GT(level1Before.size(), 1u);
  { std::ofstream(Path("level/level1.dat"), std::ios::binary | std::ios::trunc) << level1Before; }
  // Level 99 as it is before the run (the shipped one, or the reset board when there is none):
  // the drag on it toggles the wall between (1, 1) and (2, 1), and Next must save exactly that.
  LevelData level99Expected;
  if (!level99Expected.Load(Path("level/level99.dat"))) level99Expected.Reset();
  level99Expected.Set(1, 1, level99Expected.Get(1, 1) ^ WallRight);
  level99Expected.Set(2, 1, level99Expected.Get(2, 1) ^ WallLeft);

  const std::string script =
      "wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + kRest + "capture @/level1.png\n" +
      // Numpad plus opens level 2 without saving the unchanged level 1; the slider shows 65.
      "key KeypadPlus\nwait 100\ncapture @/level2.png\n" + Drag(2, 2, 3, 2) +  // right
      Drag(2, 12, 3, 12) + Drag(2, 12, 3, 12) +    // right twice: no wall
      Drag(14, 2, 14, 2) +                         // released in the anchor cell: nothing
      Drag(19, 7, 18, 7) + Drag(19, 12, 19, 13) +  // at the border column: left, down
      "move " + Centre(5, 5) + "\nmousedown left\nwait 60\nmove " + Centre(6, 6) +
      "\nwait 100\ncapture @/drag.png\nmouseup left\nwait 60\n" +  // diagonal: right and down
      RightClick(3, 10) +                                          // faucet with walls -> tree
      Repeat(RightClick(13, 13), 4) +                              // start, faucet, tree, clock
      RightClick(12, 13) +                                         // start
      RightClick(19, 14) + RightClick(19, 14) +  // the reset board's faucet: tree, clock
      Repeat(kSliderLeft, 6) + kSliderRight +    // 59, 60
      kRest + "key F2\nwait 100\n" + Drag(0, 14, 1, 14) + kBackButton +  // asks: discarded
      kDiscardAnswer +
      // Numpad minus on level 1 opens level 99; Next there asks, saves it and opens level 1.
      ClickAt(kTitleEditor) + "wait 300\n" + kRest + "key KeypadMinus\nwait 100\n" +
      Drag(1, 1, 2, 1) + kNextButton + kSaveAnswer + kRest + "capture @/back-to-1.png\n" +
      kBackButton +
      // Level 2 from the level-code screen, its opening skipped.
      ClickAt(kTitleStart) + "wait 300\ntype " + LevelCode(2) +
      "\nkey Return\nwait 300\nkey Space\nwait 300\n" + "capture @/played.png\n";
  ASSERT_EQ(Run(script), 0) << Output();

  LevelData expected = Fixture();
  Wall(expected, 2, 2, WallRight);
  Wall(expected, 19, 7, WallLeft);
  Wall(expected, 19, 12, WallBottom);
  Wall(expected, 5, 5, WallRight);
  Wall(expected, 5, 5, WallBottom);
  expected.Set(3, 10, (expected.Get(3, 10) & ~uint32_t{Faucet}) | Tree);
  expected.Set(13, 13, ClockItem);
  expected.Set(12, 13, PlayerStart);
  expected.Set(19, 14, ClockItem);

  LevelData saved;
  ASSERT_TRUE(saved.Load(Path(OwnLevel(2))));
  ASSERT_EQ(testsupport::RunProgram({std::string(RIVULON_BIN_DIR) + "/leveltext", "decompile",
                                     Path(OwnLevel(2)), Path("level2.txt")},
                                    {}, 30),
            0);
  const std::string printed = ReadBytes(Path("level2.txt"));
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      EXPECT_EQ(saved.Get(c, r), expected.Get(c, r)) << "cell " << c << ", " << r << "\n"
                                                     << printed;
    }
  }
  EXPECT_EQ(saved.FillLimit(), 60);
  EXPECT_EQ(saved.Description(), "fixture") << "the editor keeps the description";
  EXPECT_NE(printed.find("fill: 60"), std::string::npos) << printed;

  EXPECT_EQ(ReadBytes(Path("level/level1.dat")), level1Before) << "a shipped level was written";
  EXPECT_FALSE(std::filesystem::exists(Path(OwnLevel(1)))) << "leaving an unchanged level saved it";
  EXPECT_EQ(ReadBytes(Path("level/level2.dat")), ReadBytes(Path("level2.shipped")))
      << "a shipped level was written";
  LevelData level99;
  ASSERT_TRUE(level99.Load(Path(OwnLevel(99)))) << "Next on level 99 saves it";
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      EXPECT_EQ(level99.Get(c, r), level99Expected.Get(c, r))
          << "level 99, cell " << c << ", " << r;
    }
  }

  // The slider and its label (x 268..372, y 255..295) follow numpad plus to level 2's limit; the
  // board left of the tool window shows level 1 again with its "Level 01" after Next on level 99.
  const plat::RgbFrame level1 = ReadCapture(Path("level1.png")),
                       level2 = ReadCapture(Path("level2.png"));
  EXPECT_FALSE(SameArea(level1, level2, 268, 275, 104, 20)) << "numpad plus left the slider";
  EXPECT_FALSE(SameArea(level1, level2, 268, 255, 104, 20)) << "numpad plus left the label";
  EXPECT_FALSE(SameArea(level1, level2, 0, 0, 120, 40)) << "the level number did not change";
  EXPECT_TRUE(SameArea(level1, ReadCapture(Path("back-to-1.png")), 0, 0, 260, 480));
  ExpectReference(Path("drag.png"), "editor-drag.png");
  // Played: the tree and the walls drawn, the clocks, the player at the last start cell.
  ExpectReference(Path("played.png"), "editor-level-played.png");
}

}  // namespace

namespace {

// Level 1 missing and a file in the place of the folder of the player's levels: the level loads
// as the reset board and cannot be saved. The failed F2 is logged and shown; numpad plus then
// stays on level 1 rather than dropping the edit. And the player's own copy that cannot be read
// (a folder in its place) is never saved over: F2 says so.
TEST_F(EditorTest, AFailedSaveIsLoggedAndKeepsTheLevel) {
  std::filesystem::remove(Path("level/level1.dat"));
  std::filesystem::remove_all(Path("data/level"));
  { std::ofstream(Path("data/level")) << "in the way"; }
  const std::string script = "wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" +
                             Drag(2, 2, 3, 2) + kRest +
                             "key F2\nwait 100\ncapture @/failed.png\nkey KeypadPlus\nwait 100\n";
  ASSERT_EQ(Run(script), 0) << Output();
  EXPECT_EQ(Settings().GetValue(GameSettings::kLevel), "1");
  EXPECT_NE(ReadBytes(Path("log.txt")).find("editor: cannot save"), std::string::npos)
      << ReadBytes(Path("log.txt"));
  ExpectReference(Path("failed.png"), "editor-save-failed.png");

  std::filesystem::remove(Path("data/level"));
  std::filesystem::create_directories(Path(OwnLevel(1) + "/in-the-way"));
  ASSERT_EQ(Run("wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + Drag(2, 2, 3, 2) + kRest +
                "key F2\nwait 100\n"),
            0)
      << Output();
  EXPECT_NE(ReadBytes(Path("log.txt")).find("cannot be read and is not saved over"),
            std::string::npos)
      << ReadBytes(Path("log.txt"));
  EXPECT_TRUE(std::filesystem::exists(Path(OwnLevel(1) + "/in-the-way")));
}

}  // namespace

namespace {

// A wall drawn on level 1, then a way out of the level over it, the question answered; the level
// file and the level the run ended on tell what happened. F2 at the end saves whatever the editor
// then holds, so a cancelled question shows up as a saved wall.
TEST_F(EditorTest, UnsavedChangesAreMarkedAndAskedAboutFirst) {
  const std::string level1 = ReadBytes(Path("level/level1.dat"));
  LevelData walled;
  ASSERT_TRUE(walled.Load(Path("level/level1.dat")));
  walled.Set(2, 2, walled.Get(2, 2) ^ WallRight);
  walled.Set(3, 2, walled.Get(3, 2) ^ WallLeft);
  struct Case {
    const char* name;
    std::string steps;  // after the wall, with the pointer at rest
    bool wallSaved;
    const char* level;  // GameSettings::kLevel at exit
  };
  const std::string f2 = "key F2\nwait 100\n";
  const std::vector<Case> cases = {
      {"Escape, cancelled", "key Escape\nwait 100\n" + kCancelAnswer + kRest + f2, true, "1"},
      {"Escape, Escape again", "key Escape\nwait 100\nkey Escape\nwait 100\n" + f2, true, "1"},
      {"Back, discarded", kBackButton + kDiscardAnswer, false, "1"},
      {"Back, saved", kBackButton + kSaveAnswer, true, "1"},
      {"Next, saved", kNextButton + kSaveAnswer, true, "2"},
      {"Next, cancelled", kNextButton + kCancelAnswer + kRest + f2, true, "1"},
      {"numpad minus, discarded", "key KeypadMinus\nwait 100\n" + kDiscardAnswer, false, "99"},
      {"Reload, discarded", kReloadButton + kDiscardAnswer + kRest + f2, false, "1"},
      {"Reload, cancelled", kReloadButton + kCancelAnswer + kRest + f2, true, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path(OwnLevel(1)));
    const std::string script = "wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + kRest +
                               "capture @/clean.png\n" + Drag(2, 2, 3, 2) + kRest +
                               "capture @/marked.png\n" + c.steps + "wait 100\n";
    ASSERT_EQ(Run(script), 0) << Output();
    EXPECT_EQ(ReadBytes(Path("level/level1.dat")), level1) << "the shipped level was written";
    LevelData saved;
    ASSERT_TRUE(saved.Load(
        Path(std::filesystem::exists(Path(OwnLevel(1))) ? OwnLevel(1) : "level/level1.dat")));
    EXPECT_EQ(saved.Get(2, 2), c.wallSaved ? walled.Get(2, 2) : walled.Get(2, 2) ^ WallRight);
    EXPECT_EQ(Settings().GetValue(GameSettings::kLevel), c.level);
    // "Level 01" becomes "Level 01 *" (the label at 10, 10).
    EXPECT_FALSE(
        SameArea(ReadCapture(Path("clean.png")), ReadCapture(Path("marked.png")), 60, 8, 60, 20));
  }
  // The question over the marked level, for the reference.
  std::filesystem::remove(Path(OwnLevel(1)));
  const std::string script = "wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" +
                             Drag(2, 2, 3, 2) + kRest + "key Escape\nwait 100\n" +
                             "move 600 440\nwait 100\ncapture @/question.png\n";
  ASSERT_EQ(Run(script), 0) << Output();
  ExpectReference(Path("question.png"), "editor-unsaved-question.png");
}

// Undo and redo of walls, contents and the fill limit, deeper than 50 steps; a slider run is one
// step. Level 1 starts with fill limit 60.
TEST_F(EditorTest, UndoAndRedoReachFarBack) {
  struct Case {
    const char* name;
    std::string steps;
    uint32_t cell55;  // the content bits of cell (5, 5) saved
    bool wall;        // the wall between (2, 2) and (3, 2) saved
    int fillLimit;
  };
  // 2 slider steps, a wall, then 55 right clicks on (5, 5): 11 rounds of the five contents (after
  // 52 clicks it holds a faucet, after 53 a tree).
  const std::string edits =
      kSliderLeft + kSliderLeft + Drag(2, 2, 3, 2) + Repeat(RightClick(5, 5), 55) + kRest;
  const std::vector<Case> cases = {
      {"53 back, 1 forward", Repeat(kUndo, 53) + kRedo, Tree, true, 58},
      {"all back", Repeat(kUndo, 57), 0, false, 60},
      {"all back and forward", Repeat(kUndo, 57) + Repeat(kRedo, 2), 0, true, 58},
      {"an edit drops the redo", Repeat(kUndo, 3) + RightClick(6, 6) + kRest + kRedo, Faucet, true,
       58},
  };
  LevelData before;
  ASSERT_TRUE(before.Load(Path("level/level1.dat")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path(OwnLevel(1)));
    ASSERT_EQ(Run("wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + edits + c.steps +
                  "key F2\nwait 100\n"),
              0)
        << Output();
    LevelData saved;
    ASSERT_TRUE(saved.Load(Path(OwnLevel(1))));
    const uint32_t contents = Faucet | PlayerStart | Tree | ClockItem;
    EXPECT_EQ(saved.Get(5, 5) & contents, c.cell55);
    EXPECT_EQ((saved.Get(2, 2) ^ before.Get(2, 2)) == WallRight, c.wall);
    EXPECT_EQ(saved.FillLimit(), c.fillLimit);
  }
}

// A level with its start right beside its faucet: test play starts at once, the water catches the
// player and nothing is spent; the editor comes back with the unsaved edit, which test play did
// not save either.
TEST_F(EditorTest, TestPlayPlaysTheEditedLevelAndComesBack) {
  LevelData level;
  level.Reset();
  level.Set(0, 0, 0);
  level.Set(19, 14, 0);
  level.Set(10, 7, PlayerStart);
  level.Set(11, 7, Faucet);
  level.SetFillLimit(90);
  ASSERT_TRUE(level.Save(Path("level/level2.dat")));
  const std::string saved = ReadBytes(Path("level/level2.dat"));
  const std::string script = "wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + kRest +
                             "key KeypadPlus\nwait 100\n" + Drag(2, 2, 3, 2) + kRest +
                             "capture @/edited.png\n" + kTestPlayButton +
                             "hold 200\nkey Left\nwait 3000\ncapture @/caught.png\n" +
                             "key Escape\nwait 300\n" + kRest + "capture @/back.png\n" +
                             // F5 plays again; Escape returns once more.
                             "key F5\nwait 300\ncapture @/again.png\nkey Escape\nwait 300\n";
  ASSERT_EQ(Run(script), 0) << Output();
  const VariableStore settings = Settings();
  EXPECT_FALSE(settings.Has(PlayRound::kLives)) << "test play changed the lives";
  EXPECT_FALSE(settings.Has(GameState::kScore)) << "test play left a score";
  EXPECT_NE(settings.GetValue(GameSettings::kHighestReachedLevel), "2")
      << "test play counted as reached";
  EXPECT_EQ(ReadBytes(Path("level/level2.dat")), saved) << "test play saved the level";
  EXPECT_FALSE(std::filesystem::exists(Path(OwnLevel(2)))) << "test play saved the level";
  const plat::RgbFrame edited = ReadCapture(Path("edited.png")),
                       back = ReadCapture(Path("back.png"));
  EXPECT_TRUE(SameArea(edited, back, 0, 0, 640, 480)) << "the editor came back changed";
  EXPECT_FALSE(SameArea(ReadCapture(Path("again.png")), back, 0, 0, 260, 480));
  ExpectReference(Path("caught.png"), "editor-test-play.png");
}

// Closing the window (the close box) over unsaved work asks first: cancel keeps the game running
// (F2 then saves), save saves and ends it, discard ends it without keeping anything.
TEST_F(EditorTest, ClosingTheWindowOverUnsavedWorkAsksFirst) {
  const struct {
    const char* name;
    std::string steps;
    bool saved;
  } cases[] = {
      {"cancel", kCancelAnswer + kRest + "key F2\nwait 100\n", true},
      {"save", kSaveAnswer + "wait 2000\nkey F2\n", true},
      {"discard", kDiscardAnswer + "wait 2000\nkey F2\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path(OwnLevel(1)));
    ASSERT_EQ(Run("wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + Drag(2, 2, 3, 2) + kRest +
                  "close\nwait 300\n" + c.steps),
              0)
        << Output();
    EXPECT_EQ(std::filesystem::exists(Path(OwnLevel(1))), c.saved);
    EXPECT_FALSE(std::filesystem::exists(Path(OwnLevel(1) + ".recovered")))
        << "an answered question left a recovery copy";
  }
}

// The program ended from outside (here the end of the input script, as a quit signal or the
// console's quit) over unsaved work, in the editor or in its test play: the work is kept beside
// the level, never over it, and offered back the next time the level is opened.
TEST_F(EditorTest, UnsavedWorkIsKeptWhenTheProgramEndsAndOfferedBack) {
  const std::string shipped = ReadBytes(Path("level/level1.dat"));
  LevelData built;
  ASSERT_TRUE(built.Load(Path("level/level1.dat")));
  const std::string edit = "wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + Drag(2, 2, 3, 2);
  for (const std::string& end : {kRest, kRest + kTestPlayButton + "wait 300\n"}) {
    SCOPED_TRACE(end);
    std::filesystem::remove_all(Path("data/level"));
    ASSERT_EQ(Run(edit + end), 0) << Output();
    EXPECT_FALSE(std::filesystem::exists(Path(OwnLevel(1)))) << "the edit was saved as the level";
    EXPECT_EQ(ReadBytes(Path("level/level1.dat")), shipped);
    LevelData kept;
    ASSERT_TRUE(kept.Load(Path(OwnLevel(1) + ".recovered")));
    EXPECT_EQ(kept.Get(2, 2), built.Get(2, 2) ^ WallRight);

    // Taken back (the question's first answer) and saved.
    ASSERT_EQ(Run("wait 300\n" + ClickAt(kTitleEditor) + "wait 300\nclick 265 266\nwait 100\n" +
                  kRest + "key F2\nwait 100\n"),
              0)
        << Output();
    LevelData saved;
    ASSERT_TRUE(saved.Load(Path(OwnLevel(1))));
    EXPECT_EQ(saved.Get(2, 2), built.Get(2, 2) ^ WallRight);
    EXPECT_FALSE(std::filesystem::exists(Path(OwnLevel(1) + ".recovered")));
  }
}

// A level won in test play is no progress: the reached level, the score, the lives and the
// highscores stay as a real game left them (the faucet is walled in, so the first step wins).
TEST_F(EditorTest, WinningInTestPlayChangesNoProgress) {
  LevelData level;
  level.Reset();
  level.Set(5, 7, PlayerStart);
  level.Set(11, 7, Faucet);
  for (uint32_t side : {WallLeft, WallRight, WallTop, WallBottom}) Wall(level, 11, 7, side);
  level.SetFillLimit(10);
  ASSERT_TRUE(level.Save(Path("level/level2.dat")));
  ASSERT_EQ(Run("wait 300\n"), 0) << Output();
  VariableStore settings = Settings();
  settings.SetInt(GameSettings::kHighestReachedLevel, 1);
  settings.SetInt(GameState::kScore, 4321);
  settings.SetInt(PlayRound::kLives, 2);
  ASSERT_TRUE(game_.SaveSettings(settings));
  const std::string scores = ReadBytes(Path("data/high.hsc"));
  ASSERT_FALSE(scores.empty());
  const std::string script = "wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + kRest +
                             "key KeypadPlus\nwait 100\n" + kTestPlayButton +
                             "hold 200\nkey Left\nwait 6000\ncapture @/won.png\n" +
                             "key Return\nwait 300\n" + kRest + "key Escape\nwait 300\n";
  ASSERT_EQ(Run(script), 0) << Output();
  const VariableStore after = Settings();
  EXPECT_EQ(after.GetValue(GameSettings::kHighestReachedLevel), "1") << "test play reached a level";
  EXPECT_EQ(after.GetValue(GameState::kScore), "4321");
  EXPECT_EQ(after.GetValue(PlayRound::kLives), "2");
  EXPECT_EQ(ReadBytes(Path("data/high.hsc")), scores);
}

// The portable layout (the build folder, the Windows zip): F2 keeps the edit in the player's copy
// and never writes the shipped level, and Revert brings the shipped level back into play.
TEST_F(EditorTest, ThePortableLayoutKeepsTheShippedLevelAndRevertWorks) {
  const std::string shipped = ReadBytes(Path("level/level1.dat"));
  ASSERT_FALSE(shipped.empty());
  ASSERT_EQ(Run("wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + Drag(2, 2, 3, 2) + kRest +
                "key F2\nwait 100\ncapture @/edited.png\n"),
            0)
      << Output();
  EXPECT_EQ(ReadBytes(Path("level/level1.dat")), shipped) << "F2 wrote the shipped level";
  LevelData own, built;
  ASSERT_TRUE(own.Load(Path(OwnLevel(1))));
  ASSERT_TRUE(built.Load(Path("level/level1.dat")));
  EXPECT_EQ(own.Get(2, 2), built.Get(2, 2) ^ WallRight);

  ASSERT_EQ(
      Run("wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + kRest + "capture @/own.png\n" +
          kRevertButton + kRevertAnswer + kRest + "capture @/reverted.png\n"),
      0)
      << Output();
  EXPECT_FALSE(std::filesystem::exists(Path(OwnLevel(1)))) << "Revert kept the player's copy";
  EXPECT_EQ(ReadBytes(Path("level/level1.dat")), shipped);
  // The wall at (2, 2) is gone from the board shown.
  EXPECT_FALSE(
      SameArea(ReadCapture(Path("own.png")), ReadCapture(Path("reverted.png")), 64, 64, 64, 32));
}

// The editor in both looks after a game was played in it (the game reads the look's pictures anew
// for every game): the board is the game's, and no sprite shows its colour key.
TEST_F(EditorTest, TheBoardIsDrawnInThePlayersLookWithoutColourKeys) {
  for (const char* look : {"0", "1"}) {
    SCOPED_TRACE(look);
    // The run before ended over the clicks: their recovery copy would be offered first.
    std::filesystem::remove(Path(OwnLevel(1) + ".recovered"));
    VariableStore settings;
    settings.SetValue(GameSettings::kLook, look);
    settings.SetValue("ControlAction", "57");  // Space skips the opening
    ASSERT_TRUE(game_.SaveSettings(settings));
    const std::string script =
        "wait 300\n" + ClickAt(kTitleStart) + "wait 300\nkey Return\nwait 300\nkey Space\n" +
        "wait 300\nkey Escape\nwait 200\nclick 320 245\nwait 300\n" +  // the pause screen's Quit
        ClickAt(kTitleEditor) + "wait 300\n" + RightClick(2, 13) + RightClick(2, 13) +
        Repeat(RightClick(4, 13), 3) + Repeat(RightClick(6, 13), 4) + kRest + "capture @/editor" +
        look + ".png\n";
    ASSERT_EQ(Run(script), 0) << Output();
    const plat::RgbFrame frame = ReadCapture(Path(std::string("editor") + look + ".png"));
    int magenta = 0;
    for (uint32_t pixel : frame.pixels) {
      const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      if (r > 240 && g < 16 && b > 240) ++magenta;
    }
    EXPECT_EQ(magenta, 0);
    ExpectReference(Path(std::string("editor") + look + ".png"),
                    std::string("editor-look") + look + ".png");
  }
}

}  // namespace

namespace {

// The game as installed (program in bin/, data in share/rivulon/, the player's files in their
// data folder), with the player's own copy of level 1: the label says so, Revert asks, cancelling
// keeps the copy, answering removes it and shows the shipped level.
TEST_F(EditorTest, RevertToShippedRemovesThePlayersCopyAfterAsking) {
  namespace fs = std::filesystem;
  fs::create_directories(Path("inst/bin"));
  fs::create_directories(Path("inst/share/rivulon"));
  fs::create_hard_link(Path("Rivulon"), Path("inst/bin/Rivulon"));
  fs::create_symlink(Path("Rivulon.wad"), Path("inst/share/rivulon/Rivulon.wad"));
  fs::create_directory_symlink(Path("level"), Path("inst/share/rivulon/level"));
  LevelData own;
  ASSERT_TRUE(own.Load(Path("level/level1.dat")));
  own.Set(2, 2, own.Get(2, 2) | PlayerStart);
  fs::create_directories(Path("xdg/rivulon/level"));
  const std::string copy = Path("xdg/rivulon/level/level1.dat");
  const std::string shipped = ReadBytes(Path("level/level1.dat"));

  auto run = [&](const std::string& steps) {
    ASSERT_TRUE(own.Save(copy));
    const std::string script = "wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + kRest +
                               "capture " + Path("own.png") + "\n" + kRevertButton + steps + kRest +
                               "capture " + Path("after.png") + "\n";
    std::ofstream(Path("revert.txt")) << script;
    testsupport::ProcessSetup setup = game_.Setup({{"XDG_DATA_HOME=" + Path("xdg")}});
    setup.cwd = Path("inst");
    ASSERT_EQ(testsupport::RunProgram({Path("inst/bin/Rivulon"), "--backend=headless",
                                       "--script=" + Path("revert.txt")},
                                      setup, 60),
              0)
        << ReadBytes(Path("output.txt"));
  };

  run(kCancelAnswer);
  EXPECT_TRUE(fs::exists(copy)) << "cancelling removed the copy";
  // The label's start and the extra start at (2, 2) as before (a tool tip may linger further
  // right).
  EXPECT_TRUE(
      SameArea(ReadCapture(Path("own.png")), ReadCapture(Path("after.png")), 0, 0, 110, 110));

  run(kRevertAnswer);
  EXPECT_FALSE(fs::exists(copy)) << "the player's copy is still there";
  EXPECT_EQ(ReadBytes(Path("level/level1.dat")), shipped) << "the shipped level was touched";
  // The label loses "(your copy)" and the extra start at (2, 2) is gone.
  const plat::RgbFrame before = ReadCapture(Path("own.png")),
                       after = ReadCapture(Path("after.png"));
  EXPECT_FALSE(SameArea(before, after, 100, 8, 150, 20));
  EXPECT_FALSE(SameArea(before, after, 64, 56, 32, 40));
}

}  // namespace
