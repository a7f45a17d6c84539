// The level editor end to end: the real game, headless, edits a small fixture level with mouse
// drags, right clicks, the fill-limit slider and F2, changes levels with the numpad and the tool
// window, and leaves; the level files it wrote are read back with the game's level reader and
// printed with the leveltext tool.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/model/LevelData.h"
#include "tests/e2e_options_editor/GameCopy.h"

namespace {

// Places in the editor: the tool window's buttons and the slider's left arrow, the centre of a
// cell, and a point on the board away from the tool window.
const std::string kNextButton = "click 320 159\nwait 100\n";
const std::string kBackButton = "click 320 339\nwait 300\n";
const std::string kSliderLeft = "click 280 315\nwait 100\n";
const std::string kSliderRight = "click 360 315\nwait 100\n";
const std::string kRest = "move 600 400\nwait 100\n";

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
  const std::string level1Before = ReadBytes(Path("level/level1.dat"));
  ASSERT_FALSE(level1Before.empty());
  // Level 99 as it is before the run (the shipped one, or the reset board when there is none):
  // the drag on it toggles the wall between (1, 1) and (2, 1), and Next must save exactly that.
  LevelData level99Expected;
  if (!level99Expected.Load(Path("level/level99.dat"))) level99Expected.Reset();
  level99Expected.Set(1, 1, level99Expected.Get(1, 1) ^ WallRight);
  level99Expected.Set(2, 1, level99Expected.Get(2, 1) ^ WallLeft);

  const std::string script =
      "wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" + kRest + "capture @/level1.png\n" +
      // Numpad plus saves level 1 and opens level 2, leaving the slider at level 1's 60.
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
      kSliderLeft + kSliderRight +               // 59, 60 (64, 65 had numpad plus moved it)
      kRest + "key F2\nwait 100\n" + Drag(0, 14, 1, 14) + kBackButton +  // not saved
      // Numpad minus on level 1 opens level 99; Next there saves it and opens level 1.
      ClickAt(kTitleEditor) + "wait 300\n" + kRest + "key KeypadMinus\nwait 100\n" +
      Drag(1, 1, 2, 1) + kNextButton + kRest + "capture @/back-to-1.png\n" + kBackButton +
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
  ASSERT_TRUE(saved.Load(Path("level/level2.dat")));
  ASSERT_EQ(testsupport::RunProgram({std::string(RIVULON_BIN_DIR) + "/leveltext", "decompile",
                                     Path("level/level2.dat"), Path("level2.txt")},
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

  EXPECT_EQ(ReadBytes(Path("level/level1.dat")), level1Before)
      << "saving an unedited level changes nothing";
  LevelData level99;
  ASSERT_TRUE(level99.Load(Path("level/level99.dat"))) << "Next on level 99 saves it";
  for (int c = 0; c < LevelData::kColumns; ++c) {
    for (int r = 0; r < LevelData::kRows; ++r) {
      EXPECT_EQ(level99.Get(c, r), level99Expected.Get(c, r))
          << "level 99, cell " << c << ", " << r;
    }
  }

  // The slider (x 268..372, y 305..325) stays put on numpad plus; the board left of the tool
  // window shows level 1 again with its "Level 01" after Next on level 99.
  const plat::RgbFrame level1 = ReadCapture(Path("level1.png")),
                       level2 = ReadCapture(Path("level2.png"));
  EXPECT_TRUE(SameArea(level1, level2, 268, 305, 104, 20)) << "numpad plus moved the slider";
  EXPECT_FALSE(SameArea(level1, level2, 0, 0, 120, 40)) << "the level number did not change";
  EXPECT_TRUE(SameArea(level1, ReadCapture(Path("back-to-1.png")), 0, 0, 260, 480));
  ExpectReference(Path("drag.png"), "editor-drag.png");
  // Played: the tree and the walls drawn, the clocks, the player at the last start cell.
  ExpectReference(Path("played.png"), "editor-level-played.png");
}

}  // namespace

namespace {

// Level 1's file replaced by a folder that holds a file: it loads as the reset board and cannot be
// replaced. The failed F2 is logged and shown; numpad plus then stays on level 1 rather than
// dropping the edit.
TEST_F(EditorTest, AFailedSaveIsLoggedAndKeepsTheLevel) {
  std::filesystem::remove(Path("level/level1.dat"));
  std::filesystem::create_directories(Path("level/level1.dat/in-the-way"));
  const std::string script = "wait 300\n" + ClickAt(kTitleEditor) + "wait 300\n" +
                             Drag(2, 2, 3, 2) + kRest +
                             "key F2\nwait 100\ncapture @/failed.png\nkey KeypadPlus\nwait 100\n";
  ASSERT_EQ(Run(script), 0) << Output();
  EXPECT_EQ(Settings().GetValue("Level"), "1");
  EXPECT_NE(ReadBytes(Path("log.txt")).find("editor: cannot save"), std::string::npos)
      << ReadBytes(Path("log.txt"));
  ExpectReference(Path("failed.png"), "editor-save-failed.png");
}

}  // namespace
