// CQELFont: FNH loading and its limits, text width and height rules, drawing with skipped codes.
#include <array>

#include "GfxTestSupport.h"
#include "engine/graphics/Font.h"

namespace {
// An FNH file with one glyph record per entry (width, height, pixel byte), 8-bit pixels.
std::vector<uint8_t> Fnh(int count, const std::vector<std::array<int, 3>>& glyphs,
                         int depthBytes = 1) {
  // The 32-byte header is all zero except for the glyph count, stored little-endian at offsets 23
  // and 24.
  std::vector<uint8_t> out(32, 0);
  out[23] = static_cast<uint8_t>(count);
  out[24] = static_cast<uint8_t>(count >> 8);
  for (const auto& g : glyphs) {
    // Each record is a 16-bit little-endian width and height, then width × height × depthBytes
    // bytes of the third value: a 3x2 glyph at two bytes per pixel adds 12 bytes of 6.
    out.insert(out.end(), {uint8_t(g[0]), uint8_t(g[0] >> 8), uint8_t(g[1]), uint8_t(g[1] >> 8)});
    out.resize(out.size() + g[0] * g[1] * depthBytes, static_cast<uint8_t>(g[2]));
  }
  return out;
}

// Only the size matters to the width and height rules; depth 15 and colour key 0.
CQELImage* Glyph(int w, int h, int depth = 15) { return new CQELImage(w, h, depth, 0); }
}  // namespace

TEST(Font, LoadReadsRecordsAndTakes16As15) {
  std::vector<std::array<int, 3>> glyphs = {{1, 1, 5}, {3, 2, 6}, {2, 4, 7}};
  MemoryStream stream(Fnh(3, glyphs, 2));
  CQELFont font(false);
  ASSERT_TRUE(font.Load(stream, 16));
  EXPECT_TRUE(stream.WasClosed());
  EXPECT_TRUE(font.IsProportional());
  // The cell size comes from the widest glyph (3) and the tallest (4), which here are different
  // glyphs.
  EXPECT_EQ(font.GetCellWidth(), 3);
  EXPECT_EQ(font.GetCellHeight(), 4);
  ASSERT_NE(font.GetGlyph(1), nullptr);
  EXPECT_EQ(font.GetGlyph(1)->GetDepth(), 15);
  // Glyphs count from 0 in file order, so glyph 1 is the 3x2 record; its two pixel bytes of 6 read
  // as 0x0606.
  EXPECT_EQ(font.GetGlyph(1)->GetPixel(2, 1), 0x0606u);
  EXPECT_EQ(font.GetGlyph(3), nullptr);
  // A code above 255 reaches the glyph of its low byte: 258 gives glyph 2.
  EXPECT_EQ(font.GetGlyph(256 + 2), font.GetGlyph(2));

  // EncodeFnh writes the same layout back.
  MemoryStream again(EncodeFnh(font));
  CQELFont copy;
  ASSERT_TRUE(copy.Load(again, 15));
  EXPECT_EQ(copy.GetGlyph(2)->GetHeight(), 4);
  EXPECT_EQ(copy.GetGlyph(2)->GetPixel(1, 3), 0x0707u);
}

TEST(Font, LoadRefusesTooManyGlyphsAndShortFilesWithoutChangingTheFont) {
  MessageCapture capture;
  CQELFont font;
  font.SetGlyph('A', Glyph(7, 9));
  MemoryStream tooMany(Fnh(257, {}));
  EXPECT_FALSE(font.Load(tooMany, 8));
  EXPECT_TRUE(capture.Saw("Nur 256 Buchstaben m\xF6glich!\n"));
  EXPECT_TRUE(tooMany.WasClosed());
  // Announces a 65535 x 65535 glyph but holds a few bytes.
  std::vector<uint8_t> hugeBytes = Fnh(66, {{1, 1, 0}});
  // The second record declares 65535 by 65535 pixels, four bytes each at depth 32, yet only three
  // bytes follow.
  hugeBytes.insert(hugeBytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3});
  MemoryStream huge(hugeBytes);
  EXPECT_FALSE(font.Load(huge, 32));
  MemoryStream headerOnly(std::vector<uint8_t>(20, 0));
  EXPECT_FALSE(font.Load(headerOnly, 8));
  // None of the three refusals changed the font: 'A' keeps its 7-wide glyph and glyph 0 stays
  // empty.
  ASSERT_NE(font.GetGlyph('A'), nullptr);
  EXPECT_EQ(font.GetGlyph('A')->GetWidth(), 7);
  EXPECT_EQ(font.GetGlyph(0), nullptr);
}

TEST(Font, WidthAndHeightRules) {
  CQELFont font(true);
  font.SetGlyph('A', Glyph(7, 9));
  font.SetGlyph('B', Glyph(8, 10));
  font.SetGlyph('g', Glyph(5, 12));
  font.SetGlyph(0xC4, Glyph(6, 14));  // Ä
  // Each glyph advances its width plus one: (7+1) + (8+1) = 17.
  EXPECT_EQ(font.GetTextWidth("AB"), 17);
  // A code without a glyph, here '?', adds nothing in a proportional font.
  EXPECT_EQ(font.GetTextWidth("A?B"), 17);
  EXPECT_EQ(font.GetTextWidth(""), 0);
  // Text height is that of the tallest glyph in the text, here 'B' at 10.
  EXPECT_EQ(font.GetTextHeight("A?B"), 10);
  EXPECT_EQ(font.GetTextHeight(""), 0);
  // A null text asks for the tallest glyph of the whole font, 0xC4 at 14; clearing that glyph with
  // a null one leaves 'g' at 12.
  EXPECT_EQ(font.GetTextHeight(nullptr), 14);
  font.SetGlyph(0xC4, nullptr);
  EXPECT_EQ(font.GetTextHeight(nullptr), 12);
  // A fixed font counts every character, glyph or not, at cell width + 1.
  font.Reset(9, 11);
  EXPECT_FALSE(font.IsProportional());
  EXPECT_EQ(font.GetGlyph('A'), nullptr);
  EXPECT_EQ(font.GetTextWidth("A?"), 20);
}

TEST(Font, DrawTextClosesUpSkippedCodesAndPicksModePerGlyph) {
  CQELMemoryPage page;
  ASSERT_TRUE(page.Create(12, 2, 15));
  FillPage(page, 9);
  CQELFont font(true);
  const uint32_t key = 0x7C1F;
  CQELImage* a = new CQELImage(2, 1, 15, key);
  StorePixel16(a->GetData(), 1);
  StorePixel16(a->GetData() + 2, key);
  CQELImage* b = new CQELImage(3, 1, 15, key);
  for (int i = 0; i < 3; ++i) StorePixel16(b->GetData() + 2 * i, i == 1 ? key : 2);
  b->Compress(true);
  font.SetGlyph('a', a);
  font.SetGlyph('b', b);
  // 'a' starts at x 1 and advances 2 + 1, so 'b' starts at 4.
  EXPECT_EQ(font.DrawText(&page, 1, 0, "a?b", PUT_AUTO), 1);
  // 'a' has no list: drawn transparent at 1..2; 'b' (list) at 4..6; '?' does not advance.
  std::vector<uint32_t> row;
  for (int x = 0; x < 8; ++x) row.push_back(PagePixel(page, x, 0));
  // Columns 0, 3 and 7 lie outside every glyph, and the key pixels at 2 and 5 leave the fill 9
  // showing.
  EXPECT_EQ(row, (std::vector<uint32_t>{9, 1, 9, 9, 2, 9, 2, 9}));
  FillPage(page, 9);
  font.DrawText(&page, 0, 0, "", PUT_AUTO);
  EXPECT_EQ(PagePixel(page, 0, 0), 9u);
}
