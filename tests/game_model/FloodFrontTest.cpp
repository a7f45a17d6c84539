// WaterFront: the fast front against the ordered-set reference on masks with lines and noise,
// and the step rules at the board's edges.
#include <gtest/gtest.h>

#include <random>

#include "game/flood/FastFront.h"
#include "game/flood/ReferenceFront.h"

namespace {

// Visibility for fronts run without a board picture: every pixel shows water.
struct OpenVisibility : WaterVisibilitySource {
  OpenVisibility() { map.Refresh(level, tiles, 1); }
  bool IsWaterVisible(int x, int y) const override { return WaterVisibleAt(level, tiles, x, y); }
  const WaterVisibilityMap& VisibleMap() const override { return map; }
  LevelData level;
  MaskTileBits tiles;
  WaterVisibilityMap map;
};

struct Pair {
  FloodMask refMask, fastMask;
  ReferenceFront ref;
  FastFront fast;
  OpenVisibility vis;

  void Line(bool row, int at, int from, int to) {
    for (FloodMask* m : {&refMask, &fastMask})
      row ? m->SetRow(at, from, to) : m->SetColumn(at, from, to);
  }
  void Pixel(int x, int y) { refMask.Set(x, y), fastMask.Set(x, y); }
  void Add(int x, int y) { ref.Add(x, y), fast.Add(x, y); }
  // One step of each; false (with a failure recorded) when they differ.
  bool Step() {
    FloodCanvas a, b;
    a.mask = &refMask, b.mask = &fastMask;
    const uint32_t filledRef = ref.Step(a, vis), filledFast = fast.Step(b, vis);
    EXPECT_EQ(filledRef, filledFast);
    EXPECT_EQ(ref.Empty(), fast.Empty());
    EXPECT_TRUE(refMask == fastMask);
    return filledRef == filledFast && ref.Empty() == fast.Empty() && refMask == fastMask;
  }
};

}  // namespace

TEST(FloodFront, FastAgreesWithReferenceOnLinesAndNoise) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 12; ++trial) {
    SCOPED_TRACE(trial);
    Pair p;
    for (int i = int(rng() % 50); i > 0; --i) {
      int a = int(rng() % 640), b = int(rng() % 480), len = int(rng() % 240);
      if (rng() % 2) p.Line(true, b, a, a + len);
      else p.Line(false, a, b, b + len);
    }
    // Noise of single pixels: the two-pixel horizontal jump depends on the order of the visit.
    for (int i = 25000 * (trial % 4); i > 0; --i) p.Pixel(int(rng() % 640), int(rng() % 480));
    for (int i = 1 + int(rng() % 3); i > 0; --i)
      p.Add(int(rng() % 660) - 10, int(rng() % 500) - 10);
    for (int step = 0; !p.ref.Empty(); ++step) {
      ASSERT_TRUE(p.Step()) << "step " << step;
      if (step % 61 == 7) p.Add(int(rng() % 640), int(rng() % 480));
      if (step % 83 == 11) p.Line(rng() % 2, int(rng() % 480), 0, 639);  // a wall built mid-flood
    }
  }
}

TEST(FloodFront, EdgeAndSetPointsKeepTheFrontAliveOneStep) {
  Pair p;
  p.Pixel(100, 100);
  p.Add(-1, 5);
  p.Add(100, 100);
  EXPECT_FALSE(p.fast.Empty());
  ASSERT_TRUE(p.Step());  // nothing to fill, and nothing added
  EXPECT_TRUE(p.fast.Empty());

  // A point at x = 639 adds (640, y) and (641, y); they keep the front non-empty, then vanish.
  for (int y = 0; y < 480; ++y) p.Line(true, y, 0, 638);
  p.Add(639, 0);
  ASSERT_TRUE(p.Step());
  EXPECT_EQ(p.ref.Size(), 4u);  // (639, -1), (639, 1), (640, 0), (641, 0)
  ASSERT_TRUE(p.Step());
  ASSERT_TRUE(p.Step());
  while (!p.ref.Empty()) ASSERT_TRUE(p.Step());
  EXPECT_EQ(p.fastMask.Count(), 640u * 480u);
}

TEST(FloodFront, WaterCrossesNoWallAndMovesOneDownTwoAcross) {
  Pair p;
  p.Line(false, 320, 0, 479);
  p.Add(300, 240);
  ASSERT_TRUE(p.Step());
  ASSERT_TRUE(p.Step());
  // After two steps: (300, 240) +-1 row and +-2 columns, plus the diagonal reach of step two.
  EXPECT_TRUE(p.fastMask.Get(302, 240));
  EXPECT_FALSE(p.fastMask.Get(303, 240));
  EXPECT_TRUE(p.fastMask.Get(300, 241));
  EXPECT_FALSE(p.fastMask.Get(300, 242));
  while (!p.ref.Empty()) ASSERT_TRUE(p.Step());
  EXPECT_EQ(p.fastMask.Count(), 321u * 480u);
  EXPECT_FALSE(p.fastMask.Get(321, 0));
}
