// LevelRecords: a win improves each record on its own, and the file reads back exactly what was
// written and refuses everything else without touching the records held.
#include <gtest/gtest.h>

#include <string>

#include "game/model/LevelRecords.h"

TEST(LevelRecords, EachRecordKeepsItsOwnBestAndOutOfRangeWinsAreRefused) {
  LevelRecords records;
  EXPECT_EQ(records.Find(3), nullptr);
  EXPECT_TRUE(records.NoteWin(3, 400, 6));
  // A lower score with fewer walls: only the walls improve.
  EXPECT_TRUE(records.NoteWin(3, 350, 4));
  // A higher score with more walls: only the score improves.
  EXPECT_TRUE(records.NoteWin(3, 500, 9));
  EXPECT_FALSE(records.NoteWin(3, 500, 4)) << "the same again changes nothing";
  ASSERT_NE(records.Find(3), nullptr);
  EXPECT_EQ(records.Find(3)->bestScore, 500);
  EXPECT_EQ(records.Find(3)->fewestWalls, 4);
  struct Win {
    int level, score, walls;
  };
  for (const Win& w : {Win{0, 1, 1}, Win{100, 1, 1}, Win{5, -1, 1}, Win{5, 1, -1},
                       Win{5, 1, LevelRecords::kMostWalls}})
    EXPECT_FALSE(records.NoteWin(w.level, w.score, w.walls)) << w.level << " " << w.score;
  EXPECT_EQ(records.All().size(), 1u);
}

TEST(LevelRecords, TheFileRoundTripsAndAnythingElseIsRefusedWithoutAChange) {
  LevelRecords written;
  written.NoteWin(99, 2147483647, 0);
  written.NoteWin(1, 0, 999);
  written.NoteWin(12, 345, 7);
  const std::string file = written.Encode();
  EXPECT_EQ(file, "rivulon records 1\n1 0 999\n12 345 7\n99 2147483647 0\n");
  LevelRecords read;
  ASSERT_TRUE(read.Decode(file));
  EXPECT_EQ(read.Encode(), file);
  ASSERT_TRUE(read.Decode("rivulon records 1\n"));
  EXPECT_TRUE(read.All().empty());

  const char* const damaged[] = {
      "",
      "rivulon records 2\n1 5 5\n",
      "rivulon records 1",                        // the header cut short
      "rivulon records 1\n1 5 5",                 // the last line cut short
      "rivulon records 1\n0 5 5\n",               // no level 0
      "rivulon records 1\n100 5 5\n",             // nor 100
      "rivulon records 1\n5 5 5\n5 6 6\n",        // a level twice
      "rivulon records 1\n6 5 5\n5 5 5\n",        // levels falling
      "rivulon records 1\n5 -5 5\n",              // a sign
      "rivulon records 1\n5 2147483648 5\n",      // a score past 32 bits
      "rivulon records 1\n5 5 1000\n",            // more walls than a board has
      "rivulon records 1\n5  5 5\n",              // two spaces
      "rivulon records 1\n5 5 5 5\n",             // a field too many
      "rivulon records 1\n5 5\n",                 // one too few
      "rivulon records 1\n5 99999999999999 5\n",  // a number too long
      "rivulon records 1\n35 00 4\n",             // a number spelt with a leading zero
  };
  for (const char* bytes : damaged) {
    LevelRecords kept = written;
    EXPECT_FALSE(kept.Decode(bytes)) << bytes;
    EXPECT_EQ(kept.Encode(), file) << bytes;
  }
}
