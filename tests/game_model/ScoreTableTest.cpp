// ScoreTable: placing and inserting in both orders, refusals, and the scrambled file.
#include <gtest/gtest.h>

#include "game/model/ScoreTable.h"
#include "tests/support/TempDir.h"

namespace {

// The table has 10 places with a 30-byte name field, no extra bytes and flags 0, so higher scores
// come first; the default scores fill every place.
ScoreTable DefaultTable() {
  ScoreTable table(10, 30, 0, 0);
  FillDefaultScores(table);
  return table;
}

}  // namespace

TEST(ScoreTableRecords, DefaultTable) {
  ScoreTable table = DefaultTable();
  // Place 1 holds 100000 and each place below holds 10000 less, so place 10 holds 10000.
  for (uint32_t p = 1; p <= 10; ++p) EXPECT_EQ(table.ScoreAt(p), int32_t(110000 - 10000 * p));
  EXPECT_EQ(table.NameAt(3), "-------------------");
  EXPECT_EQ(table.NameAt(7), "-------------------");
  EXPECT_EQ(table.NameAt(9), "Can you at least beat me?");
  EXPECT_EQ(table.NameAt(10), "Create more levels!");
  for (uint32_t p = 1; p <= 10; ++p) EXPECT_LE(table.NameAt(p).size(), 29u);
  // Places count from 1, so 0 and 11 lie outside the table and read as score 0 with an empty name.
  EXPECT_EQ(table.ScoreAt(0), 0);
  EXPECT_EQ(table.ScoreAt(11), 0);
  EXPECT_EQ(table.NameAt(11), "");
}

TEST(ScoreTableRecords, InsertGoesAboveEqualScoresAndDropsTheLast) {
  ScoreTable table = DefaultTable();
  // 50000 ties with place 6, goes above it and pushes every lower entry down by one.
  EXPECT_TRUE(table.Insert(50000, "new"));
  EXPECT_EQ(table.NameAt(6), "new");
  EXPECT_EQ(table.ScoreAt(7), 50000);
  EXPECT_EQ(table.NameAt(7), "Levels: the Rivulon team");
  EXPECT_EQ(table.ScoreAt(10), 20000);  // the old 10 000 dropped out

  // Place gives 0 for a score that would not enter: 5000 is below place 10's 10000 in a full
  // table.
  EXPECT_EQ(table.Place(5000), 0u);
  EXPECT_FALSE(table.Insert(5000, "low"));
  EXPECT_EQ(table.ScoreAt(10), 20000);

  EXPECT_TRUE(table.Insert(999999, "top"));
  EXPECT_EQ(table.NameAt(1), "top");
  EXPECT_EQ(table.ScoreAt(2), 100000);
}

TEST(ScoreTableRecords, ZeroScoreTakesTheLastPlaceOfAZeroTable) {
  ScoreTable table(10, 30, 0, 0);
  // In a table of zeros, a zero ties with every place and goes above all of them, taking place 1;
  // once 1 to 9 hold 100, only place 10 is tied.
  EXPECT_EQ(table.Place(0), 1u);
  for (uint32_t p = 1; p <= 9; ++p) table.Set(p, 100, "x");
  EXPECT_EQ(table.Place(0), 10u);
  EXPECT_TRUE(table.Insert(0, "zero"));
  EXPECT_EQ(table.NameAt(10), "zero");
}

TEST(ScoreTableRecords, AscendingTableKeepsLowScoresFirst) {
  ScoreTable table(3, 8, 2, ScoreTable::kAscending);
  for (uint32_t p = 1; p <= 3; ++p) table.Set(p, int32_t(10 * p), "t");
  // With 10, 20, 30 ascending, 20 goes above the equal 20 at place 2, and 31 is worse than the
  // last place.
  EXPECT_EQ(table.Place(20), 2u);
  EXPECT_EQ(table.Place(31), 0u);
  const uint8_t extra[2] = {7, 9};
  EXPECT_TRUE(table.Insert(5, "fast", extra));
  EXPECT_EQ(table.ScoreAt(1), 5);
  EXPECT_EQ(table.ScoreAt(3), 20);
  const std::string bytes = table.Encode();
  // Each record is a 4-byte score, then the 8-byte name field, then the extra bytes, so the extras
  // sit at offsets 12 and 13; Encode scrambles them too.
  EXPECT_EQ(uint8_t(bytes[12]) ^ 12, 7);  // extra bytes follow the 8-byte name field
  EXPECT_EQ(uint8_t(bytes[13]) ^ 13, 9);
}

TEST(ScoreTableRecords, SetRefusesBadPositionsLongNamesAndMissingStorage) {
  ScoreTable table(10, 30, 0, 0);
  EXPECT_FALSE(table.Set(0, 1, "a"));
  EXPECT_FALSE(table.Set(11, 1, "a"));
  // A 30-byte field holds at most 29 name characters.
  EXPECT_FALSE(table.Set(1, 1, std::string(30, 'n')));
  EXPECT_TRUE(table.Set(1, 1, std::string(29, 'n')));
  EXPECT_EQ(table.NameAt(1), std::string(29, 'n'));

  // Insert cuts a long name to the field instead of losing the score.
  EXPECT_TRUE(table.Insert(5, std::string(40, 'k')));
  EXPECT_EQ(table.NameAt(1), std::string(29, 'k'));

  ScoreTable none(0, 30, 0, 0);
  EXPECT_EQ(none.Count(), 0u);
  EXPECT_FALSE(none.Set(1, 1, "a"));
  EXPECT_EQ(none.Place(100), 0u);
  EXPECT_FALSE(none.Insert(100, "a"));
}

class ScoreTableFile : public TempDirTest {};

TEST_F(ScoreTableFile, ScrambledRoundTrip) {
  ScoreTable table = DefaultTable();
  table.Set(1, 1, "");
  ASSERT_TRUE(table.Save(Path("high.hsc")));
  const std::string bytes = ReadBytes(Path("high.hsc"));
  // 10 records of 4 score bytes plus 30 name bytes make 340 bytes.
  ASSERT_EQ(bytes.size(), 340u);
  // Score 1 is 01 00 00 00, and XOR with offsets 0 to 3 gives 01 01 02 03.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x01\x02\x03", 4));
  // Offsets 0 and 256 are stored plain; all others are XOR-ed with their low byte.
  std::string plain(bytes);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = char(uint8_t(plain[i]) ^ uint8_t(i));
  EXPECT_EQ(bytes[256], plain[256]);
  // Place 9's record starts at 34 * 8 = 272, and its name follows the 4 score bytes.
  EXPECT_EQ(plain.substr(34 * 8 + 4, 25), "Can you at least beat me?");

  ScoreTable loaded(10, 30, 0, 0);
  ASSERT_TRUE(loaded.Load(Path("high.hsc")));
  EXPECT_EQ(loaded.Encode(), table.Encode());
  // Saving leaves memory plain.
  EXPECT_EQ(table.ScoreAt(1), 1);
}

TEST_F(ScoreTableFile, MissingOrShortFileLeavesTheTable) {
  ScoreTable table = DefaultTable();
  const std::string before = table.Encode();
  EXPECT_FALSE(table.Load(Path("none.hsc")));
  WriteBytes(Path("short.hsc"), std::string(339, 'x'));
  // The file is one byte short of 340, so it is refused like a missing one.
  EXPECT_FALSE(table.Load(Path("short.hsc")));
  EXPECT_EQ(table.Encode(), before);
}
