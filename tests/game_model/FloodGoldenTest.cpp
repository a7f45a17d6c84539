// The fast flood against the reference through GameState: on several boards and both looks, the
// two agree on every mask bit, every picture pixel, the phase, the front, the dry totals, the
// score, the sounds and the decision after every call until the level is decided.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>

#include "engine/graphics/ContextDescriptor.h"

#include "tests/game_model/BoardFixture.h"
#include "game/model/GameState.h"

namespace {

// One golden run: both boards get the same depth and look, and build places cells on the cleared
// level before StartLevel, so the two flood kinds start from identical boards; PrintTo lets
// failure messages show the case by its name.
struct GoldenCase {
  const char* name;
  int depth;
  int look;
  std::function<void(Board&)> build;
  int wallAtCall = -1;  // a wall built by the player at this call, -1 for none
  friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }
};

// Checks every observable result of the two boards. It uses ASSERT, so the first difference ends
// Compare itself but not the calling test, which is why the loop checks HasFatalFailure
// afterwards.
void Compare(Board& fast, Board& ref, int call) {
  SCOPED_TRACE(call);
  ASSERT_EQ(fast.state.waterPhase, ref.state.waterPhase);
  ASSERT_EQ(fast.state.FrontEmpty(), ref.state.FrontEmpty());
  ASSERT_TRUE(*fast.state.Mask() == *ref.state.Mask());
  // Compares raw picture bytes over the fast board's PictureSize; both boards are built with the
  // same depth and look.
  ASSERT_EQ(0, std::memcmp(fast.PictureBytes(), ref.PictureBytes(), fast.PictureSize()));
  ASSERT_EQ(fast.play.dryTotal, ref.play.dryTotal);
  ASSERT_EQ(fast.vars.GetInt(GameState::kScore), ref.vars.GetInt(GameState::kScore));
  ASSERT_EQ(fast.play.finished, ref.play.finished);
  ASSERT_EQ(fast.play.livesLost, ref.play.livesLost);
  // The sound logs are compared as whole strings, so the order of starts and stops must match too,
  // not just the final sounds.
  ASSERT_EQ(fast.sounds.log, ref.sounds.log);
}

class FloodGolden : public ::testing::TestWithParam<GoldenCase> {};

}  // namespace

TEST_P(FloodGolden, FastMatchesReferenceAtEveryCall) {
  const GoldenCase& c = GetParam();
  // The two boards differ only in FloodKind; any difference Compare finds therefore comes from the
  // flood code.
  Board fast(GameState::FloodKind::Fast, c.depth, c.look);
  Board ref(GameState::FloodKind::Reference, c.depth, c.look);
  // Each board goes through the same order: clear, build, StartLevel, then StartWater. Compare at
  // call -1 checks the state before the first Tick.
  for (Board* b : {&fast, &ref}) {
    b->ClearLevel();
    c.build(*b);
    b->state.StartLevel();
    b->state.StartWater();
  }
  Compare(fast, ref, -1);
  int call = 0;
  for (; !ref.state.FrontEmpty() && call < 5000; ++call) {
    for (Board* b : {&fast, &ref}) {
      // The wall goes in before that call's Tick, at the player's position and on both boards, so
      // the flood meets it at the same moment in each.
      if (call == c.wallAtCall) b->state.BuildWall(b->play.x, b->play.y, WallTop);
      b->Tick();
    }
    Compare(fast, ref, call);
    // Needed because a fatal failure inside Compare returns only from Compare; without this check
    // the loop would keep ticking boards that already differ.
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(fast.state.FrontEmpty());
  // The level is decided: either won, or exactly one life lost.
  EXPECT_TRUE(fast.play.finished || fast.play.livesLost == 1);
  // 640 x 480 = 307200 bits set, since water and the dry fill together cover every pixel.
  EXPECT_EQ(fast.state.Mask()->Count(), 640u * 480u);  // water and dry fill cover the board
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FloodGolden,
    ::testing::Values(GoldenCase{"open", 16, 1,
                                 [](Board& b) { b.Add(19, 14, Faucet), b.Add(0, 0, PlayerStart); }},
                      GoldenCase{"walled_rooms_classic", 16, 0,
                                 [](Board& b) {
                                   b.Add(10, 7, Faucet), b.Add(2, 2, PlayerStart);
                                   b.WallBox(1, 1, 5, 4), b.WallBox(12, 9, 18, 13),
                                       b.WallBox(8, 5, 12, 9);
                                 }},
                      GoldenCase{"walls_meeting_at_corners", 15, 1,
                                 [](Board& b) {
                                   b.Add(0, 14, Faucet), b.Add(15, 3, PlayerStart);
                                   b.WallBox(3, 3, 6, 6), b.WallBox(7, 7, 9, 9),
                                       b.WallBox(7, 1, 8, 2);
                                   b.AddWall(10, 4, WallLeft), b.AddWall(10, 4, WallBottom);
                                 }},
                      GoldenCase{"faucet_beside_walls", 16, 1,
                                 [](Board& b) {
                                   b.Add(5, 5, Faucet), b.Add(18, 13, PlayerStart);
                                   b.AddWall(5, 5, WallLeft), b.AddWall(5, 5, WallTop),
                                       b.AddWall(6, 5, WallBottom);
                                   b.AddWall(4, 6, WallRight);
                                 }},
                      GoldenCase{"trees_two_faucets_classic", 15, 0,
                                 [](Board& b) {
                                   b.Add(0, 0, Faucet), b.Add(19, 0, Faucet),
                                       b.Add(9, 12, PlayerStart);
                                   b.Add(3, 10, Tree), b.Add(15, 12, Tree);
                                   b.WallBox(7, 10, 11, 14);
                                 }},
                      GoldenCase{"player_in_water_with_wall_built", 16, 1,
                                 [](Board& b) {
                                   // The player starts on the cell right below the faucet, and
                                   // wallAtCall 40 builds a wall at the player's spot while water
                                   // is already flowing.
                                   b.Add(10, 7, Faucet), b.Add(10, 8, PlayerStart);
                                   b.WallBox(0, 0, 3, 3);
                                 },
                                 40}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs BlendWaterPixel against the engine's CopyAreaAlpha on a single pixel, with 2000 random
// triples for each depth.
TEST(FloodBlend, MatchesTheEngineAlphaCopy) {
  std::mt19937 rng(3);
  for (int depth : {15, 16}) {
    for (int i = 0; i < 2000; ++i) {
      uint16_t src = uint16_t(rng()), dst = uint16_t(rng());
      // For depth 15 the top bit is cleared, so both inputs stay within 15 bits.
      if (depth == 15) src &= 0x7FFF, dst &= 0x7FFF;
      // alpha covers 0 to 32 inclusive, both ends included.
      const int alpha = int(rng() % 33);
      uint16_t out = dst;
      CContextDescriptor from, to;
      // The descriptors view src and out as 1x1 images. out starts as dst, so after the copy it
      // holds the engine's blend of src over dst.
      from.ViewImage(reinterpret_cast<uint8_t*>(&src), 1, 1, depth, nullptr);
      to.ViewImage(reinterpret_cast<uint8_t*>(&out), 1, 1, depth, nullptr);
      from.CopyAreaAlpha(0, 0, 1, 1, 0, 0, alpha, &to);
      ASSERT_EQ(BlendWaterPixel(dst, src, alpha, depth), out)
          << depth << " " << src << " " << dst << " " << alpha;
    }
  }
}
