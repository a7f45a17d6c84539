// Page conversion to XRGB8888 (every depth, scaling) and PNG round trips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/presenter.h"
#include "tests/support/TempDir.h"

namespace {

struct DepthCase {
  int depth;
  // Bytes are in memory order, so the 16-bit depths give the low byte first: {0x10, 0x42} is the
  // value 0x4210.
  std::vector<uint8_t> pixel;  // one pixel's bytes as the page stores them
  uint32_t expected;
};

class ConvertDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(ConvertDepth, OnePixel) {
  const DepthCase& c = GetParam();
  // Only palette entry 7 is coloured; every other entry, entry 1 included, stays black.
  std::vector<uint8_t> palette(768, 0);
  palette[3 * 7 + 0] = 0x12;
  palette[3 * 7 + 1] = 0x34;
  palette[3 * 7 + 2] = 0x56;
  // The fourth field is the row length in bytes, here the size of the one pixel.
  plat::PageView page{c.pixel.data(), 1, 1, static_cast<int>(c.pixel.size()), c.depth,
                      palette.data()};
  // The out value is preset to a marker, so a conversion that succeeds without writing would still
  // fail the comparison.
  uint32_t out = 0xDEADBEEF;
  ASSERT_TRUE(plat::ConvertPage(page, &out, 1, 1));
  EXPECT_EQ(out, c.expected);
}

// The 5-5-5 value 0x4210 holds 16 in each channel, and the expected 0x84 is neither 16<<3 (0x80)
// nor full scale. This pins how five bits spread to eight; likewise a single green bit in 5-6-5
// gives 0x04.
INSTANTIATE_TEST_SUITE_P(
    Depths, ConvertDepth,
    ::testing::Values(
        DepthCase{15, {0xFF, 0x7F}, 0xFFFFFF},        // white 5-5-5
        DepthCase{15, {0x1F, 0x00}, 0x0000FF},        // blue
        DepthCase{15, {0x00, 0x7C}, 0xFF0000},        // red
        DepthCase{15, {0x10, 0x42}, 0x848484},        // 16,16,16 expands to 0x84
        DepthCase{16, {0x00, 0xF8}, 0xFF0000},        // red 5-6-5
        DepthCase{16, {0xE0, 0x07}, 0x00FF00},        // green uses six bits
        DepthCase{16, {0x20, 0x00}, 0x000400},        // lowest green bit
        DepthCase{24, {0x56, 0x34, 0x12}, 0x123456},  // blue, green, red bytes
        DepthCase{32, {0x56, 0x34, 0x12, 0xAB}, 0x123456}, DepthCase{8, {7}, 0x123456},
        DepthCase{1, {0x80}, 0x000000}));  // bit set -> palette entry 1, which is black here

TEST(ConvertPage, ScalesEachPixelIntoABlock) {
  const uint16_t px[2] = {0x7C00, 0x001F};  // red, blue (5-5-5)
  // Two 16-bit pixels make a row of 4 bytes; the palette is null because 15-bit pixels do not use
  // it.
  plat::PageView page{reinterpret_cast<const uint8_t*>(px), 2, 1, 4, 15, nullptr};
  std::vector<uint32_t> out(6 * 3, 0);
  // A 2x1 page into a 6x3 output makes each source pixel a 3x3 block: columns 0 to 2 red, columns
  // 3 to 5 blue, on every row.
  ASSERT_TRUE(plat::ConvertPage(page, out.data(), 6, 3));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(out[y * 6 + x], x < 3 ? 0xFF0000u : 0x0000FFu) << x << "," << y;
    }
  }
}

TEST(ConvertPage, RejectsUnknownDepthAndEmptyPage) {
  uint8_t px[4] = {};
  uint32_t out = 0;
  // Depth 12 is unknown, width 0 is an empty page, and null pixel data are each refused.
  EXPECT_FALSE(plat::ConvertPage(plat::PageView{px, 1, 1, 4, 12, nullptr}, &out, 1, 1));
  EXPECT_FALSE(plat::ConvertPage(plat::PageView{px, 0, 1, 4, 16, nullptr}, &out, 1, 1));
  EXPECT_FALSE(plat::ConvertPage(plat::PageView{nullptr, 1, 1, 4, 16, nullptr}, &out, 1, 1));
}

TEST(Png, RoundTripKeepsPixelsAndRejectsGarbage) {
  const TempDir folder("rivulon-png");
  const std::filesystem::path dir = folder.Dir();
  plat::RgbFrame frame{3, 2, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF}};
  const std::string path = (dir / "frame.png").string();
  ASSERT_TRUE(plat::WritePng(path, frame));
  plat::RgbFrame back;
  ASSERT_TRUE(plat::ReadPng(path, back));
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    // ReadPng returns every pixel with 0xFF in the top byte even though WritePng was given 24-bit
    // colours.
    EXPECT_EQ(back.pixels[i], frame.pixels[i] | 0xFF000000u) << i;  // opaque alpha added
  }
  const std::string junk = (dir / "junk.png").string();
  FILE* f = std::fopen(junk.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The file starts with the PNG signature but is not a valid PNG after it, so ReadPng must fail.
  std::fputs("\x89PNG\r\n\x1a\nnot really", f);
  std::fclose(f);
  EXPECT_FALSE(plat::ReadPng(junk, back));
  EXPECT_FALSE(plat::ReadPng((dir / "missing.png").string(), back));
  std::filesystem::remove_all(dir);
}

}  // namespace
