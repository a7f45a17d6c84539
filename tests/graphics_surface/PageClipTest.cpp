// The page's clip rectangle and its clamped spans, seen through a memory page.
#include <gtest/gtest.h>

#include "SurfaceTestUtil.h"
#include "engine/graphics/GfxPage.h"

namespace {

TEST(PageClip, SetClipOrdersAndClampsIntoThePage) {
  struct Case {
    int l, t, r, b, el, et, er, eb;
  };
  const Case cases[] = {
      {700, -5, 10, 900, 10, 0, 639, 479},
      {100, 200, 50, 20, 50, 20, 100, 200},
      {-1, -1, -1, -1, 50, 20, 100, 200},  // keeps the clip of the case before
      {-9, 500, 1000, -9, 0, 0, 639, 479},
  };
  CQELMemoryPage page;
  ASSERT_TRUE(page.Create(640, 480, 16));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b);
    page.SetClip(c.l, c.t, c.r, c.b);
    EXPECT_EQ(page.GetClipLeft(), c.el);
    EXPECT_EQ(page.GetClipTop(), c.et);
    EXPECT_EQ(page.GetClipRight(), c.er);
    EXPECT_EQ(page.GetClipBottom(), c.eb);
  }
}

// The page's pixels seen through a descriptor view of its whole buffer.
std::vector<int> LitColumns(CQELMemoryPage& page, int y) {
  page.SetOrigin(0, 0);
  CContextDescriptor view(static_cast<CQELGfxPage*>(&page));
  std::vector<int> cols;
  for (int x = 0; x < view.GetWidth(); ++x)
    if (view.GetDirectPixel(x, y)) cols.push_back(x);
  return cols;
}

std::vector<int> Range(int a, int b) {
  std::vector<int> v;
  for (int i = a; i <= b; ++i) v.push_back(i);
  return v;
}

TEST(PageClip, HLineIsClampedToTheClipInEveryDepth) {
  struct Case {
    int clipL, clipR, originX, x1, x2;
    bool absolute;
    std::vector<int> lit;
  };
  const Case cases[] = {
      {0, 39, 0, -10, 10, true, Range(0, 10)},
      {0, 39, 0, 25, 3, true, Range(3, 25)},
      {5, 30, 0, 0, 39, true, Range(5, 30)},
      {5, 30, 0, 30, 60, true, {30}},
      {5, 30, 0, 31, 60, true, {}},
      {5, 30, 0, -20, 4, true, {}},
      {0, 39, 6, -10, 10, false, Range(0, 16)},  // relative: shifted by the origin first
      {0, 39, 6, -10, 10, true, Range(0, 10)},   // absolute: the origin is not added
  };
  for (int depth : {1, 4, 8, 15, 16, 24, 32}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " x " << c.x1 << ".." << c.x2);
      CQELMemoryPage page;
      ASSERT_TRUE(page.Create(40, 8, depth));
      page.SetClip(c.clipL, 0, c.clipR, 6);
      page.SetOrigin(c.originX, 0);
      page.HLine(c.x1, c.x2, 5, 1, c.absolute);
      page.HLine(c.x1, c.x2, 7, 1, c.absolute);  // below the clip
      EXPECT_EQ(LitColumns(page, 5), c.lit);
      EXPECT_TRUE(LitColumns(page, 7).empty());
    }
  }
}

}  // namespace
