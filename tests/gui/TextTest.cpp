// Component text and drawing: word wrapping, aligned text, border insets, and what the root
// draws (clip, origin, hidden and off-area controls).
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "engine/gui/Label.h"
#include "tests/gui/GuiTestKit.h"

namespace {

// Glyphs 5 wide, so every character advances 6 pixels; 8 high.
class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    font.reset(BlockFont(5, 8));
    box.SetFont(font.get());
  }
  std::unique_ptr<CQELFont> font;
  Component box{0, 0, 200, 100, 1};
};

std::string Joined(const std::vector<std::string>& lines) {
  return std::accumulate(lines.begin(), lines.end(), std::string());
}

TEST_F(Text, WrapsAtTheLastSpaceThatFitsAndDropsIt) {
  // "aaa bbb" is 42 pixels; a width of 45 holds two words but not the third.
  EXPECT_EQ(box.WrapText("aaa bbb ccc", {0, 0, 45, 100}),
            (std::vector<std::string>{"aaa bbb", "ccc"}));
}

TEST_F(Text, WrittenLineBreakBreaksEvenWhenTheLineFits) {
  EXPECT_EQ(box.WrapText("ab\\ncd\\n", {0, 0, 500, 100}), (std::vector<std::string>{"ab", "cd"}));
}

TEST_F(Text, LongWordIsSplitWithoutLosingCharacters) {
  const std::string word = "abcdefghijklmnop";
  std::vector<std::string> lines = box.WrapText(word, {0, 0, 20, 100});
  EXPECT_GT(lines.size(), 3u);
  EXPECT_EQ(Joined(lines), word);
  EXPECT_EQ(lines[0], "abcd");  // the line ends where it stopped fitting
}

TEST_F(Text, WrapTerminatesForWidthsThatHoldNoCharacter) {
  for (int width : {0, -5, 3}) {
    std::vector<std::string> lines = box.WrapText("ab cd", {0, 0, width, 100});
    EXPECT_EQ(lines.size(), 5u) << width;  // one character per line, the space included
  }
}

TEST_F(Text, BorderStylesInsetTheClientRectangle) {
  struct Case {
    int32_t style;
    GuiRect client;
  } cases[] = {{FS_NONE, {0, 0, 40, 30}},
               {FS_SUNKEN, {2, 2, 36, 26}},
               {FS_RAISED, {2, 2, 36, 26}},
               {FS_RAISED_DOUBLE, {2, 2, 36, 26}}};
  for (const Case& c : cases) {
    Component comp(0, 0, 40, 30, 1, c.style);
    GuiRect r = comp.GetRect();
    EXPECT_EQ(r.x, c.client.x) << c.style;
    EXPECT_EQ(r.y, c.client.y) << c.style;
    EXPECT_EQ(r.width, c.client.width) << c.style;
    EXPECT_EQ(r.height, c.client.height) << c.style;
  }
}

// Drawing through the root onto a 16-bit memory page.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(page.Create(320, 240, 16));
    font.reset(BlockFont(5, 8));
    root.SetPage(&page);
    root.SetSize(320, 240);
  }
  // The bounding box of the white pixels of the page.
  GuiRect WhiteBox() {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    for (int y = 0; y < page.GetHeight(); ++y) {
      for (int x = 0; x < page.GetWidth(); ++x) {
        if (PixelAt(page, x, y) != 0xFFFF) continue;
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
      }
    }
    return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
  }
  CQELMemoryPage page;
  std::unique_ptr<CQELFont> font;
  GuiRoot root;
};

TEST_F(Drawing, AlignedTextLandsWhereTheAlignmentBitsSay) {
  // "ab" is 12 wide (the last character's extra pixel included) and 8 high; the label's client
  // rectangle is (10, 20, 100, 50) on the page.
  struct Case {
    uint32_t alignment;
    int x, y;
  } cases[] = {{0, 10, 20},
               {AL_RIGHT | AL_BOTTOM, 10 + 100 - 12, 20 + 50 - 8},
               {AL_CENTER, 10 + 44, 20 + 21},
               {5, 10, 20}};
  for (const Case& c : cases) {
    std::fill(page.GetBuffer(), page.GetBuffer() + page.GetPitch() * page.GetHeight(), 0);
    auto* label = new Label(10, 20, 100, 50, "ab", c.alignment, 1);
    label->SetFont(font.get());
    root.AddChild(label);
    root.DrawAll(0.0f);
    GuiRect box = WhiteBox();
    EXPECT_EQ(box.x, c.x) << c.alignment;
    EXPECT_EQ(box.y, c.y) << c.alignment;
    EXPECT_EQ(box.width, 11) << c.alignment;  // two glyphs and the gap between
    EXPECT_EQ(box.height, 8) << c.alignment;
    root.CloseControl(label);
    root.DrawAll(0.0f);
  }
}

TEST_F(Drawing, WrappedTextStepsTwentyPixelsPerLine) {
  auto* label = new Label(0, 0, 45, 100, "aaa bbb ccc", AL_WRAP, 1);
  label->SetFont(font.get());
  root.AddChild(label);
  root.DrawAll(0.0f);
  GuiRect box = WhiteBox();
  EXPECT_EQ(box.y, 0);
  EXPECT_EQ(box.height, 20 + 8);
  EXPECT_EQ(box.width, 41);  // the first line, "aaa bbb"
}

TEST_F(Drawing, TextIsClippedToTheControl) {
  auto* label = new Label(0, 0, 20, 5, "abcdefgh", 0, 1);
  label->SetFont(font.get());
  root.AddChild(label);
  root.DrawAll(0.0f);
  GuiRect box = WhiteBox();
  EXPECT_EQ(box.width, 20);
  EXPECT_EQ(box.height, 5);
}

// A component that counts ticks and paints its client area white.
struct Painter : Component {
  int ticks = 0;
  Painter(int x, int y, int w, int h) : Component(x, y, w, h, 0) {}
  void Tick(float) override { ++ticks; }
  void PaintContent(CQELGfxPage* page) override {
    page->FillRect(0, 0, client_.width - 1, client_.height - 1, 0xFFFF);
  }
};

TEST_F(Drawing, HiddenControlTicksButIsNotDrawnAndOffAreaChildrenAreSkipped) {
  auto* hidden = new Painter(0, 0, 50, 50);
  hidden->Hide();
  root.AddChild(hidden);
  root.DrawAll(0.016f);
  EXPECT_EQ(hidden->ticks, 1);
  EXPECT_LE(WhiteBox().width, 0);  // nothing white

  auto* parent = new Component(100, 100, 50, 50, 2, FS_SUNKEN);
  auto* outside = new Painter(60, 0, 10, 10);  // beyond the parent's client area
  auto* partly = new Painter(40, 40, 20, 20);  // cut at the parent's client edge
  parent->AddChild(outside);
  parent->AddChild(partly);
  root.AddChild(parent);
  root.DrawAll(0.016f);
  EXPECT_EQ(outside->ticks, 1);
  GuiRect box = WhiteBox();
  EXPECT_EQ(box.x, 100 + 2 + 40);
  EXPECT_EQ(box.y, 100 + 2 + 40);
  EXPECT_EQ(box.width, 6);  // the parent's client area ends at 100 + 2 + 46
  EXPECT_EQ(box.height, 6);
}

TEST_F(Drawing, ControlOffThePageDrawsNothingAtItsEdge) {
  root.AddChild(new Painter(400, 10, 20, 20));
  root.AddChild(new Painter(10, -40, 20, 20));
  root.DrawAll(0.0f);
  EXPECT_LE(WhiteBox().width, 0);
}

TEST_F(Drawing, SunkenBorderUsesItsFourColours) {
  root.AddChild(new Component(10, 10, 20, 20, 1, FS_SUNKEN));
  root.DrawAll(0.0f);
  const uint16_t black = page.RGBToPixel(0x000000), dark = page.RGBToPixel(0x004A6A),
                 light = page.RGBToPixel(0x2994C5);
  EXPECT_EQ(PixelAt(page, 10, 10), black);
  EXPECT_EQ(PixelAt(page, 11, 11), dark);
  EXPECT_EQ(PixelAt(page, 29, 29), light);
  EXPECT_EQ(PixelAt(page, 29, 11), light);
  EXPECT_EQ(PixelAt(page, 15, 15), 0);  // the client area is left alone
  // The stacks are balanced: the page's clip and origin are back to the whole page.
  EXPECT_EQ(page.GetClipRight(), 319);
  EXPECT_EQ(page.GetOriginX(), 0);
}

}  // namespace
