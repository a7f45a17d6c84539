// PutImage and GetImage on memory pages: clipping, the run list against the keyed copy, mirror
// and flip, half, shadow and alpha blends, depth adaptation and the messages of failed draws.
#include <cstdio>
#include <random>

#include "GfxTestSupport.h"

namespace {
// Key shared by the 15- and 16-bit images below; pixels equal to it are skipped by the transparent
// draws.
constexpr uint32_t kKey = 0x7C1F;

// A memory page of the given size and depth filled with one value.
struct TestPage : CQELMemoryPage {
  // A failed Create marks the test failed without stopping it.
  TestPage(int w, int h, int depth, uint32_t fill = 0) {
    EXPECT_TRUE(Create(w, h, depth));
    FillPage(*this, fill);
  }
};

// What a transparent draw must leave on a page: computed pixel by pixel from the image.
std::vector<uint32_t> ExpectedKeyed(const CQELImage& image, const CQELGfxPage& page, int x, int y,
                                    uint32_t background, bool mirror = false, bool flip = false) {
  // Only the clip rectangle, with inclusive right and bottom edges, can change. Each page point
  // maps back to image coordinates by subtracting the draw position, and mirror and flip reverse
  // that coordinate after the range test. No page origin is applied.
  std::vector<uint32_t> out(page.GetWidth() * page.GetHeight(), background);
  for (int py = page.GetClipTop(); py <= page.GetClipBottom(); ++py)
    for (int px = page.GetClipLeft(); px <= page.GetClipRight(); ++px) {
      int ix = px - x, iy = py - y;
      if (ix < 0 || iy < 0 || ix >= image.GetWidth() || iy >= image.GetHeight()) continue;
      if (mirror) ix = image.GetWidth() - 1 - ix;
      if (flip) iy = image.GetHeight() - 1 - iy;
      uint32_t p = image.GetPixel(ix, iy);
      if (p != image.GetColourKey()) out[py * page.GetWidth() + px] = p;
    }
  return out;
}

std::vector<uint32_t> PagePixels(const CQELGfxPage& page) {
  std::vector<uint32_t> out;
  for (int y = 0; y < page.GetHeight(); ++y)
    for (int x = 0; x < page.GetWidth(); ++x) out.push_back(PagePixel(page, x, y));
  return out;
}

// A sprite with runs of every kind: short, long (over 127), whole-row transparent and opaque.
CQELImage MakeSprite(int width, int height, int depth, std::mt19937& rng) {
  CQELImage image(width, height, depth,
                  depth == 8    ? 0xFD
                  : depth == 24 ? 0xFF00FF
                  : depth == 32 ? 0xFF00FF
                                : kKey);
  for (int y = 0; y < height; ++y) {
    // Row kinds repeat every four rows: 0 all key, 1 all opaque, 2 about one key in three, 3
    // stripes seven pixels wide with about one pixel in forty inverted.
    int mode = y % 4;
    for (int x = 0; x < width; ++x) {
      bool transparent = mode == 0 ? true : mode == 1 ? false : (rng() % (mode == 2 ? 3 : 40)) == 0;
      if (mode == 3) transparent = ((x / 7) % 2 == 0) != transparent;
      uint32_t value =
          transparent ? image.GetColourKey() : (rng() & (depth == 8 ? 0x7F : 0x3FFF)) + 1;
      // Rows are packed at width times bytes per pixel, with no padding.
      uint8_t* p = image.GetData() + (y * width + x) * CQELImage::GetFaktor(depth);
      switch (CQELImage::GetFaktor(depth)) {
        case 1: *p = static_cast<uint8_t>(value); break;
        case 2: StorePixel16(p, value); break;
        case 3: StorePixel24(p, value); break;
        default: StorePixel32(p, value); break;
      }
    }
  }
  return image;
}
}  // namespace

// For every depth and width the run-list draw must match both the per-pixel expectation and the
// keyed draw. Positions run from wholly left of the clip, through one column showing, to -131,
// which cuts deep into the opaque rows of the 300-wide sprite.
TEST(PutImage, RunListDrawMatchesKeyedDrawAtEveryClipPosition) {
  std::mt19937 rng(7);
  for (int depth : {8, 15, 16, 24, 32}) {
    for (int width : {5, 40, 300}) {
      CQELImage sprite = MakeSprite(width, 9, depth, rng);
      // Compress returns the run list's size in bytes (4 for the row in the next test), so a
      // positive value means a list was built.
      ASSERT_GT(sprite.Compress(true), 0u);
      for (int x : {-width - 1, -width + 1, -131, -7, -1, 0, 3, 21}) {
        for (int y : {-4, 0, 5}) {
          TestPage page(64, 12, depth, 0x55);
          // Clip 0,1 to 50,10 inclusive leaves row 0, row 11 and columns 51..63 at 0x55.
          page.SetClip(0, 1, 50, 10);
          std::vector<uint32_t> expected = ExpectedKeyed(sprite, page, x, y, 0x55);
          sprite.PutImage(&page, x, y, PUT_COMPRESSED);
          ASSERT_EQ(PagePixels(page), expected)
              << "depth " << depth << " width " << width << " at " << x << "," << y;
          TestPage keyed(64, 12, depth, 0x55);
          keyed.SetClip(0, 1, 50, 10);
          sprite.PutImage(&keyed, x, y, PUT_TRANSPARENT);
          ASSERT_EQ(PagePixels(keyed), expected);
        }
      }
    }
  }
}

TEST(PutImage, RunListSkipsTransparentRunThenCutsOpaqueRun) {
  // Row 0x85 0x03: five key pixels, then three opaque; drawn at x = -6, two pixels remain.
  CQELImage image = MakeImage(8, 1, 15, {kKey, kKey, kKey, kKey, kKey, 1, 2, 3}, kKey);
  // 4 is the whole list: two leading bytes, then one transparent-run byte and one opaque-run byte.
  ASSERT_EQ(image.Compress(true), 4u);
  const uint8_t expected[] = {2, 0, 0x85, 0x03};
  ASSERT_EQ(0, std::memcmp(image.GetCompressList(), expected, 4));
  TestPage page(4, 1, 15, 9);
  // At -6 the transparent run covers columns -6..-2 and the opaque pixels 1, 2, 3 fall on -1, 0,
  // 1. Pixel 1 is clipped and columns 2 and 3 keep 9.
  image.PutImage(&page, -6, 0, PUT_COMPRESSED);
  EXPECT_EQ(PagePixels(page), (std::vector<uint32_t>{2, 3, 9, 9}));
}

TEST(PutImage, OriginShiftsAndPlainCopyClipsLeftEdge) {
  CQELImage image = MakeImage(8, 1, 16, {1, 2, 3, 4, 5, 6, 7, 8});
  TestPage page(6, 2, 16);
  // A plain copy at -5 of an 8-wide row: source columns 5..7 (values 6, 7, 8) reach page columns
  // 0..2.
  EXPECT_EQ(image.PutImage(&page, -5, 0, 0), 1);
  EXPECT_EQ(PagePixels(page), (std::vector<uint32_t>{6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  page.SetOrigin(1, 1);
  image.PutImage(&page, -5, 0, 0);
  // Origin (1, 1): the image starts at page column -4 of row 1.
  EXPECT_EQ(PagePixel(page, 0, 1), 5u);
  EXPECT_EQ(PagePixel(page, 3, 1), 8u);
  // Entirely outside the clip rectangle: nothing drawn, still success.
  EXPECT_EQ(image.PutImage(&page, 10, 0, 0), 1);
}

// PUT_AUTO copies every pixel, key included, while there is no run list, and follows the list once
// Compress has built one.
TEST(PutImage, AutoWithoutListDrawsEveryPixelAndWithListSkipsKey) {
  CQELImage image = MakeImage(3, 1, 15, {kKey, 5, kKey}, kKey);
  TestPage page(3, 1, 15, 9);
  image.PutImage(&page, 0, 0, PUT_AUTO);
  EXPECT_EQ(PagePixels(page), (std::vector<uint32_t>{kKey, 5, kKey}));
  image.Compress(true);
  FillPage(page, 9);
  image.PutImage(&page, 0, 0, PUT_AUTO);
  EXPECT_EQ(PagePixels(page), (std::vector<uint32_t>{9, 5, 9}));
}

// Draw row -2 and clip 1,1 to 9,6 cut the top row and both sides in all three mirror and flip
// combinations.
TEST(PutImage, MirrorAndFlipWithClipping) {
  std::mt19937 rng(3);
  for (int depth : {8, 16, 24, 32}) {
    CQELImage sprite = MakeSprite(11, 7, depth, rng);
    for (uint32_t mode :
         {uint32_t{PUT_MIRROR}, uint32_t{PUT_FLIP}, uint32_t{PUT_MIRROR | PUT_FLIP}}) {
      for (int x : {-3, 0, 4}) {
        TestPage page(12, 8, depth, 0x11);
        page.SetClip(1, 1, 9, 6);
        sprite.PutImage(&page, x, -2, PUT_TRANSPARENT | mode);
        EXPECT_EQ(PagePixels(page),
                  ExpectedKeyed(sprite, page, x, -2, 0x11, mode & PUT_MIRROR, mode & PUT_FLIP))
            << "depth " << depth << " mode " << mode << " x " << x;
      }
    }
    // Without PUT_TRANSPARENT the mirror bit is ignored (plain copy).
    TestPage page(12, 8, depth, 0x11);
    sprite.PutImage(&page, 0, 0, PUT_MIRROR);
    EXPECT_EQ(PagePixel(page, 0, 0), sprite.GetPixel(0, 0));
  }
}

// Each channel becomes the floored mean of image and page: 0x7C00 over 0x001F gives red and blue
// (31+0)/2 = 15, that is 0x3C0F. The key pixel in column 1 leaves the page as it was.
TEST(PutImage, HalfMixesWithPageOn15And16Bits) {
  struct Case {
    int depth;
    uint32_t src, dst, want;
  } cases[] = {{15, 0x7FFF, 0x0000, 0x3DEF},
               {15, 0x7C00, 0x001F, 0x3C0F},
               {16, 0xFFFF, 0x0000, 0x7BCF},
               {16, 0xF800, 0x07E0, 0x7BC0}};
  for (const Case& c : cases) {
    CQELImage image = MakeImage(2, 1, c.depth, {c.src, kKey}, kKey);
    TestPage page(2, 1, c.depth, c.dst);
    image.PutImage(&page, 0, 0, PUT_TRANSPARENT | PUT_HALF);
    EXPECT_EQ(PagePixel(page, 0, 0), c.want) << c.depth;
    EXPECT_EQ(PagePixel(page, 1, 0), c.dst);
  }
}

// Where the mask holds its key 0x1234, the pixel is drawn as is. Elsewhere the image pixel itself
// is halved, so 0xFFFF gives 0x7BCF and the page's 7 takes no part.
TEST(PutImage, ShadowMaskHalvesWhereMaskIsNotKey) {
  MessageCapture capture;
  CQELImage image = MakeImage(3, 1, 16, {0xFFFF, 0xFFFF, kKey}, kKey);
  CQELImage mask = MakeImage(3, 1, 16, {0x1234, 0x0001, 0x0001}, 0x1234);
  TestPage page(3, 1, 16, 7);
  image.PutImage(&page, 0, 0, PUT_TRANSPARENT | PUT_SHADOWMASK | PUT_HALF, &mask);
  EXPECT_EQ(PagePixels(page), (std::vector<uint32_t>{0xFFFF, (0xFFFF >> 1) & (0xF79E >> 1), 7}));
  image.PutImage(&page, 0, 0, PUT_TRANSPARENT | PUT_SHADOWMASK, nullptr);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.PutImage No MaskImage found for Mask Operation."));
  // The mask is narrower than the image; the page must still hold exactly the values of the first
  // draw.
  CQELImage small = MakeImage(2, 1, 16, {0, 0});
  image.PutImage(&page, 0, 0, PUT_TRANSPARENT | PUT_SHADOWMASK, &small);
  EXPECT_EQ(PagePixels(page), (std::vector<uint32_t>{0xFFFF, 0x7BCF, 7}));
  // 24/32-bit pages do not draw shadows.
  TestPage deep(3, 1, 32, 7);
  // On a 32-bit page the shadow mode only reports, and the page keeps 7.
  CQELImage image32 = MakeImage(3, 1, 32, {1, 2, 3}, 0);
  image32.PutImage(&deep, 0, 0, PUT_TRANSPARENT | PUT_SHADOWMASK, &mask);
  EXPECT_TRUE(capture.Saw("Status: QELImage.PutImage Baustelle."));
  EXPECT_EQ(PagePixel(deep, 0, 0), 7u);
}

// With page 0 the blend only scales the image: 15-bit white at w = 31 gives 31*31/32 = 30 per
// channel, 0x7BDE. The mask's 0 leaves column 0 untouched.
TEST(PutImage, AlphaMaskBlendsThroughMaskRuns) {
  MessageCapture capture;
  // Mask bytes 0 (transparent run), 128 (w = 16), 255 (w = 31).
  CQELImage mask = MakeImage(3, 1, 8, {0, 128, 255}, 0);
  mask.Compress(true);
  for (int depth : {15, 16}) {
    uint32_t white = depth == 15 ? 0x7FFF : 0xFFFF;
    CQELImage image = MakeImage(3, 1, depth, {white, white, white});
    TestPage page(3, 1, depth, 0);
    image.PutImage(&page, 0, 0, PUT_ALPHAMASK, &mask);
    if (depth == 15) {
      EXPECT_EQ(PagePixels(page), (std::vector<uint32_t>{0, 0x3DEF, 0x7BDE}));
    } else {
      // Red 31*16/32 = 15; green 63*16/32 = 31, lowest bit lost -> 30; blue 15.
      EXPECT_EQ(PagePixels(page), (std::vector<uint32_t>{0, (15u << 11) | (30u << 5) | 15u,
                                                         (30u << 11) | (60u << 5) | 30u}));
    }
  }
  CQELImage image = MakeImage(3, 1, 15, {1, 1, 1});
  TestPage page(3, 1, 15, 0);
  image.PutImage(&page, 0, 0, PUT_ALPHAMASK, nullptr);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.PutCompressedAlphaMask No MaskImage found."));
  // An 8-bit mask that was never compressed is refused, since the alpha mask is read through its
  // run list.
  CQELImage bare = MakeImage(3, 1, 8, {1, 1, 1});
  image.PutImage(&page, 0, 0, PUT_ALPHAMASK, &bare);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.PutCompressedAlphaMask No CompressList found."));
}

// Each alpha w out of 32 mixes colour and page. 15-bit red 31 over blue 31 at w = 16 gives red
// 31*16/32 = 15 and blue 15. At w = 31, blue 31*1/32 falls to 0. On 32 bits the page's top byte
// 0xAB is kept.
TEST(PutImage, AlphaMapDrawsOneColourOnEveryDeepPage) {
  MessageCapture capture;
  // Alpha 0 (transparent run), 7 (left alone), 128 (w = 16), 255 (w = 31).
  CQELImage map = MakeImage(4, 1, 8, {0, 7, 128, 255}, 0);
  map.Compress(true);
  struct Case {
    int depth;
    uint32_t colour, background;
    std::vector<uint32_t> want;
  } cases[] = {
      {15, 0x7C00, 0x001F, {0x1F, 0x1F, (15u << 10) | 15u, (30u << 10) | 0u}},
      {16, 0x07E0, 0xF800, {0xF800, 0xF800, (15u << 11) | (31u << 5), (0u << 11) | (61u << 5)}},
      {24, 0xFF0000, 0x0000FF, {0xFF, 0xFF, 0x7F007F, 0xF70007}},
      {32, 0xFF0000, 0xAB0000FF, {0xAB0000FF, 0xAB0000FF, 0xAB7F007F, 0xABF70007}},
  };
  for (const Case& c : cases) {
    // The last constructor argument sets the colour key; the pixel bytes of this image are not
    // written.
    CQELImage colour(1, 1, c.depth, c.colour);
    TestPage page(4, 1, c.depth, c.background);
    EXPECT_EQ(map.PutImage(&page, 0, 0, PUT_ALPHAMAP, &colour), 1);
    // Unlike the image in AdaptsDepthOnceAndBack, the 8-bit map is not converted to the page
    // depth.
    EXPECT_EQ(map.GetDepth(), 8) << "an alpha map keeps its depth";
    EXPECT_EQ(PagePixels(page), c.want) << c.depth;
  }
  CQELImage noList = MakeImage(1, 1, 8, {255});
  TestPage page(1, 1, 16);
  noList.PutImage(&page, 0, 0, PUT_ALPHAMAP, nullptr);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.PutCompressedAlpha No CompressList found."));
}

// A draw on a page of another supported depth converts the image itself, key included. The change
// lasts until a page of the first depth converts it back.
TEST(PutImage, AdaptsDepthOnceAndBack) {
  CQELImage image = MakeImage(1, 1, 16, {0xF81F}, 0xF81F);
  TestPage page15(1, 1, 15);
  image.PutImage(&page15, 0, 0, 0);
  EXPECT_EQ(image.GetDepth(), 15);
  EXPECT_EQ(image.GetColourKey(), 0x7C1Fu);
  EXPECT_EQ(PagePixel(page15, 0, 0), 0x7C1Fu);
  TestPage page16(1, 1, 16);
  image.PutImage(&page16, 0, 0, 0);
  EXPECT_EQ(image.GetDepth(), 16);
  EXPECT_EQ(PagePixel(page16, 0, 0), 0xF81Fu);
}

TEST(PutImage, FailuresReportAndReturnZero) {
  MessageCapture capture;
  CQELImage image = MakeImage(1, 1, 16, {1});
  EXPECT_EQ(image.PutImage(nullptr, 0, 0, 0), 0);
  EXPECT_TRUE(capture.Saw("QELImage.PutImage: pActualPage = NULL"));
  TestPage page8(1, 1, 8);
  // 16 to 8 is not converted, so the draw fails and the image keeps depth 16.
  EXPECT_EQ(image.PutImage(&page8, 0, 0, 0), 0);
  EXPECT_TRUE(capture.Saw("QELImage.PutImage: Depth 16 is not equal to actual screen 8."));
  EXPECT_EQ(image.GetDepth(), 16);
  TestPage page16(2, 1, 16);
  image.PutImage(&page16, 0, 0, PUT_COMPRESSED);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.PutCompressed No CompressList found."));
  std::remove("dfsdf.igf");
}

// At 1 bit per pixel the 16-pixel image is two bytes; drawn at x = 8 it lands on bytes 1 and 2 of
// the four-byte page row.
TEST(PutImage, LowDepthPagesCopyWholeBytesOnly) {
  MessageCapture capture;
  CQELImage image(16, 1, 1, 0);
  image.GetData()[0] = 0xA5;
  image.GetData()[1] = 0x3C;
  TestPage page(32, 1, 1);
  image.PutImage(&page, 8, 0, 0);
  EXPECT_EQ(page.GetBuffer()[1], 0xA5);
  EXPECT_EQ(page.GetBuffer()[2], 0x3C);
  image.PutImage(&page, 0, 0, PUT_TRANSPARENT);
  EXPECT_TRUE(capture.Saw("1-bit transparent not supported yet\n"));
  image.PutImage(&page, 0, 0, PUT_COMPRESSED);
  EXPECT_TRUE(capture.Saw("1-bit-Compressed not supported yet\n"));
}

// Page pixels hold 0x100*y + x. Reading from (-1, 2) into a 3x2 image takes only the on-page part:
// image (1,0) gets page (0,2) = 0x200, and off-page pixels read 0. The 15-bit image takes the
// page's depth 16.
TEST(GetImage, CopiesClippedAreaAndRelabels15And16) {
  MessageCapture capture;
  TestPage page(4, 3, 16);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) page.PutPixel(x, y, 0x100 * y + x, true);
  CQELImage image(3, 2, 15, 0);
  EXPECT_EQ(image.GetImage(&page, -1, 2), 1);
  EXPECT_EQ(image.GetDepth(), 16);
  EXPECT_EQ(image.GetPixel(0, 0), 0u);
  EXPECT_EQ(image.GetPixel(1, 0), 0x200u);
  EXPECT_EQ(image.GetPixel(2, 0), 0x201u);
  EXPECT_EQ(image.GetPixel(1, 1), 0u);
  // An area starting at column 4 of a 4-wide page lies wholly outside and is refused.
  EXPECT_EQ(image.GetImage(&page, 4, 0), 0);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.GetImage Getarea out of Range."));
  CQELImage deep(1, 1, 24, 0);
  // Only 15 and 16 are swapped; 24 against a 16-bit page is refused.
  EXPECT_EQ(deep.GetImage(&page, 0, 0), 0);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.GetImage Depth 24 is not equal to actual screen."));
  EXPECT_EQ(deep.GetImage(nullptr, 0, 0), 0);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.GetImage No ActualPage."));
}

// BeginDraw and EndDraw are called only for pages flagged kNeedsLock: once around PutImage and
// once around GetImage, hence 2 each.
TEST(PutImage, LockedPageIsBracketed) {
  struct LockPage : CQELMemoryPage {
    int begins = 0, ends = 0;
    bool BeginDraw() override {
      ++begins;
      return true;
    }
    void EndDraw() override { ++ends; }
  } page;
  page.Create(2, 2, 16);
  CQELImage image = MakeImage(1, 1, 16, {5});
  image.PutImage(&page, 0, 0, 0);
  EXPECT_EQ(page.begins, 0);
  struct Flagged : LockPage {
    Flagged() {
      Create(2, 2, 16);
      flags_ |= kNeedsLock;
    }
  } flagged;
  image.PutImage(&flagged, 0, 0, 0);
  image.GetImage(&flagged, 0, 0);
  EXPECT_EQ(flagged.begins, 2);
  EXPECT_EQ(flagged.ends, 2);
  EXPECT_EQ(PagePixel(flagged, 0, 0), 5u);
}
