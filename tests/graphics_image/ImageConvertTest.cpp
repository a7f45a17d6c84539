// CQELImage::Convert: the pixel and key rules of every supported pair, and the refusals.
#include "GfxTestSupport.h"
#include "engine/graphics/GfxPalette.h"

// Each row converts a one-pixel image and checks pixel and key. The key is recomputed only between
// 15 and 16 bits, and looked up in the palette for 8-bit sources. Every other pair keeps the key
// as it was, so 0x7C1F stays 0x7C1F in 15→24.
TEST(ImageConvert, PixelAndKeyRules) {
  QELGfxPalette palette;
  // Entry 3 is the index the 8-bit rows use: 0xFF, 0x80, 0x08 gives 15-bit (31<<10)|(16<<5)|1 =
  // 0x7E01.
  palette.SetColor(3, 0xFF, 0x80, 0x08);
  // 15→16 doubles green and copies its top bit into the new low bit, so 31 becomes 63 while the
  // key's 1 becomes 2. 24→16 takes 0x08>>3, 0xFC>>2, 0x10>>3 = 1, 63, 2, giving 0x0FE2.
  struct Case {
    int from, to;
    uint32_t pixel, key, wantPixel, wantKey;
  } cases[] = {
      {15, 16, 0x7FFF, 0x0020, 0xFFFF, 0x0040},
      {15, 16, 0x03E0, 0x7C1F, 0x07E0, 0xF81F},
      {16, 15, 0xF81F, 0xF81F, 0x7C1F, 0x7C1F},
      {16, 15, 0x0020, 0x0020, 0x0000, 0x0000},
      {15, 24, 0x7C1F, 0x7C1F, 0xFF00FF, 0x7C1F},
      {15, 32, 0x4210, 0x1, 0x838383, 0x1},
      {16, 24, 0xFFFF, 0x5, 0xF8FCF8, 0x5},
      {24, 15, 0xFF00FF, 0x9, 0x7C1F, 0x9},
      {24, 16, 0x08FC10, 0x9, 0x0FE2, 0x9},
      {24, 32, 0xABCDEF, 0x9, 0xABCDEF, 0x9},
      {32, 24, 0x7F123456, 0x9, 0x123456, 0x9},
      {8, 15, 3, 3, 0x7E01, 0x7E01},
      {8, 16, 3, 3, 0xFC01, 0xFC01},
      {8, 24, 3, 3, 0xFF8008, 0xFF8008},
      {8, 32, 3, 3, 0xFF8008, 0xFF8008},
  };
  for (const Case& c : cases) {
    CQELImage image = MakeImage(1, 1, c.from, {c.pixel}, c.key);
    // ASSERT ends the loop at the first refused pair, since the later checks would read an
    // unconverted image.
    ASSERT_EQ(image.Convert(c.to, &palette), 1) << c.from << "->" << c.to;
    EXPECT_EQ(image.GetDepth(), c.to);
    EXPECT_EQ(image.GetPixel(0, 0), c.wantPixel) << c.from << "->" << c.to;
    EXPECT_EQ(image.GetColourKey(), c.wantKey) << c.from << "->" << c.to;
    if (c.to == 32) {
      // Byte 3 is the fourth byte of the first 32-bit pixel, which must come out zero; in the
      // 32→24 row it held the 0x7F that is dropped.
      EXPECT_EQ(image.GetData()[3], 0);
    }
  }
}

// Each refusal must return 0 and leave depth, key and data as they were; the 0x5A written into the
// first data byte detects any rewrite.
TEST(ImageConvert, RefusalsLeaveImageUnchanged) {
  MessageCapture capture;
  struct Case {
    int from, to;
    bool withPalette;
    const char* message;
  } cases[] = {
      {16, 16, false, nullptr},
      {8, 15, false, "Fehler: QELImage.Convert No Palette (8 to 15)."},
      {8, 24, false, "Fehler: QELImage.Convert No Palette (8 to 24)."},
      {8, 4, true, "Fehler: QELImage.Convert Baustelle (8 to 4)."},
      {15, 8, true, "Fehler: QELImage.Convert Baustelle (15 to 8)."},
      {15, 12, true, "Fehler: QELImage.Convert Unsupported Format 15."},
      {16, 32, true, "Fehler: QELImage.Convert Baustelle (16 to 32)."},
      {24, 8, true, "Fehler: QELImage.Convert Baustelle (24 to 8)."},
      {32, 16, true, "Fehler: QELImage.Convert Baustelle (32 to 16)."},
      {12, 16, true, "Fehler: QELImage.Convert Unsupported Format 12."},
  };
  QELGfxPalette palette;
  for (const Case& c : cases) {
    // Cleared per case so the empty check of the 16→16 row sees only its own messages: converting
    // to the same depth fails without a message.
    MessageCapture::Messages().clear();
    CQELImage image(2, 1, c.from, 0x1234);
    image.GetData()[0] = 0x5A;
    EXPECT_EQ(image.Convert(c.to, c.withPalette ? &palette : nullptr), 0);
    EXPECT_EQ(image.GetDepth(), c.from);
    EXPECT_EQ(image.GetColourKey(), 0x1234u);
    EXPECT_EQ(image.GetData()[0], 0x5A);
    if (c.message) {
      EXPECT_TRUE(capture.Saw(c.message)) << c.message;
    } else {
      EXPECT_TRUE(MessageCapture::Messages().empty());
    }
  }
}

// GetPixel returns 0 outside the image and for depths it cannot read.
TEST(Image, CreateCopyResetAndGetPixelBounds) {
  MessageCapture capture;
  CQELImage image = MakeImage(2, 2, 24, {0x010203, 0x040506, 0x070809, 0x0A0B0C}, 7);
  EXPECT_EQ(image.GetPixel(1, 1), 0x0A0B0Cu);
  EXPECT_EQ(image.GetPixel(-1, 0), 0u);
  EXPECT_EQ(image.GetPixel(2, 0), 0u);
  CQELImage copy(image);
  EXPECT_EQ(copy.GetPixel(0, 1), 0x070809u);
  EXPECT_EQ(copy.GetColourKey(), 7u);
  EXPECT_EQ(copy.GetCompressList(), nullptr);
  copy.Reset();
  EXPECT_EQ(copy.GetDepth(), 0);
  EXPECT_EQ(copy.GetWidth(), 0);
  EXPECT_EQ(copy.GetData(), nullptr);
  EXPECT_EQ(CQELImage::GetFaktor(12), 0);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.GetFaktor Unsupported Format 12."));
  // An 8-pixel row at 4 bits takes 8*4/8 = 4 bytes.
  CQELImage odd(8, 1, 4, 0);
  EXPECT_EQ(odd.GetRowBytes(), 4u);
  EXPECT_EQ(odd.GetPixel(0, 0), 0u);
  EXPECT_TRUE(capture.Saw("Fehler: QELImage.GetPixel Unsupported Format 4."));
  // Copying an image without data reports it instead of copying.
  CQELImage empty;
  CQELImage fromEmpty(empty);
  EXPECT_TRUE(capture.Saw(
      "Fehler: CQELImage::CQELImage( const CQELImage& image ): image.GetData()==NULL!"));
}
