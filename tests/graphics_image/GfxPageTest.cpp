// CQELGfxPage primitives on memory pages: clip ordering and clamping, span clamping and the
// byte fills of 1- and 4-bit pages, the line walk, rectangles and the colour packing.
#include "GfxTestSupport.h"

namespace {
// Columns of row y holding a nonzero pixel; the tests rely on a newly created page being all zero.
std::vector<int> LitColumns(const CQELGfxPage& page, int y) {
  std::vector<int> out;
  for (int x = 0; x < page.GetWidth(); ++x)
    if (PagePixel(page, x, y)) out.push_back(x);
  return out;
}
}  // namespace

TEST(GfxPage, SetClipOrdersAndClampsCorners) {
  CQELMemoryPage page;
  ASSERT_TRUE(page.Create(640, 480, 16));
  // The x corners come reversed: 10 becomes left and 700 clamps to 639, while y −5 and 900 clamp
  // to 0 and 479.
  page.SetClip(700, -5, 10, 900);
  EXPECT_EQ(page.GetClipLeft(), 10);
  EXPECT_EQ(page.GetClipTop(), 0);
  EXPECT_EQ(page.GetClipRight(), 639);
  EXPECT_EQ(page.GetClipBottom(), 479);
  // A clip lying wholly off the page leaves the previous clip in place, so left is still 10.
  page.SetClip(-1, -1, -1, -1);
  EXPECT_EQ(page.GetClipLeft(), 10);
}

TEST(GfxPage, HLineClampsToClipAndHonoursOrigin) {
  CQELMemoryPage page;
  ASSERT_TRUE(page.Create(20, 8, 16));
  page.HLine(-10, 10, 5, 1, true);
  EXPECT_EQ(LitColumns(page, 5), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  page.SetClip(3, 0, 6, 7);
  page.HLine(9, 1, 6, 1, true);
  EXPECT_EQ(LitColumns(page, 6), (std::vector<int>{3, 4, 5, 6}));
  page.HLine(7, 12, 4, 1, true);  // wholly right of the clip
  page.HLine(0, 5, 8, 1, true);   // below the page
  EXPECT_TRUE(LitColumns(page, 4).empty());
  page.SetOrigin(2, 1);
  // Without the final true argument the line is moved by the origin: x 1..2 on row 0 lands at
  // columns 3..4 of row 1.
  page.HLine(1, 2, 0, 1);
  EXPECT_EQ(LitColumns(page, 1), (std::vector<int>{3, 4}));
}

TEST(GfxPage, LowDepthSpansFillWholeBytesAndEdgesByPixel) {
  // Pixels fill from the high bit down: at 1 bit, x 3..20 sets the low five bits of byte 0 (0x1F),
  // all of byte 1 and the top five bits of byte 2 (0xF8); at 4 bits the left pixel is the high
  // nibble, so x 1..6 gives 0x0A, 0xAA, 0xAA, 0xA0.
  struct Case {
    int depth;
    int x1, x2;
    uint32_t value;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {1, 3, 20, 1, {0x1F, 0xFF, 0xF8, 0x00}},  {1, 0, 31, 1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {1, 5, 6, 1, {0x06, 0x00, 0x00, 0x00}},   {4, 1, 6, 0xA, {0x0A, 0xAA, 0xAA, 0xA0}},
      {4, 0, 7, 0x3, {0x33, 0x33, 0x33, 0x33}},
  };
  for (const Case& c : cases) {
    CQELMemoryPage page;
    ASSERT_TRUE(page.Create(c.depth == 1 ? 32 : 8, 1, c.depth));
    page.HLine(c.x1, c.x2, 0, c.value, true);
    EXPECT_EQ(std::vector<uint8_t>(page.GetBuffer(), page.GetBuffer() + 4), c.bytes)
        << c.depth << " " << c.x1;
  }
  CQELMemoryPage bits;
  ASSERT_TRUE(bits.Create(16, 1, 1));
  bits.FillRect(0, 0, 15, 0, 1, true);
  // Clearing 2..13 of a full 16-pixel row leaves two set bits at each end: 0xC0 and 0x03.
  bits.HLine(2, 13, 0, 0, true);
  EXPECT_EQ(bits.GetBuffer()[0], 0xC0);
  EXPECT_EQ(bits.GetBuffer()[1], 0x03);
}

TEST(GfxPage, LineWalksFromFirstPointWithoutHalfStep) {
  CQELMemoryPage page;
  ASSERT_TRUE(page.Create(12, 5, 8));
  // Ten across and three up: the walk starts exactly at the first point, so row 3 takes four
  // columns, rows 2 and 1 take three each and row 0 holds only the end point.
  page.Line(0, 3, 10, 0, 1);
  EXPECT_EQ(LitColumns(page, 3), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(LitColumns(page, 2), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(LitColumns(page, 1), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(LitColumns(page, 0), (std::vector<int>{10}));
  CQELMemoryPage steep;
  ASSERT_TRUE(steep.Create(4, 6, 8));
  steep.Line(0, 0, 1, 5, 1);
  std::vector<int> xs;
  for (int y = 0; y < 6; ++y) xs.push_back(LitColumns(steep, y).at(0));
  EXPECT_EQ(xs, (std::vector<int>{0, 0, 0, 0, 0, 1}));
}

TEST(GfxPage, RectangleOutlinesAndFillRectFills) {
  CQELMemoryPage page;
  ASSERT_TRUE(page.Create(6, 5, 32));
  // Reversed corners still give the outline of columns 1..4 and rows 1..3, with row 2 lit only at
  // its two ends.
  page.Rectangle(4, 3, 1, 1, 7);
  EXPECT_EQ(LitColumns(page, 1), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(LitColumns(page, 2), (std::vector<int>{1, 4}));
  EXPECT_EQ(LitColumns(page, 3), (std::vector<int>{1, 2, 3, 4}));
  page.FillRect(0, 4, 5, 4, 0x123456, true);
  EXPECT_EQ(PagePixel(page, 5, 4), 0x123456u);
}

TEST(GfxPage, ColourPackingPerDepth) {
  // rgb is 0xRRGGBB and colorref holds the bytes in reverse order, so 0x00563412 packs to 0x123456
  // at 24 bits and a full low byte lands in the top field, 0xF800, at 16 bits; an 8-bit page packs
  // both to 0.
  struct Case {
    int depth;
    uint32_t rgb, fromRgb, colorref, fromColorref;
  } cases[] = {{16, 0x0000FF, 0x001F, 0x000000FF, 0xF800},
               {15, 0xFF0000, 0x7C00, 0x00FF0000, 0x001F},
               {24, 0x123456, 0x123456, 0x00563412, 0x123456},
               {8, 0x123456, 0, 0x123456, 0}};
  for (const Case& c : cases) {
    CQELMemoryPage page;
    ASSERT_TRUE(page.Create(1, 1, c.depth));
    EXPECT_EQ(page.RGBToPixel(c.rgb), c.fromRgb) << c.depth;
    EXPECT_EQ(page.ColorRefToPixel(c.colorref), c.fromColorref) << c.depth;
  }
}
