// The level text form: what the parser refuses (with the line it names), and that printing and
// parsing give back any level exactly, including walls recorded on one side only, unusual bits
// and texts with control bytes. Compiles the tool's LevelText unit in.
#include <gtest/gtest.h>

#include <string>

#include "../../tools/leveltext/LevelText.cpp"

namespace {

using leveltext::Level;

const std::string kHeader = "description: d\nauthor: a\nfill: 60\nboard:\n";

std::string EmptyBoard() {
  std::string board;
  for (int i = 0; i < 31; ++i) board += (i % 2 ? "|" : "+") + std::string("\n");
  return board;
}

TEST(LevelTextTest, ParsesWallsOnBothSidesContentsAndTheFill) {
  std::string text = kHeader + "+--+\n|SF|  |T \n";
  for (int i = 2; i < 31; ++i) text += "\n";
  Level level;
  std::string error;
  ASSERT_TRUE(leveltext::Parse(text, level, error)) << error;
  EXPECT_EQ(level.fill, 60);
  EXPECT_EQ(level.Get(0, 0), leveltext::kWallTop | leveltext::kWallLeft | leveltext::kWallRight |
                                 leveltext::kPlayerStart | leveltext::kFaucet);
  EXPECT_EQ(level.Get(1, 0),
            leveltext::kWallLeft | leveltext::kWallRight);  // the shared edge and the next one
  EXPECT_EQ(level.Get(2, 0), leveltext::kWallLeft | leveltext::kTree);
}

TEST(LevelTextTest, RefusesMalformedTextNamingTheLine) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"description: d\n", "no board"},
      {kHeader + "+--+\n", "board cut short"},
      {kHeader + "+-x+\n" + EmptyBoard(), "line 5:"},
      {kHeader + "+\n|Q \n" + EmptyBoard(), "line 6:"},
      {kHeader + "+\n#  \n" + EmptyBoard(), "line 6:"},
      {kHeader + std::string(62, '+') + "\n" + EmptyBoard(), "line 5:"},
      {"fill: lots\n", "line 1:"},
      {"colour: red\n", "line 1:"},
      {"description: bad \\q escape\n", "line 1:"},
      {"cell 20 0 1\n", "line 1:"},
      {"cell 0 0 0x1FFFFFFFF\n", "line 1:"},
      {kHeader + EmptyBoard() + "board:\n", "second board"},
  };
  for (const auto& c : cases) {
    Level level;
    std::string error;
    EXPECT_FALSE(leveltext::Parse(c.text, level, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(LevelTextTest, PrintThenParseGivesBackAnyLevel) {
  Level level;
  level.description = "Tabs\tand \\ backslashes\x01";
  level.author = "";
  level.fill = -7;
  level.At(0, 0) = leveltext::kWallTop | leveltext::kWallLeft;  // border walls
  level.At(3, 4) = leveltext::kWallRight;                       // unpaired: (4, 4) lacks WallLeft
  level.At(5, 5) =
      leveltext::kFaucet | leveltext::kPlayerStart | leveltext::kClock;   // three contents
  level.At(6, 6) = 0x80000200 | leveltext::kTree | leveltext::kDeadTree;  // bits without meaning
  level.At(19, 14) = leveltext::kWallBottom | leveltext::kWallRight;
  level.At(9, 7) = leveltext::kWallBottom;
  level.At(9, 8) = leveltext::kWallTop;
  Level back;
  std::string error;
  const std::string text = leveltext::Print(level);
  ASSERT_TRUE(leveltext::Parse(text, back, error)) << error << "\n" << text;
  EXPECT_EQ(back.description, level.description);
  EXPECT_EQ(back.author, level.author);
  EXPECT_EQ(back.fill, level.fill);
  for (int i = 0; i < leveltext::kColumns * leveltext::kRows; ++i)
    EXPECT_EQ(back.cells[i], level.cells[i]) << i;
  EXPECT_EQ(leveltext::Print(back), text);
  // The file form too: LevelData writes and reads the same level.
  const Level file = leveltext::Decode(leveltext::Encode(level));
  EXPECT_EQ(leveltext::Print(file), text);
}

}  // namespace
