// LevelData: clamped reads, guarded writes, the file layout and its extension rules.
#include <gtest/gtest.h>

#include "engine/frame/VariableStore.h"
#include "game/model/LevelData.h"
#include "tests/support/TempDir.h"

namespace {

// Little-endian, low byte first: U16(0x1234) gives the bytes 0x34, 0x12.
std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
// Low half first, so U32 gives the four little-endian bytes of the file's 32-bit words.
std::string U32(uint32_t v) { return U16(uint16_t(v)) + U16(uint16_t(v >> 16)); }

// Cells with word i at index i, then the given tail.
std::string LevelBytes(const std::string& tail) {
  // Builds 300 words, one for each of the 20 x 15 cells, 1200 bytes in all, with word i = 3i; the
  // tail then supplies the text fields and any extension.
  std::string bytes;
  for (uint32_t i = 0; i < 300; ++i) bytes += U32(i * 3);
  return bytes + tail;
}

// The store is attached so Load and Save go through kFillLimit. It starts at 37, so a load that
// leaves the store alone still shows 37.
class LevelDataFiles : public TempDirTest {
 protected:
  VariableStore vars;
  LevelData level;
  void SetUp() override {
    TempDirTest::SetUp();
    level.AttachVariables(&vars);
    vars.SetInt(LevelData::kFillLimit, 37);
  }
};

}  // namespace

// A new LevelData already holds the reset board: a start at (0, 0) and a faucet at (19, 14).
TEST(LevelDataCells, ResetBoardAndClampedAccess) {
  LevelData level;
  EXPECT_EQ(level.Get(0, 0), uint32_t(PlayerStart));
  EXPECT_EQ(level.Get(19, 14), uint32_t(Faucet));
  EXPECT_EQ(level.Description(), "no desc");
  EXPECT_EQ(level.Author(), "nobody");
  EXPECT_EQ(level.FillLimit(), 50);

  level.Set(0, 14, 0x1234);
  level.Set(19, 0, 0x4321);
  // Reads clamp each coordinate: (-3, 20) reads (0, 14), and (25, -1) reads (19, 0).
  EXPECT_EQ(level.Get(-3, 20), 0x1234u);
  EXPECT_EQ(level.Get(25, -1), 0x4321u);

  const uint64_t before = level.Revision();
  // Writes outside columns 0..19 or rows 0..14 are dropped without bumping Revision and without
  // touching the clamped edge cells.
  for (auto [c, r] : {std::pair{20, 0}, {0, 15}, {-1, 3}, {3, -1}}) level.Set(c, r, 0xFFFF);
  EXPECT_EQ(level.Revision(), before);
  EXPECT_EQ(level.Get(19, 0), 0x4321u);
  EXPECT_EQ(level.Get(0, 14), 0x1234u);
}

TEST_F(LevelDataFiles, SaveLoadRoundTripKeepsCellsTextsAndCurrentFillLimit) {
  for (int c = 0; c < 20; ++c)
    for (int r = 0; r < 15; ++r) level.Set(c, r, uint32_t(c * 1000 + r) | 0x80000000u);
  // Nine bytes with an embedded NUL: the description's length is stored, so it is not cut at the
  // NUL.
  level.SetDescription(std::string("two\0words", 9));
  level.SetAuthor("me");
  level.SetFillLimit(11);  // the level's own field is not what Save writes
  vars.SetInt(LevelData::kFillLimit, 65);
  ASSERT_TRUE(level.Save(Path("level1.dat")));

  // Set to 3 before loading, so the 65 checked below can only have come from the file.
  vars.SetInt(LevelData::kFillLimit, 3);
  LevelData loaded;
  loaded.AttachVariables(&vars);
  ASSERT_TRUE(loaded.Load(Path("level1.dat")));
  for (int c = 0; c < 20; ++c)
    for (int r = 0; r < 15; ++r) EXPECT_EQ(loaded.Get(c, r), level.Get(c, r));
  EXPECT_EQ(loaded.Description(), std::string("two\0words", 9));
  EXPECT_EQ(loaded.Author(), "me");
  EXPECT_EQ(loaded.FillLimit(), 65);
  EXPECT_EQ(vars.GetInt(LevelData::kFillLimit), 65);
  // 1200 cell bytes, a 2-byte length and 9 description bytes, a 2-byte length and 2 author bytes,
  // then an 8-byte extension of two words.
  EXPECT_EQ(ReadBytes(Path("level1.dat")).size(), 1200u + 2 + 9 + 2 + 2 + 8);
  // Cell words are column-major: cell (1, 0) is word 15.
  EXPECT_EQ(ReadBytes(Path("level1.dat")).substr(60, 4), U32(1000 | 0x80000000u));
}

TEST_F(LevelDataFiles, ExtensionDecidesWhetherFillLimitChanges) {
  struct Case {
    const char* what;
    std::string tail;
    int32_t fillLimit;
  };
  // Each tail holds empty description and author lengths, then an optional marker word and limit
  // word. Only the 4660 marker changes the store; with the limit word missing, the store reads 0.
  const Case cases[] = {
      {"ends after author (1204 bytes)", U16(0) + U16(0), 37},
      {"marker with limit 65", U16(0) + U16(0) + U32(4660) + U32(65), 65},
      {"other marker", U16(0) + U16(0) + U32(4661) + U32(65), 37},
      {"marker without limit", U16(0) + U16(0) + U32(4660), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset every time, since an earlier case may have changed the store.
    vars.SetInt(LevelData::kFillLimit, 37);
    WriteBytes(Path("l.dat"), LevelBytes(c.tail));
    ASSERT_TRUE(level.Load(Path("l.dat")));
    EXPECT_EQ(level.Description(), "");
    EXPECT_EQ(level.Author(), "");
    // Word 299 is cell (19, 14) in column-major order (19 x 15 + 14), holding 3 x 299 = 897.
    EXPECT_EQ(level.Get(19, 14), 3u * 299);
    EXPECT_EQ(vars.GetInt(LevelData::kFillLimit), c.fillLimit);
  }
}

TEST_F(LevelDataFiles, MissingAndShortFilesLeaveTheResetBoard) {
  level.Set(5, 5, WallTop);
  // A failed load still resets the board: the wall at (5, 5) is gone and the start and faucet are
  // back.
  EXPECT_FALSE(level.Load(Path("level77.dat")));
  EXPECT_EQ(level.Get(5, 5), 0u);
  EXPECT_EQ(level.Get(0, 0), uint32_t(PlayerStart));
  EXPECT_EQ(level.Get(19, 14), uint32_t(Faucet));

  // Six bytes: word 0 whole, the low half of word 1, everything else as reset.
  WriteBytes(Path("short.dat"), U32(0x11) + U16(0x2222));
  ASSERT_TRUE(level.Load(Path("short.dat")));
  // Column-major, so word 1 is cell (0, 1); it holds only the two bytes the file had.
  EXPECT_EQ(level.Get(0, 0), 0x11u);
  EXPECT_EQ(level.Get(0, 1), 0x2222u);
  EXPECT_EQ(level.Get(19, 14), uint32_t(Faucet));
  EXPECT_EQ(level.Description(), "");
  // No extension was read, so the fill limit in the store stays at 37.
  EXPECT_EQ(vars.GetInt(LevelData::kFillLimit), 37);

  // A description longer than the file is cut to what the file holds.
  WriteBytes(Path("cut.dat"), LevelBytes(U16(500) + "abc"));
  ASSERT_TRUE(level.Load(Path("cut.dat")));
  // The length field says 500, but only the three bytes the file holds are kept.
  EXPECT_EQ(level.Description(), "abc");
}

TEST_F(LevelDataFiles, SaveIntoAMissingFolderFails) {
  EXPECT_FALSE(level.Save(Path("no_such_dir/level1.dat")));
  // Save does not create missing folders.
  EXPECT_FALSE(std::filesystem::exists(Path("no_such_dir")));
}
