// Format conversion: every pair of the surface matrix, the key rules, the unsupported pairs and
// their message, and the per-pixel rules of image depth conversion.
#include <gtest/gtest.h>

#include "SurfaceTestUtil.h"
#include "engine/graphics/PixelConvert.h"

namespace {

// Converts a 1 x 1 owned surface holding `raw` and returns the new raw pixel.
uint32_t ConvertOne(int from, int to, uint32_t raw, bool useKey = false, uint32_t key = 0,
                    const QELGfxPalette* palette = nullptr) {
  // Builds a one-pixel surface in the source format, converts it in place and reads the pixel
  // back, so every expectation is one raw value whatever the byte layout.
  CSurfaceData s;
  EXPECT_TRUE(s.Create(1, 1, from));
  // Only surfaces that carry a palette receive the copy, so one palette can be passed for every
  // pair and formats without one ignore it.
  if (palette && s.GetPalette()) *s.GetPalette() = *palette;
  // Bytes go in lowest first and are read back the same way, so raw 0x123456 in a 24-bit format is
  // stored as 56 34 12; formats narrower than the value drop its upper bytes.
  for (int i = 0; i < BytesPerPixel(from); ++i) s.GetBuffer()[i] = uint8_t(raw >> (8 * i));
  // A pitch of 0 is accepted here, unlike a pitch shorter than a row, and the format must read
  // back as the target afterwards.
  EXPECT_TRUE(s.Convert(to, 0, useKey, key)) << from << " to " << to;
  EXPECT_EQ(s.GetFormat(), to);
  uint32_t out = 0;
  for (int i = 0; i < BytesPerPixel(to); ++i) out |= uint32_t(s.GetBuffer()[i]) << (8 * i);
  return out;
}

// One conversion case: source and target, input raw pixel, whether keying is on, and the expected
// raw output. The image tests reuse it with depths in place of formats and useKey always false.
struct Pair {
  int from, to;
  uint32_t in;
  bool useKey;
  uint32_t out;
};

TEST(SurfaceConvert, EveryPairOfTheMatrix) {
  // Packing to 5-5-5 keeps the top five bits of each channel: 0x12>>3 = 2, 0x34>>3 = 6, 0x56>>3 =
  // 10, so 2<<10 | 6<<5 | 10 = 0x08CA. Widening 5-5-5 to 5-6-5 doubles green and sets its low bit
  // (0x0000 gives 0x0020), and widening to 24 bits scales with truncation, 16 x 255 / 31 = 131 =
  // 0x83.
  const uint32_t K = 0xFF00FF;  // key colour; 555 = 0x7C1F
  // Target 2 keys by source: from 5-5-5 the key gives 0x0000 whatever its top bit, and other
  // pixels gain 0x8000 only when keying is on. From 24 bits the key is checked even with useKey
  // false and gives 0x7C1F without 0x8000, while other pixels always get it (0x08CA | 0x8000 =
  // 0x88CA). From 32 bits the key also gives 0x7C1F.
  const Pair pairs[] = {
      // from an index (a grey palette: entry i = (i, i, i))
      {1, 3, 0x80, false, 0x4210},
      {1, 4, 0x80, false, 0x8410},
      {1, 5, 0x80, false, 0x808080},
      {1, 6, 0x80, false, 0x808080},
      {1, 7, 0x80, false, 0xFF808080},
      {1, 2, 0x80, true, 0xC210},
      {1, 2, 0x80, false, 0x4210},
      // from 5-5-5
      {3, 2, 0x7C1F, true, 0x0000},
      {3, 2, 0xFC1F, true, 0x0000},
      {3, 2, 0x1234, true, 0x9234},
      {3, 2, 0x1234, false, 0x1234},
      {3, 4, 0x0000, false, 0x0020},
      {3, 4, 0x7FFF, false, 0xFFFF},
      {3, 4, 0x4210, false, 0x8430},
      {3, 5, 0x7C1F, false, 0xFF00FF},
      {3, 5, 0x4210, false, 0x838383},
      {3, 6, 0x0421, false, 0x080808},
      {3, 7, 0x0421, false, 0xFF080808},
      {3, 9, 0x7FFF, false, 0xFFFF},
      {3, 9, 0x4631, false, 0xF888},
      // from 24 bits; the key is always tested
      {5, 2, 0xFF00FF, false, 0x7C1F},
      {5, 2, 0x123456, false, 0x88CA},
      {5, 3, 0x123456, false, 0x08CA},
      {5, 4, 0x123456, false, 0x11AA},
      {5, 6, 0x123456, false, 0x123456},
      {5, 7, 0x123456, false, 0xFF123456},
      // from 32 bits with an ignored fourth byte
      {6, 2, 0xAA123456, false, 0x08CA},
      {6, 2, 0xAA123456, true, 0x88CA},
      {6, 2, 0xAAFF00FF, true, 0x7C1F},
      {6, 3, 0xAA123456, false, 0x08CA},
      {6, 4, 0xAA123456, false, 0x11AA},
      {6, 5, 0xAA123456, false, 0x123456},
      {6, 7, 0xAA123456, false, 0xFF123456},
      {6, 7, 0xAAFF00FF, true, 0x00FF00FF},
      {6, 7, 0xAA123456, true, 0xFF123456},
      {6, 8, 0xAA123456, false, 255},
      {6, 8, 0xAAFF00FF, true, 0},
      {6, 8, 0xAA123456, true, 255},
      {6, 9, 0xAA123456, false, 0xF135},
      {6, 9, 0xAAFF00FF, true, 0x0F0F},
      // from 32 bits with alpha
      {7, 2, 0x00123456, true, 0x88CA},
      {7, 2, 0x80FF00FF, true, 0x7C1F},
      {7, 4, 0x80123456, false, 0x11AA},
      {7, 5, 0x80123456, false, 0x123456},
      {7, 7, 0x80FF00FF, true, 0x00FF00FF},
      {7, 7, 0x80123456, true, 0x80123456},
      {7, 7, 0x80FF00FF, false, 0x80FF00FF},
      {7, 8, 0x80123456, false, 0x80},
      {7, 8, 0x80FF00FF, true, 0},
      {7, 9, 0x80123456, false, 0x8135},
      // from coverage
      {8, 7, 0x5A, false, 0x5AFFFFFF},
      // same format, plain copy
      {4, 4, 0xF81F, false, 0xF81F},
      {5, 5, 0xABCDEF, false, 0xABCDEF},
  };
  // Entry i is (i, i, i), so index 0x80 reads as 0x808080 and packs to 0x4210 in 5-5-5.
  QELGfxPalette grey;
  for (int i = 0; i < 256; ++i) grey.SetColor(i, uint8_t(i), uint8_t(i), uint8_t(i));
  for (const Pair& p : pairs) {
    // Names the failing pair with its input in hex, since every pair shares one expectation.
    SCOPED_TRACE(testing::Message() << p.from << " to " << p.to << " of " << std::hex << p.in
                                    << (p.useKey ? " keyed" : ""));
    EXPECT_EQ(ConvertOne(p.from, p.to, p.in, p.useKey, K, &grey), p.out);
  }
}

TEST(SurfaceConvert, IndexSurfaceWithoutPaletteReadsAsAGreyRamp) {
  CContextDescriptor d;
  ASSERT_TRUE(d.Create(1, 1, FMT_ALPHA8));  // held as format 1 without a palette
  ASSERT_EQ(d.GetPalette(), nullptr);
  d.PutDirectPixel(0, 0, 0x80);
  // A palette-less indexed pixel falls back to grey when converted, so 0x80 reads as 0x808080.
  ASSERT_TRUE(d.Convert(FMT_BGR24));
  EXPECT_EQ(d.GetDirectPixel(0, 0), 0x808080u);
}

TEST(SurfaceConvert, IndexPixelsTakeTheirPaletteColours) {
  QELGfxPalette palette;
  // Entry 3 holds the key colour, so with keying on it packs to 0x7C1F without 0x8000. Entry 4
  // gets the opaque bit, 0x08CA | 0x8000 = 0x88CA, and packs to 5-6-5 as 2<<11 | 13<<5 | 10 =
  // 0x11AA.
  palette.SetColor(3, 0xFF, 0x00, 0xFF);
  palette.SetColor(4, 0x12, 0x34, 0x56);
  EXPECT_EQ(ConvertOne(1, 5, 4, false, 0, &palette), 0x123456u);
  EXPECT_EQ(ConvertOne(1, 4, 4, false, 0, &palette), 0x11AAu);
  EXPECT_EQ(ConvertOne(1, 2, 3, true, 0xFF00FF, &palette), 0x7C1Fu);  // the key stays clear
  EXPECT_EQ(ConvertOne(1, 2, 4, true, 0xFF00FF, &palette), 0x88CAu);
}

TEST(SurfaceConvert, UnsupportedPairsReportAndKeepTheSurface) {
  struct Case {
    int from, to;
    bool useKey;
  };
  // Format 3 to itself is refused once a key is asked for, and sources 5 and 1 cannot reach 8,
  // though 6 and 7 can in the matrix above.
  const Case cases[] = {{4, 5, false}, {2, 3, false}, {9, 7, false}, {7, 3, false},
                        {3, 3, true},  {5, 8, false}, {1, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    CSurfaceData s;
    ASSERT_TRUE(s.Create(2, 2, c.from));
    // A marker byte shows that a refused conversion leaves the pixels untouched.
    s.GetBuffer()[0] = 0x5A;
    MessageCapture capture;
    EXPECT_FALSE(s.Convert(c.to, 0, c.useKey, 0));
    // Exactly one message per refusal, naming both formats, and every captured message must be a
    // debug report.
    ASSERT_EQ(capture.texts().size(), 1u);
    EXPECT_EQ(capture.texts()[0], "Unsupported Conversion " + std::to_string(c.from) + " to " +
                                      std::to_string(c.to) + ".\n");
    EXPECT_TRUE(capture.AllDebugReports());
    EXPECT_EQ(s.GetFormat(), c.from);
    EXPECT_EQ(s.GetBuffer()[0], 0x5A);
  }
}

// Surfaces made by Attach over caller memory refuse Convert. Owned ones refuse a rectangle leaving
// the surface (x 2 plus width 3 exceeds width 4) and a pitch of 5, which cannot hold a 24-bit row
// of 4 pixels, 12 bytes.
TEST(SurfaceConvert, OnlyOwnedSurfacesInsideTheirBoundsConvert) {
  uint8_t memory[8] = {};
  CSurfaceData borrowed;
  ASSERT_TRUE(borrowed.Attach(2, 2, 0, FMT_RGB565, memory));
  EXPECT_FALSE(borrowed.Convert(FMT_BGR24));
  CSurfaceData s;
  ASSERT_TRUE(s.Create(4, 4, FMT_RGB555));
  EXPECT_FALSE(s.Convert(FMT_BGR24, 0, false, 0, 2, 0, 3, 4));  // rectangle past the right edge
  EXPECT_FALSE(s.Convert(FMT_BGR24, 5));                        // pitch below a row
  // Refusals leave the format unchanged.
  EXPECT_EQ(s.GetFormat(), FMT_RGB555);
}

TEST(SurfaceConvert, RectangleBecomesTheSurfaceAndPitchIsHonoured) {
  CSurfaceData s;
  ASSERT_TRUE(s.Create(4, 3, FMT_RGB555));
  // Pixel i gets low byte i and high byte 0, so its 5-5-5 blue field is i and pixel (x, y) holds
  // blue 4y + x: (1, 1) is 5 and (2, 2) is 10.
  for (int i = 0; i < 12; ++i) {
    s.GetBuffer()[i * 2] = uint8_t(i);
    s.GetBuffer()[i * 2 + 1] = 0;
  }
  // The 2 x 2 rectangle at (1, 1) becomes the whole surface, and the requested pitch of 20 is kept
  // though a 32-bit row needs only 8 bytes, so row 1 starts at byte 20.
  ASSERT_TRUE(s.Convert(FMT_BGRA32, 20, false, 0, 1, 1, 2, 2));
  EXPECT_EQ(s.GetWidth(), 2);
  EXPECT_EQ(s.GetHeight(), 2);
  EXPECT_EQ(s.GetPitch(), 20);
  EXPECT_EQ(s.GetRowBytes(), 8);
  // Source pixel (1, 1) = blue 5, expanded 5 x 255 / 31 = 41; (2, 2) = blue 10 -> 82.
  EXPECT_EQ(s.GetBuffer()[0], 41);
  // The alpha byte of the 32-bit target is filled with 255.
  EXPECT_EQ(s.GetBuffer()[3], 255);
  EXPECT_EQ(s.GetBuffer()[20 + 4], 82);
}

TEST(SurfaceConvert, IndexedSurfacesKeepTheirPaletteWhenCopiedToTheirOwnFormat) {
  CSurfaceData s;
  ASSERT_TRUE(s.Create(2, 1, FMT_INDEX8));
  // Converting an indexed surface to its own format keeps the palette entries, while a target like
  // BGR24 drops the palette.
  s.GetPalette()->SetColor(1, 10, 20, 30);
  ASSERT_TRUE(s.Convert(FMT_INDEX8));
  ASSERT_NE(s.GetPalette(), nullptr);
  EXPECT_EQ(s.GetPalette()->GetBlue(1), 30);
  ASSERT_TRUE(s.Convert(FMT_BGR24));
  EXPECT_EQ(s.GetPalette(), nullptr);
}

// Four-bit pixels are stored high nibble first, so this row holds pixels 0 to 7 in order; taking
// pixels 1 to 5 shifts each by one nibble, giving 0x12, 0x34 and 5 in the high nibble of the third
// byte, whose low nibble is not checked.
TEST(SurfaceConvert, SubByteCopiesShiftUnalignedRectangles) {
  CSurfaceData s;
  ASSERT_TRUE(s.Create(8, 1, FMT_INDEX4));
  const uint8_t row[] = {0x01, 0x23, 0x45, 0x67};
  std::copy(row, row + 4, s.GetBuffer());
  ASSERT_TRUE(s.Convert(FMT_INDEX4, 0, false, 0, 1, 0, 5, 1));
  EXPECT_EQ(s.GetBuffer()[0], 0x12);
  EXPECT_EQ(s.GetBuffer()[1], 0x34);
  EXPECT_EQ(s.GetBuffer()[2] & 0xF0, 0x50);
}

// A descriptor keeps to its depth's native format, so a BGRA32 target reads back as BGRX32. The
// pixel stored as 0x7C1F gains alpha 0xFF in the conversion, later PutPixel calls store no alpha
// byte, and the clip reaches the full width again, right edge 2.
TEST(SurfaceConvert, DescriptorFollowsTheNewFormat) {
  CContextDescriptor d;
  ASSERT_TRUE(d.Create(3, 2, FMT_RGB555));
  d.PutPixel(1, 1, 0xFF00FF);
  ASSERT_TRUE(d.Convert(FMT_BGRA32));
  EXPECT_EQ(d.GetDepth(), 32);
  EXPECT_EQ(d.GetFormat(), FMT_BGRX32);
  EXPECT_EQ(d.GetPixelRGB(1, 1), 0xFFFF00FFu);
  EXPECT_EQ(d.GetClipRight(), 2);
  d.PutPixel(0, 0, 0x123456);
  EXPECT_EQ(d.GetDirectPixel(0, 0), 0x123456u);
}

// ---- image depth rules ----

uint32_t ImageOne(int from, int to, uint32_t in, const uint8_t* palette = nullptr) {
  // Source bytes are laid out lowest first, and the destination is prefilled with 0xEE so stray
  // writes show in the result.
  uint8_t src[4] = {uint8_t(in), uint8_t(in >> 8), uint8_t(in >> 16), uint8_t(in >> 24)};
  uint8_t dst[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_TRUE(ConvertImagePixels(from, to, src, dst, 1, palette)) << from << " to " << to;
  // Depth 8 takes one byte, 15 and 16 take two, and 24 and 32 take depth / 8.
  int bytes = to == 8 ? 1 : to <= 16 ? 2 : to / 8;
  uint32_t out = 0;
  for (int i = 0; i < bytes; ++i) out |= uint32_t(dst[i]) << (8 * i);
  return out;
}

TEST(ImageConvert, EveryPixelRule) {
  // These rules differ from the surface ones. 15 to 16 widens green as g<<1 | g>>4, so 1 becomes 2
  // and 31 becomes 63. 16 to 24 only shifts: 0x8A51 gives red 17<<3 = 0x88, green 18<<2 = 0x48 and
  // blue 0x88, and 0xFFFF gives 0xF8FCF8. 15 to 24 scales instead, and 24 to 32 leaves the fourth
  // byte 0.
  const Pair pairs[] = {
      {15, 16, 0x7FFF, false, 0xFFFF},       {15, 16, 0x03E0, false, 0x07E0},
      {15, 16, 0x0020, false, 0x0040},       {15, 16, 0x0000, false, 0x0000},
      {15, 24, 0x7C1F, false, 0xFF00FF},     {15, 24, 0x4210, false, 0x838383},
      {15, 32, 0x7C1F, false, 0x00FF00FF},   {16, 15, 0xF81F, false, 0x7C1F},
      {16, 15, 0x07E0, false, 0x03E0},       {16, 15, 0x0020, false, 0x0000},
      {16, 24, 0xFFFF, false, 0xF8FCF8},     {16, 24, 0x8A51, false, 0x884888},
      {24, 15, 0x123456, false, 0x08CA},     {24, 16, 0x123456, false, 0x11AA},
      {24, 32, 0x123456, false, 0x00123456}, {32, 24, 0xAA123456, false, 0x123456},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(testing::Message() << p.from << " to " << p.to << " of " << std::hex << p.in);
    EXPECT_EQ(ImageOne(p.from, p.to, p.in), p.out);
  }
}

TEST(ImageConvert, EightBitImagesTakeThePaletteAndSoDoesTheirKey) {
  QELGfxPalette palette;
  palette.SetColor(9, 0xFF, 0x00, 0xFF);
  palette.SetColor(2, 0x12, 0x34, 0x56);
  // GetData gives the palette as raw bytes, the form both functions take; for 8-bit sources the
  // key is an index and converts to that entry's colour.
  const uint8_t* pal = palette.GetData();
  EXPECT_EQ(ImageOne(8, 15, 9, pal), 0x7C1Fu);
  EXPECT_EQ(ImageOne(8, 16, 9, pal), 0xF81Fu);
  EXPECT_EQ(ImageOne(8, 24, 2, pal), 0x123456u);
  EXPECT_EQ(ImageOne(8, 32, 2, pal), 0x00123456u);
  EXPECT_EQ(ConvertImageKey(8, 15, 9, pal), 0x7C1Fu);
  EXPECT_EQ(ConvertImageKey(8, 16, 9, pal), 0xF81Fu);
  EXPECT_EQ(ConvertImageKey(8, 24, 2, pal), 0x123456u);
  EXPECT_EQ(ConvertImageKey(8, 32, 2, pal), 0x123456u);
  uint8_t in = 9, out[2] = {};
  EXPECT_FALSE(ConvertImagePixels(8, 16, &in, out, 1, nullptr));  // no palette
}

// Outside 15 and 16 the key comes back unchanged: a 15-bit 0x7C1F stays 0x7C1F at 24, and a 24-bit
// 0xFF00FF stays 0xFF00FF at 16.
TEST(ImageConvert, KeysFollowThePixelRulesOnlyBetween15And16) {
  EXPECT_EQ(ConvertImageKey(16, 15, 0xF81F, nullptr), 0x7C1Fu);
  EXPECT_EQ(ConvertImageKey(15, 16, 0x7C1F, nullptr), 0xF81Fu);
  EXPECT_EQ(ConvertImageKey(15, 24, 0x7C1F, nullptr), 0x7C1Fu);
  EXPECT_EQ(ConvertImageKey(24, 16, 0xFF00FF, nullptr), 0xFF00FFu);
}

TEST(ImageConvert, ClassifiesEveryDepthPair) {
  using IC = ImageConversion;
  struct Case {
    int from, to;
    IC result;
  };
  // 4 as a source and 15 to 4 give UnsupportedFormat, while 8 to 4 gives Baustelle; 15 to 8 is the
  // one BaustelleDebug case listed.
  const Case cases[] = {
      {16, 16, IC::SameDepth},       {8, 15, IC::Supported},      {8, 32, IC::Supported},
      {8, 4, IC::Baustelle},         {15, 8, IC::BaustelleDebug}, {15, 4, IC::UnsupportedFormat},
      {15, 32, IC::Supported},       {16, 15, IC::Supported},     {16, 24, IC::Supported},
      {16, 32, IC::Baustelle},       {16, 8, IC::Baustelle},      {24, 8, IC::Baustelle},
      {24, 16, IC::Supported},       {32, 24, IC::Supported},     {32, 16, IC::Baustelle},
      {4, 8, IC::UnsupportedFormat},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyImageConversion(c.from, c.to), c.result) << c.from << " to " << c.to;
  uint8_t buf[8] = {};
  // The Baustelle pair 16 to 32 also makes the pixel conversion return false.
  EXPECT_FALSE(ConvertImagePixels(16, 32, buf, buf + 4, 1, nullptr));
}

}  // namespace

#include "engine/graphics/Image.h"

namespace {

// CQELImage::Convert and the pixel rules here are two writings of the same table: they must give
// the same pixels and keys for every supported pair.
TEST(ImageConvert, ImagesConvertByTheSamePixelAndKeyRules) {
  // Each pair goes through both CQELImage::Convert and ConvertImagePixels on the same 256 x 64
  // data, and the two results must match byte for byte.
  const int pairs[][2] = {{15, 16}, {15, 24}, {15, 32}, {16, 15}, {16, 24}, {24, 15}, {24, 16},
                          {24, 32}, {32, 24}, {8, 15},  {8, 16},  {8, 24},  {8, 32}};
  QELGfxPalette palette;
  // Distinct entries make a wrong index lookup show in the bytes.
  for (int i = 0; i < 256; ++i)
    palette.SetColor(i, uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13));
  for (auto [from, to] : pairs) {
    SCOPED_TRACE(testing::Message() << from << " to " << to);
    const int width = 256, height = 64;
    // For 8-bit images the key is the index 9, otherwise the 5-5-5 value 0x7C1F.
    const uint32_t key = from == 8 ? 9 : 0x7C1F;
    CQELImage image(width, height, from, key);
    // A fixed linear congruential sequence fills the data, so every run compares the same
    // pseudo-random pixels.
    uint32_t seed = 12345;
    for (size_t i = 0; i < image.GetDataSize(); ++i) {
      seed = seed * 1103515245 + 12345;
      image.GetData()[i] = uint8_t(seed >> 16);
    }
    // Odd bytes are the high bytes of little-endian 15-bit pixels, and masking with 0x7F clears
    // bit 15, which 15-bit pixels do not use.
    if (from == 15)
      for (size_t i = 1; i < image.GetDataSize(); i += 2) image.GetData()[i] &= 0x7F;
    // Sized from CQELImage::GetFaktor of the target; the converted image's data size must come out
    // equal.
    std::vector<uint8_t> expected(size_t(width) * height * CQELImage::GetFaktor(to));
    ASSERT_TRUE(ConvertImagePixels(from, to, image.GetData(), expected.data(),
                                   size_t(width) * height, palette.GetData()));
    // Convert reports success as 1 and replaces depth and data in place.
    ASSERT_EQ(image.Convert(to, &palette), 1);
    ASSERT_EQ(image.GetDepth(), to);
    ASSERT_EQ(image.GetDataSize(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(image.GetData(), image.GetData() + expected.size()), expected);
    // The converted key must equal ConvertImageKey applied to the original key.
    EXPECT_EQ(image.GetColourKey(), ConvertImageKey(from, to, key, palette.GetData()));
  }
}

}  // namespace
