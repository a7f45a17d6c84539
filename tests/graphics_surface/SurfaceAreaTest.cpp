// Area operations: the shared clipping against both clip rectangles, plain and keyed copies,
// and the bit-exact blends of 15, 16, 24 and 32 bits.
#include <gtest/gtest.h>

#include <functional>

#include "SurfaceTestUtil.h"

namespace {

// Per-channel blend models, written channel by channel instead of through the packed spreads.
uint32_t Mix(uint32_t d, uint32_t s, uint32_t a) { return (d * (32 - a) + s * a) >> 5; }
// Splits a 5-5-5 word into red (bits 10-14), green (5-9) and blue (0-4) and mixes each channel
// with weight a out of 32. Mix gives d at a = 0 and s at a = 32; for example, d = 31, s = 0, a =
// 16 gives (31 * 16) >> 5 = 15.
uint32_t Model555(uint32_t d, uint32_t s, uint32_t a) {
  return Mix(d >> 10 & 31, s >> 10 & 31, a) << 10 | Mix(d >> 5 & 31, s >> 5 & 31, a) << 5 |
         Mix(d & 31, s & 31, a);
}
// 5-6-5 blends use the upper five green bits; the lowest green bit of the result is 0.
uint32_t Model565(uint32_t d, uint32_t s, uint32_t a) {
  // Red comes from bits 11-15 and blue from bits 0-4, while green uses only bits 6-10. So a
  // destination of 0x0020, whose only set bit is bit 5, counts as zero green.
  return Mix(d >> 11 & 31, s >> 11 & 31, a) << 11 | Mix(d >> 6 & 31, s >> 6 & 31, a) << 6 |
         Mix(d & 31, s & 31, a);
}
// The top byte is copied from the destination and never mixed. The three low bytes are mixed
// separately, so 24-bit pixels, whose top byte is 0, keep it 0.
uint32_t ModelBytes(uint32_t d, uint32_t s, uint32_t a) {
  return (d & 0xFF000000u) | Mix(d >> 16 & 255, s >> 16 & 255, a) << 16 |
         Mix(d >> 8 & 255, s >> 8 & 255, a) << 8 | Mix(d & 255, s & 255, a);
}

// Source pixels numbered 1.. so that every copied pixel shows where it came from.
void Number(CContextDescriptor& d) {
  // Pixel (x, y) gets y * width + x + 1, so no source pixel is 0. A 0 in the destination therefore
  // means the pixel was not written; a 16 x 12 source uses values 1 to 192.
  for (int y = 0; y < d.GetHeight(); ++y)
    for (int x = 0; x < d.GetWidth(); ++x)
      d.PutDirectPixel(x, y, uint32_t(y * d.GetWidth() + x + 1));
}

// All four bounds are inclusive, matching how SetClip is given right and bottom edges.
bool InClip(const CContextDescriptor& d, int x, int y) {
  return x >= d.GetClipLeft() && x <= d.GetClipRight() && y >= d.GetClipTop() &&
         y <= d.GetClipBottom();
}

// An inclusive rectangle in the order SetClip takes its arguments.
struct Rect {
  int l, t, r, b;
};
// One clipping scenario: the two clip rectangles, the source corner (sx, sy), the size w x h and
// the destination corner (dx, dy).
struct ClipCase {
  const char* name;
  Rect srcClip, dstClip;
  int sx, sy, w, h, dx, dy;
};

// The source is 16 x 12 and the destination 20 x 15, so {0, 0, 15, 11} and {0, 0, 19, 14} are the
// whole surfaces. For example, "dest left edge" covers destination columns -5 to 4; only columns 0
// to 4 are visible, and they take source columns 5 to 9.
const ClipCase kClipCases[] = {
    {"inside", {0, 0, 15, 11}, {0, 0, 19, 14}, 2, 3, 5, 4, 6, 7},
    {"dest left edge", {0, 0, 15, 11}, {0, 0, 19, 14}, 0, 0, 10, 6, -5, 2},
    {"dest top edge", {0, 0, 15, 11}, {0, 0, 19, 14}, 1, 1, 6, 8, 3, -4},
    {"dest right edge", {0, 0, 15, 11}, {0, 0, 19, 14}, 0, 0, 9, 5, 15, 2},
    {"dest bottom edge", {0, 0, 15, 11}, {0, 0, 19, 14}, 0, 0, 5, 9, 1, 10},
    {"dest clip inside", {0, 0, 15, 11}, {4, 5, 9, 8}, 0, 0, 16, 12, 1, 2},
    {"source left edge", {3, 0, 15, 11}, {0, 0, 19, 14}, 0, 0, 8, 4, 2, 2},
    {"source top edge", {0, 4, 15, 11}, {0, 0, 19, 14}, 0, 0, 4, 8, 2, 2},
    {"source right edge", {0, 0, 9, 11}, {0, 0, 19, 14}, 6, 0, 8, 4, 2, 2},
    {"source bottom edge", {0, 0, 15, 7}, {0, 0, 19, 14}, 0, 5, 4, 8, 2, 2},
    {"negative source", {0, 0, 15, 11}, {0, 0, 19, 14}, -3, -2, 6, 6, 0, 0},
    {"both clipped", {2, 2, 12, 9}, {3, 3, 16, 11}, 0, 0, 16, 12, -1, 0},
    {"wholly left of dest", {0, 0, 15, 11}, {0, 0, 19, 14}, 0, 0, 4, 4, -4, 0},
    {"wholly below dest", {0, 0, 15, 11}, {0, 0, 19, 14}, 0, 0, 4, 4, 0, 15},
    {"wholly outside source", {0, 0, 15, 11}, {0, 0, 19, 14}, 16, 0, 4, 4, 0, 0},
    {"empty size", {0, 0, 15, 11}, {0, 0, 19, 14}, 0, 0, 0, 4, 0, 0},
};

using AreaOp =
    std::function<void(CContextDescriptor& src, const ClipCase& c, CContextDescriptor& dst)>;

// Every area operation, set up so that a visible pixel comes out equal to its source pixel.
void ExpectClippedLikeThePerPixelRule(const AreaOp& op) {
  // For each case the expectation is built pixel by pixel. A destination pixel takes its source
  // pixel only when the source point lies inside the source clip and the destination point inside
  // the destination clip; every other pixel stays 0.
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(c.name);
    CContextDescriptor src, dst;
    MakeSurface(src, 16, 12, 15);
    MakeSurface(dst, 20, 15, 15);
    Number(src);
    src.SetClip(c.srcClip.l, c.srcClip.t, c.srcClip.r, c.srcClip.b);
    dst.SetClip(c.dstClip.l, c.dstClip.t, c.dstClip.r, c.dstClip.b);
    op(src, c, dst);
    // The array is indexed dy * 20 + dx, matching the 20-pixel-wide destination.
    std::vector<uint32_t> expected(20 * 15, 0);
    for (int j = 0; j < c.h; ++j)
      for (int i = 0; i < c.w; ++i) {
        int sx = c.sx + i, sy = c.sy + j, dx = c.dx + i, dy = c.dy + j;
        if (InClip(src, sx, sy) && InClip(dst, dx, dy))
          expected[dy * 20 + dx] = src.GetDirectPixel(sx, sy);
      }
    EXPECT_EQ(Pixels(dst), expected);
  }
}

// CopyArea must reproduce the per-pixel rule for every entry of kClipCases.
TEST(AreaClipping, CopyAreaCopiesExactlyThePixelsInsideBothClips) {
  ExpectClippedLikeThePerPixelRule(
      [](CContextDescriptor& s, const ClipCase& c, CContextDescriptor& d) {
        s.CopyArea(c.sx, c.sy, c.w, c.h, c.dx, c.dy, &d);
      });
}

// The other copies are tuned so that a visible pixel equals its source pixel. The key 0xFF00FF
// becomes 0x7C1F at 15 bits, which none of the numbered values 1 to 192 reach. Alpha 32 takes the
// source whole. A mask filled with 255 gives weight 32 * 255 / 255 = 32.
TEST(AreaClipping, KeyedAndBlendedCopiesClipTheSameWay) {
  ExpectClippedLikeThePerPixelRule(
      [](CContextDescriptor& s, const ClipCase& c, CContextDescriptor& d) {
        s.CopyAreaKeyed(c.sx, c.sy, c.w, c.h, c.dx, c.dy, 0xFF00FF, &d);
      });
  ExpectClippedLikeThePerPixelRule(
      [](CContextDescriptor& s, const ClipCase& c, CContextDescriptor& d) {
        s.CopyAreaAlpha(c.sx, c.sy, c.w, c.h, c.dx, c.dy, 32, &d);
      });
  ExpectClippedLikeThePerPixelRule(
      [](CContextDescriptor& s, const ClipCase& c, CContextDescriptor& d) {
        s.CopyAreaAlphaKeyed(c.sx, c.sy, c.w, c.h, c.dx, c.dy, 32, 0xFF00FF, &d);
      });
  ExpectClippedLikeThePerPixelRule(
      [](CContextDescriptor& s, const ClipCase& c, CContextDescriptor& d) {
        CContextDescriptor mask;
        MakeSurface(mask, 16, 12, 8, 255);
        s.CopyAreaAlphaMask(c.sx, c.sy, c.w, c.h, c.dx, c.dy, 32, &mask, &d);
      });
}

// With dx = -5, the first five tile columns fall off the page. Page columns 0 to 26 take tile
// columns 5 to 31, and column 27 (32 - 5) stays 0.
TEST(AreaClipping, TileStartingLeftOfThePageLosesItsFirstColumns) {
  CContextDescriptor tile, page;
  MakeSurface(tile, 32, 32, 16);
  MakeSurface(page, 64, 48, 16);
  Number(tile);
  tile.CopyArea(0, 0, 32, 32, -5, 4, &page);
  for (int x = 0; x < 27; ++x)
    EXPECT_EQ(page.GetDirectPixel(x, 4), tile.GetDirectPixel(x + 5, 0)) << x;
  EXPECT_EQ(page.GetDirectPixel(27, 4), 0u);
}

// Rows 0 to 3 move down one row within the same surface, and each row is read after the one above
// it has already been overwritten. Every row therefore ends equal to the original row 0, whose
// values are x + 1.
TEST(AreaClipping, OverlappingCopyDownwardReadsRowsAlreadyWritten) {
  CContextDescriptor d;
  MakeSurface(d, 4, 5, 8);
  Number(d);
  d.CopyArea(0, 0, 4, 4, 0, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(d.GetDirectPixel(x, y), uint32_t(x + 1)) << x << "," << y;
}

// In every case the destination must stay all zero. 15/16-bit mismatches in CopyArea and
// CopyAreaAlpha send exactly one debug report with the listed text. The other mismatches draw
// nothing and stay silent.
TEST(AreaCopies, DepthMismatchesReportOnlyWhereTheyShould) {
  struct Case {
    int src, dst;
    std::function<void(CContextDescriptor&, CContextDescriptor&)> op;
    const char* text;
  };
  const Case cases[] = {
      {15, 16, [](auto& s, auto& d) { s.CopyArea(0, 0, 4, 4, 0, 0, &d); },
       "CContextDescriptor::CopyArea  BitDepth not matching  (15 != 16)\n"},
      {15, 16, [](auto& s, auto& d) { s.CopyAreaAlpha(0, 0, 4, 4, 0, 0, 16, &d); },
       "CContextDescriptor::_CopyAreaAlpha555 depth not matching 15 != 16\n"},
      {16, 15, [](auto& s, auto& d) { s.CopyAreaAlpha(0, 0, 4, 4, 0, 0, 16, &d); },
       "CContextDescriptor::_CopyAreaAlpha565 depth not matching 16 != 15\n"},
      {24, 32, [](auto& s, auto& d) { s.CopyAreaAlpha(0, 0, 4, 4, 0, 0, 16, &d); }, nullptr},
      {15, 16, [](auto& s, auto& d) { s.CopyAreaKeyed(0, 0, 4, 4, 0, 0, 0, &d); }, nullptr},
      {16, 15, [](auto& s, auto& d) { s.CopyAreaAlphaKeyed(0, 0, 4, 4, 0, 0, 16, 0, &d); },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.src << " to " << c.dst);
    CContextDescriptor src, dst;
    MakeSurface(src, 4, 4, c.src, 0x7777);
    MakeSurface(dst, 4, 4, c.dst, 0);
    // The capture collects whatever messages the operation sends while it is alive.
    MessageCapture capture;
    c.op(src, dst);
    EXPECT_EQ(Pixels(dst), std::vector<uint32_t>(16, 0));
    if (c.text) {
      ASSERT_EQ(capture.texts().size(), 1u);
      EXPECT_EQ(capture.texts()[0], c.text);
      EXPECT_TRUE(capture.AllDebugReports());
    } else {
      EXPECT_TRUE(capture.texts().empty());
    }
  }
}

// The 0xRRGGBB key is converted to the source depth before comparing: 0xF81F at 16 bits, 0x7C1F at
// 15 and 0xFF00FF at 24. At 32 bits the whole dword is compared, so 0x01FF00FF is drawn. At 8 and
// 4 bits the key is a palette index. A pixel one bit away from the key, such as 0xF81E, is drawn.
TEST(AreaCopies, KeyedCopySkipsTheKeyConvertedToTheSourceDepth) {
  struct Case {
    int depth;
    uint32_t key;
    std::vector<uint32_t> source;
    std::vector<uint32_t> result;
  };
  const Case cases[] = {
      {16, 0xFF00FF, {0xF81F, 0x7C1F, 0x1234, 0xF81E}, {0, 0x7C1F, 0x1234, 0xF81E}},
      {15, 0xFF00FF, {0x7C1F, 0xF81F, 0x1234, 0x7C1E}, {0, 0xF81F, 0x1234, 0x7C1E}},
      {24, 0xFF00FF, {0xFF00FF, 0xFF00FE, 0x000000, 0x123456}, {0, 0xFF00FE, 0, 0x123456}},
      {32, 0xFF00FF, {0x00FF00FF, 0x01FF00FF, 0xFF00FE, 1}, {0, 0x01FF00FF, 0xFF00FE, 1}},
      {8, 5, {5, 6, 0, 255}, {0, 6, 0, 255}},
      {4, 5, {5, 6, 0, 15}, {0, 6, 0, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    CContextDescriptor src, dst;
    MakeSurface(src, 4, 1, c.depth);
    MakeSurface(dst, 4, 1, c.depth);
    for (int x = 0; x < 4; ++x) src.PutDirectPixel(x, 0, c.source[x]);
    src.CopyAreaKeyed(0, 0, 4, 1, 0, 0, c.key, &dst);
    EXPECT_EQ(Pixels(dst), c.result);
  }
}

// The words are masked to 0x7FFF for 15-bit surfaces. The alphas include both ends, 0 and 32, of
// the weight range.
const uint32_t kWords[] = {0x0000, 0xFFFF, 0x7FFF, 0x7C1F, 0x03E0, 0x0020, 0x1234, 0xABCD, 0x5555};
const uint32_t kAlphas[] = {0, 1, 8, 16, 20, 31, 32};

TEST(Blends, CopyAreaAlphaMatchesTheChannelModelIn15And16Bits) {
  // Source column x holds kWords[x] and destination row y holds kWords[y], so each 9 x 9 grid
  // checks all 81 word pairs at one alpha.
  for (int depth : {15, 16}) {
    for (uint32_t a : kAlphas) {
      CContextDescriptor src, dst;
      MakeSurface(src, 9, 9, depth);
      MakeSurface(dst, 9, 9, depth);
      const uint32_t mask = depth == 15 ? 0x7FFF : 0xFFFF;
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
          src.PutDirectPixel(x, y, kWords[x] & mask);
          dst.PutDirectPixel(x, y, kWords[y] & mask);
        }
      src.CopyAreaAlpha(0, 0, 9, 9, 0, 0, int(a), &dst);
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
          uint32_t s = kWords[x] & mask, d = kWords[y] & mask;
          uint32_t want = depth == 15 ? Model555(d, s, a) : Model565(d, s, a);
          ASSERT_EQ(dst.GetDirectPixel(x, y), want)
              << "depth " << depth << " a " << a << " src " << std::hex << s << " dst " << d;
        }
    }
  }
}

// Destination 0x0020 has only the lowest green bit set. Even at alpha 0 that bit is lost and the
// result is 0x0000; at alpha 32, source 0xFFFF arrives as 0xFFDF with bit 5 cleared.
TEST(Blends, SixteenBitBlendsLoseTheLowestGreenBit) {
  CContextDescriptor src, dst;
  MakeSurface(src, 1, 1, 16, 0xFFFF);
  MakeSurface(dst, 1, 1, 16, 0x0020);
  src.CopyAreaAlpha(0, 0, 1, 1, 0, 0, 0, &dst);  // alpha 0 keeps the destination but bit 5
  EXPECT_EQ(dst.GetDirectPixel(0, 0), 0x0000u);
  src.CopyAreaAlpha(0, 0, 1, 1, 0, 0, 32, &dst);  // alpha 32 copies all but bit 5
  EXPECT_EQ(dst.GetDirectPixel(0, 0), 0xFFDFu);
}

// At 32 bits, a destination such as 0x80123456 keeps its 0x80 top byte whatever the alpha. At 24
// bits the mask clears the top byte beforehand.
TEST(Blends, TwentyFourAndThirtyTwoBitsBlendBytesAndKeepTheFourth) {
  const uint32_t colours[] = {0x00000000, 0xFFFFFFFF, 0x80123456, 0x01FEDCBA, 0x7F00FF00};
  for (int depth : {24, 32}) {
    for (uint32_t a : kAlphas) {
      CContextDescriptor src, dst;
      MakeSurface(src, 5, 5, depth);
      MakeSurface(dst, 5, 5, depth);
      const uint32_t mask = depth == 24 ? 0xFFFFFF : 0xFFFFFFFF;
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
          src.PutDirectPixel(x, y, colours[x] & mask);
          dst.PutDirectPixel(x, y, colours[y] & mask);
        }
      src.CopyAreaAlpha(0, 0, 5, 5, 0, 0, int(a), &dst);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
          ASSERT_EQ(dst.GetDirectPixel(x, y), ModelBytes(colours[y] & mask, colours[x] & mask, a))
              << "depth " << depth << " a " << a << " at " << x << "," << y;
    }
  }
}

// With alpha 12, the pixel equal to the converted key leaves the destination as it was, and the
// other pixel is blended. At 32 bits, 0x01FF00FF differs from the key only in its top byte, so it
// is blended.
TEST(Blends, KeyedBlendSkipsKeyPixelsAndBlendsTheRest) {
  struct Case {
    int depth;
    uint32_t key, keyPixel, other, dst;
    uint32_t (*model)(uint32_t, uint32_t, uint32_t);
  };
  const Case cases[] = {
      {15, 0xFF00FF, 0x7C1F, 0x1234, 0x4321, Model555},
      {16, 0xFF00FF, 0xF81F, 0x1234, 0x4321, Model565},
      {24, 0xFF00FF, 0xFF00FF, 0x123456, 0x654321, ModelBytes},
      {32, 0xFF00FF, 0x00FF00FF, 0x01FF00FF, 0x80654321, ModelBytes},  // the whole dword counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    CContextDescriptor src, dst;
    MakeSurface(src, 2, 1, c.depth);
    MakeSurface(dst, 2, 1, c.depth, c.dst);
    src.PutDirectPixel(0, 0, c.keyPixel);
    src.PutDirectPixel(1, 0, c.other);
    src.CopyAreaAlphaKeyed(0, 0, 2, 1, 0, 0, 12, c.key, &dst);
    EXPECT_EQ(dst.GetDirectPixel(0, 0), c.dst);
    EXPECT_EQ(dst.GetDirectPixel(1, 0), c.model(c.dst, c.other, 12));
  }
}

// The weight uses integer division: at alpha 20, mask 128 gives 2560 / 255 = 10; at alpha 32, mask
// 8 gives 256 / 255 = 1, and mask 0 keeps the destination. Only 15, 24 and 32 bits are tested,
// because 16-bit masked blends do nothing.
TEST(Blends, MaskWeightsEachPixelByAlphaTimesMaskOver255) {
  const uint8_t maskBytes[] = {255, 128, 0, 8, 200};
  for (int depth : {15, 24, 32}) {
    SCOPED_TRACE(depth);
    uint32_t (*model)(uint32_t, uint32_t, uint32_t) = depth == 15 ? Model555 : ModelBytes;
    const uint32_t s = depth == 15 ? 0x7FFF : 0xFFFFFF;
    const uint32_t d = depth == 15 ? 0x0C63 : depth == 24 ? 0x305070 : 0x10305070;
    for (int alpha : {32, 20}) {
      CContextDescriptor src, dst, mask;
      MakeSurface(src, 5, 1, depth, s);
      MakeSurface(dst, 5, 1, depth, d);
      MakeSurface(mask, 5, 1, 8);
      for (int x = 0; x < 5; ++x) mask.PutDirectPixel(x, 0, maskBytes[x]);
      src.CopyAreaAlphaMask(0, 0, 5, 1, 0, 0, alpha, &mask, &dst);
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(dst.GetDirectPixel(x, 0), model(d, s, uint32_t(alpha) * maskBytes[x] / 255)) << x;
    }
  }
}

// A mask narrower than the source, a null mask and a 16-bit source each leave the destination all
// zero, for both the plain and the stretched masked copy.
TEST(Blends, MaskOperationsNeedAMaskOfTheSourceSizeAndA555OrByteDepth) {
  CContextDescriptor src, dst, small;
  MakeSurface(src, 4, 4, 15, 0x7FFF);
  MakeSurface(dst, 4, 4, 15);
  MakeSurface(small, 3, 4, 8, 255);
  src.CopyAreaAlphaMask(0, 0, 4, 4, 0, 0, 32, &small, &dst);
  src.CopyAreaAlphaMask(0, 0, 4, 4, 0, 0, 32, nullptr, &dst);
  src.StretchAreaAlphaMask(0, 0, 4, 4, 0, 0, 4, 4, 32, &small, &dst);
  EXPECT_EQ(Pixels(dst), std::vector<uint32_t>(16, 0));
  CContextDescriptor src16, dst16, mask;
  MakeSurface(src16, 4, 4, 16, 0xFFFF);
  MakeSurface(dst16, 4, 4, 16);
  MakeSurface(mask, 4, 4, 8, 255);
  src16.CopyAreaAlphaMask(0, 0, 4, 4, 0, 0, 32, &mask, &dst16);
  src16.StretchAreaAlphaMask(0, 0, 4, 4, 0, 0, 4, 4, 32, &mask, &dst16);
  EXPECT_EQ(Pixels(dst16), std::vector<uint32_t>(16, 0));
}

// The source step per destination column is srcW / dstW, and sampled columns are truncated. For
// "double", the step is 3 / 6 = 0.5, giving 0, 0, 1, 1, 2, 2. For "clipped left", destination
// column -1 takes column 0 and columns 0 to 4 take 0.5, 1, 1.5, 2 and 2.5, which truncate to 0, 1,
// 1, 2, 2.
TEST(Blends, StretchSamplesTheWholeSourceInSixteenDotSixteenSteps) {
  struct Case {
    const char* name;
    int srcW, dstX, dstW, clipLeft;
    std::vector<int> columns;
  };
  // columns[i]: the source column drawn at destination column i (-1: untouched).
  const Case cases[] = {
      {"double", 3, 0, 6, 0, {0, 0, 1, 1, 2, 2, -1, -1}},
      {"half", 4, 0, 2, 0, {0, 2, -1, -1, -1, -1, -1, -1}},
      {"two thirds", 3, 1, 2, 0, {-1, 0, 1, -1, -1, -1, -1, -1}},
      {"clipped left", 3, -1, 6, 0, {0, 1, 1, 2, 2, -1, -1, -1}},
      {"clip starts inside", 3, 0, 6, 3, {-1, -1, -1, 1, 2, 2, -1, -1}},
  };
  for (int depth : {15, 24, 32}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << depth << " " << c.name);
      CContextDescriptor src, dst, mask;
      MakeSurface(src, c.srcW, 1, depth);
      MakeSurface(mask, c.srcW, 1, 8, 255);
      // 0x0401 * (x + 1) gives distinct, nonzero values at every tested depth, so each drawn pixel
      // names its source column.
      for (int x = 0; x < c.srcW; ++x) src.PutDirectPixel(x, 0, uint32_t(0x0401 * (x + 1)));
      MakeSurface(dst, 8, 2, depth);
      dst.SetClip(c.clipLeft, 0, 7, 1);
      src.StretchAreaAlphaMask(5, 5, c.srcW, 1, c.dstX, 0, c.dstW, 1, 32, &mask, &dst);
      for (int x = 0; x < 8; ++x) {
        uint32_t want = c.columns[x] < 0 ? 0 : uint32_t(0x0401 * (c.columns[x] + 1));
        EXPECT_EQ(dst.GetDirectPixel(x, 0), want) << x;
        EXPECT_EQ(dst.GetDirectPixel(x, 1), 0u) << x;  // below the destination rectangle
      }
    }
  }
}

// The rectangle from -3 to 2 across and 0 to 9 down, clipped to 1 to 4 by 1 to 3, leaves columns 1
// and 2 of rows 1 to 3. Those pixels are tinted at weight 20 toward ColorToPixel of the colour;
// all others keep d.
TEST(Blends, FillRectAlphaTintsTheClippedRectangle) {
  for (int depth : {15, 16}) {
    SCOPED_TRACE(depth);
    const uint32_t d = depth == 15 ? 0x1234 : 0x8A51;
    CContextDescriptor s;
    MakeSurface(s, 6, 4, depth, d);
    s.SetClip(1, 1, 4, 3);
    s.FillRectAlpha(-3, 0, 6, 10, 0xFFFFA0, 20);
    const uint32_t colour = s.ColorToPixel(0xFFFFA0);
    const uint32_t tinted = depth == 15 ? Model555(d, colour, 20) : Model565(d, colour, 20);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(s.GetDirectPixel(x, y), (x >= 1 && x <= 2 && y >= 1) ? tinted : d)
            << x << "," << y;
  }
  // At 24 bits FillRectAlpha changes nothing, so every pixel keeps 0x123456.
  CContextDescriptor deep;  // 24 and 32 bits have no translucent fill
  MakeSurface(deep, 2, 2, 24, 0x123456);
  deep.FillRectAlpha(0, 0, 2, 2, 0xFFFFFF, 16);
  EXPECT_EQ(Pixels(deep), std::vector<uint32_t>(4, 0x123456));
}

// Each map byte m becomes the weight m * 32 / 255: 255 gives 32, 128 gives 16, 64 gives 8, 8 gives
// 1 and 7 gives 0. The weight blends the converted colour into the destination.
TEST(Blends, ColourThroughAMapWeighsEachByteByM32Over255) {
  const uint8_t map[] = {0, 255, 128, 64, 7, 8};
  struct Case {
    int depth;
    uint32_t dst;
    uint32_t (*model)(uint32_t, uint32_t, uint32_t);
  };
  const Case cases[] = {{15, 0x1234, Model555},
                        {16, 0x8A51, Model565},
                        {24, 0x123456, ModelBytes},
                        {32, 0xAA123456, ModelBytes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    CContextDescriptor m, dst;
    MakeSurface(m, 6, 1, 8);
    for (int x = 0; x < 6; ++x) m.PutDirectPixel(x, 0, map[x]);
    MakeSurface(dst, 6, 1, c.depth, c.dst);
    m.BlendColorThroughMask(0, 0, 6, 1, 0, 0, 0xFF00FF, &dst);
    const uint32_t colour = dst.ColorToPixel(0xFF00FF);
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(dst.GetDirectPixel(x, 0), c.model(c.dst, colour, map[x] * 32u / 255)) << x;
  }
  // A 16-bit map is not accepted, so the destination keeps 0x1234.
  CContextDescriptor notAMap, dst;
  MakeSurface(notAMap, 2, 1, 16, 0xFFFF);
  MakeSurface(dst, 2, 1, 16, 0x1234);
  notAMap.BlendColorThroughMask(0, 0, 2, 1, 0, 0, 0xFF00FF, &dst);
  EXPECT_EQ(Pixels(dst), std::vector<uint32_t>(2, 0x1234));
}

}  // namespace

namespace {

TEST(AreaCopies, OutOfRangeArgumentsStayInsideTheSurfaces) {
  CContextDescriptor src, dst, mask;
  MakeSurface(src, 4, 4, 15, 0x7FFF);
  MakeSurface(dst, 4, 4, 15, 0x0421);
  MakeSurface(mask, 4, 4, 8, 255);
  // Zero sizes would divide by zero in the 16.16 steps.
  src.StretchAreaAlphaMask(0, 0, 0, 4, 0, 0, 4, 4, 32, &mask, &dst);
  src.StretchAreaAlphaMask(0, 0, 4, 4, 0, 0, 0, 4, 32, &mask, &dst);
  src.StretchAreaAlphaMask(0, 0, 4, 4, 0, 0, 4, -2, 32, &mask, &dst);
  // Huge rectangles are cut to the clip rectangles.
  src.FillRectAlpha(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 16);
  EXPECT_EQ(Pixels(dst), std::vector<uint32_t>(16, 0x0421));
  // The rectangle starts at INT32_MIN + 1 and spans INT32_MAX columns, so it ends before column 0
  // and nothing is drawn.
  src.CopyArea(INT32_MIN + 1, 0, INT32_MAX, 4, 0, 0, &dst);
  EXPECT_EQ(Pixels(dst), std::vector<uint32_t>(16, 0x0421));
  // Weights above 32 count as 32, below 0 as 0.
  src.CopyAreaAlpha(0, 0, 2, 4, 0, 0, 40, &dst);
  // The first copy covers columns 0 and 1 at full weight, and the second covers columns 2 and 3 at
  // zero weight, so column 1 turns white while column 2 keeps 0x0421.
  src.CopyAreaAlpha(0, 0, 2, 4, 2, 0, -8, &dst);
  EXPECT_EQ(dst.GetDirectPixel(1, 3), 0x7FFFu);
  EXPECT_EQ(dst.GetDirectPixel(2, 3), 0x0421u);
}

// An origin of (-3, 9) on a 4 x 4 page leaves a view of height 0, so FillRect writes nothing. A
// pitch of 6 is shorter than the 8-byte rows, so the view gets no buffer and no pixel addresses.
TEST(AreaCopies, PageViewOriginOutsideThePageIsKeptInside) {
  CContextDescriptor page;
  MakeSurface(page, 4, 4, 16);
  CContextDescriptor view;
  view.ViewPage(page.GetBuffer(), 4, 4, 16, page.GetPitch(), -3, 9, nullptr);
  EXPECT_EQ(view.GetWidth(), 4);
  EXPECT_EQ(view.GetHeight(), 0);
  view.FillRect(0, 0, 4, 4, 0xFFFFFF);
  EXPECT_EQ(Pixels(page), std::vector<uint32_t>(16, 0));
  CContextDescriptor narrow;  // rows of 8 bytes cannot lie 6 bytes apart
  narrow.ViewPage(page.GetBuffer(), 4, 4, 16, 6, 0, 0, nullptr);
  EXPECT_EQ(narrow.GetBuffer(), nullptr);
  EXPECT_EQ(narrow.GetPixelAddress(1, 1), nullptr);
  narrow.FillRect(0, 0, 4, 4, 0xFFFFFF);
  EXPECT_EQ(Pixels(page), std::vector<uint32_t>(16, 0));
}

}  // namespace
