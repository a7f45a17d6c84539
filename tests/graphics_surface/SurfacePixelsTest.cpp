// Surfaces and descriptors: the format table, set-up, pixel access, colours, clip, spans, lines.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "SurfaceTestUtil.h"

namespace {

// Sub-byte formats report 0 bytes per pixel and RowBytes rounds their bits up: 9 four-bit pixels
// are 36 bits, 5 bytes, and 9 one-bit pixels 2 bytes. FMT_RGB555 reports 15 bits in 2 bytes,
// FMT_INDEX2 has 2 bits but 0 row bytes, and the unknown formats 10 and 0 give 0 throughout.
TEST(SurfaceFormat, TableGivesBitsBytesAndRowBytes) {
  struct Case {
    int format, bits, bytes, rowBytesOf9;
  };
  const Case cases[] = {
      {FMT_INDEX8, 8, 1, 9},
      {FMT_ARGB1555, 16, 2, 18},
      {FMT_RGB555, 15, 2, 18},
      {FMT_RGB565, 16, 2, 18},
      {FMT_BGR24, 24, 3, 27},
      {FMT_BGRX32, 32, 4, 36},
      {FMT_BGRA32, 32, 4, 36},
      {FMT_ALPHA8, 8, 1, 9},
      {FMT_ARGB4444, 16, 2, 18},
      {FMT_INDEX4, 4, 0, 5},
      {FMT_INDEX1, 1, 0, 2},
      {FMT_INDEX2, 2, 0, 0},
      {10, 0, 0, 0},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(BitsPerPixel(c.format), c.bits);
    EXPECT_EQ(BytesPerPixel(c.format), c.bytes);
    EXPECT_EQ(RowBytes(c.format, 9), c.rowBytesOf9);
  }
}

TEST(ContextDescriptor, CreateForcesTheNativeFormatOfTheDepth) {
  struct Case {
    int given, format, depth;
    bool palette;
  };
  // Create maps each format to its depth's native one: FMT_ARGB1555 and FMT_ARGB4444 become
  // FMT_RGB565, FMT_BGRA32 becomes FMT_BGRX32, and FMT_ALPHA8 becomes FMT_INDEX8 with no palette.
  // Palettes come with the FMT_INDEX formats given directly.
  const Case cases[] = {
      {FMT_INDEX8, FMT_INDEX8, 8, true},   {FMT_ARGB1555, FMT_RGB565, 16, false},
      {FMT_RGB555, FMT_RGB555, 15, false}, {FMT_BGRA32, FMT_BGRX32, 32, false},
      {FMT_ALPHA8, FMT_INDEX8, 8, false},  {FMT_ARGB4444, FMT_RGB565, 16, false},
      {FMT_INDEX4, FMT_INDEX4, 4, true},   {FMT_INDEX1, FMT_INDEX1, 1, true},
      {FMT_INDEX2, FMT_INDEX2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    CContextDescriptor d;
    ASSERT_TRUE(d.Create(10, 3, c.given, 64));
    EXPECT_EQ(d.GetFormat(), c.format);
    EXPECT_EQ(d.GetDepth(), c.depth);
    // Depth 2 has no row storage, its RowBytes being 0, so its pitch is not checked.
    if (c.depth != 2) {
      EXPECT_EQ(d.GetPitch(), RowBytes(c.format, 10));  // rows at RowBytes
    }
    EXPECT_EQ(d.GetPalette() != nullptr, c.palette);
    // The clip starts as the whole surface, right 9 and bottom 2 for 10 x 3.
    EXPECT_EQ(d.GetClipRight(), 9);
    EXPECT_EQ(d.GetClipBottom(), 2);
    EXPECT_TRUE(d.OwnsBuffer());
  }
}

TEST(ContextDescriptor, CreateAndAttachRejectUnsafeSizes) {
  CContextDescriptor d;
  // Create refuses a negative width, a pitch shorter than a row (four 5-6-5 pixels need 8 bytes)
  // and a side above kMaxSide, leaving the buffer null.
  EXPECT_FALSE(d.Create(-1, 4, FMT_RGB565));
  EXPECT_FALSE(d.Create(4, 4, FMT_RGB565, 7));  // pitch below the 8 bytes of a row
  EXPECT_FALSE(d.Create(CSurfaceData::kMaxSide + 1, 1, FMT_INDEX8));
  EXPECT_EQ(d.GetBuffer(), nullptr);
  d.PutPixel(0, 0, 1);  // an empty descriptor draws nothing
  uint8_t memory[64] = {};
  // Attach refuses the same short pitch and a null buffer.
  EXPECT_FALSE(d.Attach(4, 4, 7, FMT_RGB565, memory));
  EXPECT_FALSE(d.Attach(4, 4, 0, FMT_RGB565, nullptr));
  ASSERT_TRUE(d.Attach(4, 4, 16, FMT_RGB565, memory));
  EXPECT_EQ(d.GetPitch(), 16);  // a non-zero pitch is kept after the table set-up
  EXPECT_FALSE(d.OwnsBuffer());
  // White packs to 5-6-5 as 0xFFFF, written at byte 16 for row 1 under the kept pitch, plus 2 for
  // column 1.
  d.PutPixel(1, 1, 0xFFFFFF);
  EXPECT_EQ(memory[16 + 2], 0xFF);
  EXPECT_EQ(memory[16 + 3], 0xFF);
}

TEST(ContextDescriptor, DepthTwoHasNoRoutinesAndReportsDirectAccess) {
  CContextDescriptor d;
  ASSERT_TRUE(d.Create(8, 2, FMT_INDEX2));
  MessageCapture capture;
  // Drawing calls on depth 2 do nothing and stay silent, and GetPixelRGB gives 0.
  d.PutPixel(0, 0, 1);
  d.HLine(0, 3, 0, 1);
  EXPECT_EQ(d.GetPixelRGB(0, 0), 0u);
  EXPECT_TRUE(capture.texts().empty());
  // Depth 2 has no storage, so direct access reports its depth.
  d.PutDirectPixel(0, 0, 1);
  EXPECT_EQ(d.GetDirectPixel(0, 0), 0u);
  ASSERT_EQ(capture.texts().size(), 2u);
  EXPECT_EQ(capture.texts()[0], "CContextDescriptor::PutDirectPixel unsupported depth 2\n");
  EXPECT_EQ(capture.texts()[1], "CContextDescriptor::GetDirectPixel unsupported depth 2\n");
  EXPECT_TRUE(capture.AllDebugReports());
}

TEST(ContextDescriptor, ColorToPixelByDepth) {
  struct Case {
    int depth;
    uint32_t rgb, pixel;
  };
  // In 15 bits 0xFFFFA0 keeps the top five bits of each channel, 31, 31 and 0xA0>>3 = 20, so
  // 31<<10 | 31<<5 | 20 = 0x7FF4. Depth 24 drops the fourth byte, 32 keeps it, and depth 8 passes
  // the value through untouched, even 0x1FF.
  const Case cases[] = {
      {15, 0xFF00FF, 0x7C1F},     {15, 0xFFFFA0, 0x7FF4},       {15, 0x080808, 0x0421},
      {16, 0xFF00FF, 0xF81F},     {16, 0x0000FF, 0x001F},       {16, 0x00FC00, 0x07E0},
      {24, 0xAB123456, 0x123456}, {32, 0xAB123456, 0xAB123456}, {8, 0x1FF, 0x1FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    CContextDescriptor d;
    MakeSurface(d, 1, 1, c.depth);
    EXPECT_EQ(d.ColorToPixel(c.rgb), c.pixel);
  }
}

TEST(ContextDescriptor, DirectPixelsUseTheRawLayoutOfEachDepth) {
  struct Case {
    int depth, x;
    uint32_t value;
    int byte;
    std::vector<uint8_t> bytes;
  };
  // Each case gives the byte offset within row 1 and the bytes expected there. One-bit pixels fill
  // a byte from the top bit down, so x 2 is 0x20 in byte 0 and x 9 is 0x40 in byte 1; four-bit
  // pixels put even x in the high nibble; wider depths are little-endian at x times the byte size.
  const Case cases[] = {
      {1, 2, 1, 0, {0x20}},
      {1, 9, 5, 1, {0x40}},
      {4, 2, 0xA, 1, {0xA0}},
      {4, 3, 0xB, 1, {0x0B}},
      {8, 3, 0x7F, 3, {0x7F}},
      {15, 1, 0x7C1F, 2, {0x1F, 0x7C}},
      {16, 1, 0xF81F, 2, {0x1F, 0xF8}},
      {24, 1, 0x123456, 3, {0x56, 0x34, 0x12}},
      {32, 1, 0x89ABCDEF, 4, {0xEF, 0xCD, 0xAB, 0x89}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    CContextDescriptor d;
    MakeSurface(d, 16, 2, c.depth);
    d.PutDirectPixel(c.x, 1, c.value);
    const uint8_t* row = d.GetBuffer() + d.GetPitch();
    for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(row[c.byte + i], c.bytes[i]) << i;
    // A one-bit surface keeps only whether the value was non-zero, so 5 reads back as 1.
    uint32_t expected = c.depth == 1 ? (c.value != 0) : c.value;
    EXPECT_EQ(d.GetDirectPixel(c.x, 1), expected);
    // Row 0 must stay clear, so the write stays within row 1.
    EXPECT_EQ(d.GetDirectPixel(c.x, 0), 0u);
  }
}

TEST(ContextDescriptor, PutPixelClipsButDirectPixelOnlyChecksTheSurface) {
  CContextDescriptor d;
  MakeSurface(d, 8, 6, 16);
  // Of the four PutPixel points only (5, 4) lies in the clip 1..5 by 1..4; (6, 2) is one past its
  // right edge and the others lie left of or above it.
  d.SetClip(1, 1, 5, 4);
  d.PutPixel(6, 2, 0xFFFFFF);  // clipRight + 1
  d.PutPixel(-1, 2, 0xFFFFFF);
  d.PutPixel(2, 0, 0xFFFFFF);
  d.PutPixel(5, 4, 0xFFFFFF);
  d.PutDirectPixel(7, 5, 0x1234);  // outside the clip, inside the surface
  d.PutDirectPixel(8, 5, 0x1234);
  d.PutDirectPixel(-1, 0, 0x1234);
  std::vector<uint32_t> expected(48, 0);
  expected[4 * 8 + 5] = 0xFFFF;
  expected[5 * 8 + 7] = 0x1234;
  EXPECT_EQ(Pixels(d), expected);
  // Reads outside the surface return 0.
  EXPECT_EQ(d.GetDirectPixel(8, 0), 0u);
  EXPECT_EQ(d.GetDirectPixel(0, -1), 0u);
}

TEST(ContextDescriptor, GetPixelRGBExpandsEachDepth) {
  struct Case {
    int depth, x;
    uint32_t raw, rgb;
  };
  // Expansion scales each field to 0..255 and truncates: 5-6-5 green 1 gives 255 / 63 = 4, 5-5-5
  // green 1 gives 255 / 31 = 8, and a 5-5-5 field of 16 gives 131 = 0x83.
  const Case cases[] = {
      {16, 0, 0xFFFF, 0xFFFFFF},
      {16, 0, 0x0020, 0x000400},
      {16, 0, 0xF800, 0xFF0000},
      {16, 0, 0x0841, 0x080808},
      {15, 0, 0x7FFF, 0xFFFFFF},
      {15, 0, 0x0020, 0x000800},
      {15, 0, 0x7C00, 0xFF0000},
      {15, 0, 0x4210, 0x838383},
      {24, 0, 0x123456, 0x123456},
      {32, 0, 0xAB123456, 0xAB123456},
      // Indexed depths look the index up in the palette: entry i = (i, 2i, 3i).
      {8, 0, 7, 0x070E15},
      {4, 0, 0x5, 0x050A0F},
      {4, 1, 0x6, 0x060C12},
      {1, 0, 1, 0x010203},
      {1, 7, 1, 0x010203},
  };
  QELGfxPalette palette;
  // Entry i is (i, 2i, 3i), so index 7 reads as 0x070E15.
  for (int i = 0; i < 256; ++i) palette.SetColor(i, uint8_t(i), uint8_t(2 * i), uint8_t(3 * i));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " raw " << c.raw);
    CContextDescriptor owner;
    MakeSurface(owner, 8, 2, c.depth);
    owner.PutDirectPixel(c.x, 1, c.raw);
    CContextDescriptor view;
    // Indexed depths are read through a view over the owner's pixels that carries this palette;
    // wider depths need none and read the owner directly.
    if (c.depth <= 8) {
      view.ViewPage(owner.GetBuffer(), 8, 2, c.depth, owner.GetPitch(), 0, 0, &palette);
      EXPECT_EQ(view.GetPixelRGB(c.x, 1), c.rgb);
    } else {
      EXPECT_EQ(owner.GetPixelRGB(c.x, 1), c.rgb);
    }
  }
}

TEST(ContextDescriptor, GetPixelRGBOutsideOrWithoutPaletteIsSafe) {
  CContextDescriptor owner, d;
  // MakeSurface sets every index to 9.
  MakeSurface(owner, 4, 4, 8, 9);
  d.ViewImage(owner.GetBuffer(), 4, 4, 8, nullptr);  // a view without palette: grey ramp
  EXPECT_EQ(d.GetPixelRGB(1, 1), 0x090909u);
  // Column 4 is past the right edge of the 4-wide view, so the read gives 0.
  EXPECT_EQ(d.GetPixelRGB(4, 0), 0u);
  EXPECT_EQ(d.GetPixelRGB(0, -1), 0u);
}

TEST(ContextDescriptor, ViewOverAPageStartsAtTheOrigin) {
  CContextDescriptor page;
  MakeSurface(page, 10, 8, 16);
  page.PutDirectPixel(3, 2, 0xBEEF);
  CContextDescriptor view;
  // A view from (3, 2) of a 10 x 8 page keeps the page's 20-byte pitch (ten 2-byte pixels) and
  // shrinks to 7 x 6, so its (0, 0) is the page's (3, 2).
  view.ViewPage(page.GetBuffer(), 10, 8, 16, page.GetPitch(), 3, 2, nullptr);
  EXPECT_EQ(view.GetWidth(), 7);
  EXPECT_EQ(view.GetHeight(), 6);
  EXPECT_EQ(view.GetPitch(), 20);
  EXPECT_EQ(view.GetDirectPixel(0, 0), 0xBEEFu);
  EXPECT_EQ(view.GetClipRight(), 6);
  EXPECT_EQ(view.GetClipBottom(), 5);
  EXPECT_EQ(view.GetPixelAddress(2, 1), page.GetPixelAddress(5, 3));
  EXPECT_EQ(view.GetPixelAddress(2, 6), view.GetBuffer());  // a row outside gives the start
}

TEST(ContextDescriptor, GetPixelAddressOfSubBytePixels) {
  CContextDescriptor d;
  // Four-bit rows of 32 pixels are 16 bytes, with pixel 5 in byte 5 / 2 = 2; one-bit rows are 4
  // bytes, with pixel 17 in byte 17 / 8 = 2. The second Create replaces the first surface.
  d.Create(32, 4, FMT_INDEX4);
  EXPECT_EQ(d.GetPixelAddress(5, 2), d.GetBuffer() + 2 * 16 + 2);
  d.Create(32, 4, FMT_INDEX1);
  EXPECT_EQ(d.GetPixelAddress(17, 3), d.GetBuffer() + 3 * 4 + 2);
}

TEST(ContextDescriptor, SetClipOrdersAndClampsTheCorners) {
  struct Case {
    int l, t, r, b, el, et, er, eb;
  };
  // SetClip orders the corners, then clamps them to the 640 x 480 surface: (700, -5, 10, 900)
  // becomes left 10, top 0, right 639, bottom 479, and corners wholly left of and above the
  // surface collapse to 0.
  const Case cases[] = {
      {700, -5, 10, 900, 10, 0, 639, 479}, {20, 30, 40, 50, 20, 30, 40, 50},
      {40, 50, 20, 30, 20, 30, 40, 50},    {-100, -100, -50, -50, 0, 0, 0, 0},
      {-1, -1, -1, -1, 20, 30, 40, 50},  // unchanged from the case before
  };
  CContextDescriptor d;
  d.Create(640, 480, FMT_RGB565);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b);
    // The all -1 case first sets a known clip, so it can show that -1 leaves the clip as it was.
    if (c.l == -1) d.SetClip(20, 30, 40, 50);
    d.SetClip(c.l, c.t, c.r, c.b);
    EXPECT_EQ(d.GetClipLeft(), c.el);
    EXPECT_EQ(d.GetClipTop(), c.et);
    EXPECT_EQ(d.GetClipRight(), c.er);
    EXPECT_EQ(d.GetClipBottom(), c.eb);
  }
}

// Columns of row y that hold a non-zero pixel.
std::vector<int> LitColumns(const CContextDescriptor& d, int y) {
  std::vector<int> cols;
  for (int x = 0; x < d.GetWidth(); ++x)
    if (d.GetDirectPixel(x, y)) cols.push_back(x);
  return cols;
}

// Inclusive list a..b, empty when a exceeds b.
std::vector<int> Range(int a, int b) {
  std::vector<int> v;
  for (int i = a; i <= b; ++i) v.push_back(i);
  return v;
}

TEST(ContextDescriptor, HLineIsClampedToTheClip) {
  struct Case {
    int clipL, clipR, x1, x2, y;
    std::vector<int> lit;
  };
  // The clip spans columns clipL..clipR and rows 0..5, so a line in row 6 is outside it.
  const Case cases[] = {
      {0, 39, -10, 10, 5, Range(0, 10)},
      {0, 39, 10, -10, 5, Range(0, 10)},  // either order
      {3, 8, 0, 20, 5, Range(3, 8)},
      {3, 8, 8, 30, 5, {8}},
      {3, 8, -5, 2, 5, {}},  // both left of the clip
      {3, 8, 9, 12, 5, {}},  // both right
      {0, 39, 30, 60, 5, Range(30, 39)},
      {0, 39, 0, 39, 6, {}},  // row below the clip
  };
  // Indexed depths draw index 1 and the others white, both non-zero once stored.
  for (int depth : {1, 4, 8, 15, 16, 24, 32}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " x " << c.x1 << ".." << c.x2);
      CContextDescriptor d;
      MakeSurface(d, 40, 7, depth);
      d.SetClip(c.clipL, 0, c.clipR, 5);
      d.HLine(c.x1, c.x2, c.y, depth <= 8 ? 1 : 0xFFFFFF);
      EXPECT_EQ(LitColumns(d, 5), c.y == 5 ? c.lit : std::vector<int>{});
      EXPECT_TRUE(LitColumns(d, 4).empty());
      EXPECT_TRUE(LitColumns(d, 6).empty());
    }
  }
}

TEST(ContextDescriptor, SpanFillsStoreTheConvertedColourInEveryLayout) {
  // Odd starts and lengths cover the partial bytes of 1 and 4 bits and the 4-pixel groups of 24.
  struct Case {
    int depth;
    uint32_t rgb, pixel;
  };
  const Case cases[] = {{1, 1, 1},
                        {4, 0xC, 0xC},
                        {8, 0x5A, 0x5A},
                        {15, 0xFF00FF, 0x7C1F},
                        {16, 0xFF00FF, 0xF81F},
                        {24, 0x123456, 0x123456},
                        {32, 0xCAFEBABE, 0xCAFEBABE}};
  for (const Case& c : cases) {
    // Span ends are inclusive, so (3, 3) fills one pixel and (0, 31) the whole row.
    for (auto [x1, x2] : {std::pair{3, 3}, {1, 6}, {5, 30}, {0, 31}, {7, 8}, {2, 16}}) {
      SCOPED_TRACE(testing::Message() << "depth " << c.depth << " " << x1 << ".." << x2);
      CContextDescriptor d;
      MakeSurface(d, 32, 1, c.depth);
      d.HLine(x1, x2, 0, c.rgb);
      for (int x = 0; x < 32; ++x)
        EXPECT_EQ(d.GetDirectPixel(x, 0), x >= x1 && x <= x2 ? c.pixel : 0u) << x;
    }
  }
}

TEST(ContextDescriptor, FillRectFillsTheClippedRectangle) {
  CContextDescriptor d;
  MakeSurface(d, 6, 5, 8);
  d.SetClip(1, 1, 4, 3);
  // FillRect takes a corner, width and height: x -2 width 5 covers -2..2 and y 2 height 9 covers
  // 2..10, which the clip 1..4 by 1..3 cuts to columns 1..2 and rows 2..3.
  d.FillRect(-2, 2, 5, 9, 7);
  std::vector<uint32_t> expected(30, 0);
  for (int y = 2; y <= 3; ++y)
    for (int x = 1; x <= 2; ++x) expected[y * 6 + x] = 7;
  EXPECT_EQ(Pixels(d), expected);
}

using Points = std::set<std::pair<int, int>>;

// A set of (x, y) pairs makes the comparison independent of drawing order.
Points LitPoints(const CContextDescriptor& d) {
  Points p;
  for (int y = 0; y < d.GetHeight(); ++y)
    for (int x = 0; x < d.GetWidth(); ++x)
      if (d.GetDirectPixel(x, y)) p.insert({x, y});
  return p;
}

TEST(ContextDescriptor, LineWalksWithAnErrorTermStartingAtZero) {
  struct Case {
    int x1, y1, x2, y2;
    Points points;
  };
  // The sets are exact, so the end the walk starts from and the zero-start error term decide where
  // each step in y falls; the first two cases show one segment lighting different pixels in each
  // direction.
  const Case cases[] = {
      // Starts at (0, 3): four pixels in row 3, then three in row 2.
      {10,
       0,
       0,
       3,
       {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 2}, {5, 2}, {6, 2}, {7, 1}, {8, 1}, {9, 1}, {10, 0}}},
      // The same end points the other way round start at (10, 0), so the pixels differ.
      {0,
       3,
       10,
       0,
       {{10, 0}, {9, 0}, {8, 0}, {7, 0}, {6, 1}, {5, 1}, {4, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 3}}},
      {0, 0, 2, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}}},
      {5, 0, 0, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 0}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {4, 2, 4, 2, {{4, 2}}},
      {6, 1, 2, 1, {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
      {3, 4, 3, 0, {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}},
      // Clipped per pixel: the part left of column 0 and below row 5 is dropped.
      {-3, 0, 3, 6, {{0, 3}, {1, 4}, {2, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    CContextDescriptor d;
    // On a 12 x 6 surface of 16 bits, white is stored as 0xFFFF and counts as lit.
    MakeSurface(d, 12, 6, 16);
    d.Line(c.x1, c.y1, c.x2, c.y2, 0xFFFFFF);
    EXPECT_EQ(LitPoints(d), c.points);
  }
}

}  // namespace

#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"

namespace {

TEST(ContextDescriptorViews, ImageViewDrawsIntoTheImagesPixels) {
  CQELImage image(5, 3, 8, 0);
  QELGfxPalette palette;
  palette.SetColor(7, 1, 2, 3);
  // The descriptor writes straight into the image's pixels without owning them, and the palette
  // passed alongside serves GetPixelRGB, so entry 7 reads as 0x010203.
  CContextDescriptor d(&image, &palette);
  EXPECT_EQ(d.GetDepth(), 8);
  EXPECT_FALSE(d.OwnsBuffer());
  d.PutPixel(4, 2, 7);
  EXPECT_EQ(image.GetPixel(4, 2), 7u);
  EXPECT_EQ(d.GetPixelRGB(4, 2), 0x010203u);
  CQELImage wide(3, 2, 15, 0);
  // A 15-bit image converts colours as they are drawn: 0xFF00FF is stored as 0x7C1F, and only row
  // 1 is touched.
  CContextDescriptor w(&wide);
  w.HLine(0, 2, 1, 0xFF00FF);
  EXPECT_EQ(wide.GetPixel(2, 1), 0x7C1Fu);
  EXPECT_EQ(wide.GetPixel(2, 0), 0u);
  // A null image gives an empty descriptor that ignores drawing.
  CContextDescriptor none(static_cast<CQELImage*>(nullptr));
  none.PutPixel(0, 0, 1);
  EXPECT_EQ(none.GetBuffer(), nullptr);
}

TEST(ContextDescriptorViews, PageViewKeepsThePitchAndStartsAtTheOrigin) {
  CQELMemoryPage page;
  ASSERT_TRUE(page.Create(9, 6, 16));
  // Nine 16-bit pixels need 18 bytes, rounded up to a 20-byte pitch.
  ASSERT_EQ(page.GetPitch(), 20);  // rows rounded up to four bytes
  // The origin (2, 1) makes the descriptor 7 x 5, starting at that page pixel.
  page.SetOrigin(2, 1);
  CContextDescriptor d(&page);
  EXPECT_EQ(d.GetPitch(), 20);
  EXPECT_EQ(d.GetWidth(), 7);
  EXPECT_EQ(d.GetHeight(), 5);
  d.PutPixel(0, 0, 0xFFFFFF);
  d.PutPixel(6, 4, 0x0000FF);
  // View (0, 0) is page (2, 1), at byte 1 * 20 + 2 * 2. View (6, 4) is page (8, 5), where blue
  // 0x0000FF packs to 5-6-5 0x001F with low byte 0x1F.
  EXPECT_EQ(page.GetBuffer()[1 * 20 + 2 * 2], 0xFF);
  EXPECT_EQ(page.GetBuffer()[5 * 20 + 8 * 2], 0x1F);
}

}  // namespace
