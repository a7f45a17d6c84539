// GameState: level start, movement tests, wall building, and the flood's phases, sweep,
// decision and score.
#include <gtest/gtest.h>

#include "tests/game_model/BoardFixture.h"
#include "game/model/GameState.h"
#include "game/model/LevelData.h"

namespace {

class GameStateBoard : public ::testing::Test {
 protected:
  Board b;
  void SetUp() override { b.ClearLevel(); }
  GameState& gs() { return b.state; }
};

}  // namespace

TEST_F(GameStateBoard, StartLevelTakesStartTreesAndDrawsWallLines) {
  b.Add(2, 3, PlayerStart), b.Add(7, 1, PlayerStart), b.Add(4, 4, Tree);
  b.AddWall(5, 5, WallRight);
  gs().started = gs().frozen = gs().clockActive = true;
  gs().StartLevel();
  EXPECT_EQ(b.play.x, 224);  // the last start cell by column, then row
  EXPECT_EQ(b.play.y, 32);
  EXPECT_EQ(b.Level().Get(2, 3) & PlayerStart, 0u);
  EXPECT_EQ(b.Level().Get(7, 1) & PlayerStart, 0u);
  EXPECT_TRUE(gs().hasTrees);
  EXPECT_FALSE(gs().started || gs().frozen || gs().clockActive);
  EXPECT_EQ(b.play.resets, 1);
  // The wall's two sides: column 191 of cell (5, 5) and column 192 of cell (6, 5).
  for (int y = 160; y < 192; ++y) EXPECT_TRUE(gs().MaskAt(191, y) && gs().MaskAt(192, y)) << y;
  EXPECT_FALSE(gs().MaskAt(191, 192));
  EXPECT_EQ(gs().Mask()->Count(), 64u);
}

TEST_F(GameStateBoard, CanMoveAtBoardEdgesAndWalls) {
  b.AddWall(3, 3, WallRight);  // between cells (3, 3) and (4, 3)
  b.AddWall(8, 8, WallTop);    // between cells (8, 7) and (8, 8)
  gs().StartLevel();
  struct Case {
    int x, y, dx, dy;
    bool ok;
  };
  const Case cases[] = {
      {608, 0, 4, 0, false},    {604, 0, 4, 0, true},     {0, 0, -4, 0, false},
      {0, 0, 0, -4, false},     {0, 448, 0, 4, false},    {0, 444, 0, 4, true},
      {96, 96, 4, 0, false},    {128, 96, -4, 0, false},  {96, 80, 4, 0, false},
      {96, 128, 4, 0, true},    {256, 256, 0, -4, false}, {256, 224, 0, 4, false},
      {240, 256, 0, -4, false}, {288, 256, 0, -4, true},  {100, 96, 4, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gs().CanMove(c.x, c.y, c.dx, c.dy), c.ok)
        << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
  }
}

TEST_F(GameStateBoard, TreesBlockAndClocksAreCollectedEvenWhenTheMoveFails) {
  b.Add(4, 2, ClockItem);
  b.Add(5, 2, Tree);
  gs().StartLevel();
  // A box at (140, 64) covers columns 4 and 5: the clock's column is visited first.
  EXPECT_FALSE(gs().RectFree(140, 64));
  EXPECT_EQ(b.Level().Get(4, 2) & ClockItem, 0u);
  EXPECT_TRUE(gs().clockActive);
  EXPECT_EQ(gs().clockTime, 5000);
  EXPECT_EQ(b.sounds.log, "-Water-Bonus+Clock");
}

TEST_F(GameStateBoard, BuildWallPairsAndRedrawsTheEndCorners) {
  gs().StartLevel();
  // "left" builds at the player's (x, y): the left edge of the cell under the side's middle.
  gs().BuildWall(160, 100, WallLeft);  // y + 16 = 116 -> row 3, column 5
  EXPECT_EQ(b.Level().Get(5, 3), uint32_t(WallLeft));
  EXPECT_EQ(b.Level().Get(4, 3), uint32_t(WallRight));
  // The outer corner tile now shows in the diagonal cells: (4, 2)'s bottom-right quadrant
  // (its diagonal neighbour (5, 3) has WallLeft) and (4, 4)'s top-right one.
  auto quadrantIsBackground = [&](int x, int y) {
    const uint16_t* pic = reinterpret_cast<const uint16_t*>(b.PictureBytes());
    const uint16_t* back = BoardPictures::Pixels(b.pictures.background);
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i)
        if (pic[(y + j) * 640 + x + i] != back[(y + j) * 640 + x + i]) return false;
    return true;
  };
  EXPECT_FALSE(quadrantIsBackground(144, 80));   // (4, 2) bottom-right
  EXPECT_FALSE(quadrantIsBackground(144, 128));  // (4, 4) top-right
  EXPECT_TRUE(quadrantIsBackground(128, 80));    // (4, 2) bottom-left stays plain
  for (int y = 96; y < 128; ++y) EXPECT_TRUE(gs().MaskAt(159, y) && gs().MaskAt(160, y));

  // Building it again changes nothing; an edge wall has no partner.
  const std::vector<uint8_t> before(b.PictureBytes(), b.PictureBytes() + b.PictureSize());
  gs().BuildWall(160, 100, WallLeft);
  EXPECT_EQ(0, std::memcmp(before.data(), b.PictureBytes(), before.size()));
  gs().BuildWall(0, 0, WallTop);
  EXPECT_EQ(b.Level().Get(0, 0), uint32_t(WallTop));
  // "right" at (x + 31, y) and "down" at (x, y + 31) from a player at (32, 32).
  gs().BuildWall(63, 32, WallRight);
  EXPECT_TRUE(b.Level().Get(1, 1) & WallRight);
  EXPECT_TRUE(b.Level().Get(2, 1) & WallLeft);
  gs().BuildWall(32, 63, WallBottom);
  EXPECT_TRUE(b.Level().Get(1, 1) & WallBottom);
  EXPECT_TRUE(b.Level().Get(1, 2) & WallTop);
}

TEST_F(GameStateBoard, FullyWetBoardLosesEvenWithFillLimitZero) {
  // Two faucets meet without a gap; the player stands in water, so the dry fill ends at once.
  b.Add(0, 0, Faucet), b.Add(19, 14, Faucet), b.Add(10, 7, PlayerStart);
  b.vars.SetInt(LevelData::kFillLimit, 0);
  gs().StartLevel();
  gs().StartWater();
  EXPECT_EQ(b.sounds.log, "+Water");
  while (gs().waterPhase == GameState::Flowing) b.Tick();
  EXPECT_EQ(gs().Mask()->Count(), 640u * 480u);
  EXPECT_EQ(b.sounds.log, "+Water-Water+Bonus");
  b.Tick();  // the dry fill's start pixel is wet: the sweep finds nothing, the board is full
  EXPECT_TRUE(gs().FrontEmpty());
  EXPECT_EQ(b.play.dryTotal, 0u);
  EXPECT_EQ(b.play.livesLost, 1);
  EXPECT_FALSE(b.play.finished);
  EXPECT_EQ(b.sounds.log, "+Water-Water+Bonus-Bonus");
}

TEST_F(GameStateBoard, FillLimitComparisonIsStrict) {
  for (uint32_t extra : {0u, 1u}) {
    SCOPED_TRACE(extra);
    Board board;
    board.ClearLevel();
    board.Add(0, 0, Faucet), board.Add(0, 0, PlayerStart);
    board.vars.SetInt(LevelData::kFillLimit, 30);
    board.state.StartLevel();
    board.state.StartWater();
    while (board.state.waterPhase == GameState::Flowing) board.Tick();
    board.play.dryTotal = 30 * 3072 + extra;  // as if earlier calls had counted these
    board.Tick();
    EXPECT_EQ(board.play.finished, extra == 1);
    EXPECT_EQ(board.play.livesLost, extra == 1 ? 0 : 1);
  }
}

TEST_F(GameStateBoard, EnclosedRegionIsSweptAndCountedWithScore) {
  // Room of cells (2..4, 2..3): walls on its edges; inside, 96 x 64 pixels less the wall lines.
  b.WallBox(2, 2, 4, 3);
  b.Add(15, 10, Faucet), b.Add(15, 11, PlayerStart);
  b.vars.SetInt(LevelData::kFillLimit, 1);
  b.vars.SetInt(GameState::kScore, 5);
  gs().StartLevel();
  gs().StartWater();
  int phases = 0;
  int32_t score = 5;
  while (!gs().FrontEmpty()) {
    const int before = gs().waterPhase;
    const uint32_t dryBefore = b.play.dryTotal;
    b.Tick();
    score += int32_t((b.play.dryTotal - dryBefore) / 20);  // each call rounds down
    if (gs().waterPhase != before) phases = phases * 10 + gs().waterPhase;
  }
  EXPECT_EQ(phases, 23);  // dry fill at the player (in water), then the sweep
  const uint32_t room = (96 - 2) * (64 - 2);
  EXPECT_EQ(b.play.dryTotal, room);
  EXPECT_TRUE(b.play.finished);
  EXPECT_EQ(b.vars.GetInt(GameState::kScore), score);
  EXPECT_GT(score, 5 + int32_t(room / 20) - 60);
}

TEST_F(GameStateBoard, TreesWinWhateverTheFillLimitAndFrozenStopsTheFlood) {
  b.Add(3, 3, Faucet), b.Add(3, 4, PlayerStart), b.Add(10, 10, Tree);
  b.vars.SetInt(LevelData::kFillLimit, 100);
  gs().StartLevel();
  gs().StartWater();
  b.Tick();
  gs().frozen = true;
  const size_t wet = gs().Mask()->Count();
  for (int i = 0; i < 10; ++i) b.Tick();
  EXPECT_EQ(gs().Mask()->Count(), wet);
  gs().frozen = false;
  while (!gs().FrontEmpty()) b.Tick();
  EXPECT_TRUE(b.play.finished);
}
