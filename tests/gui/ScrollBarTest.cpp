// Scroll bar and track: layout, steps by arrows, wheel and keys, paging, thumb dragging.
#include <gtest/gtest.h>

#include "engine/gui/ScrollBar.h"
#include "platform/keycodes.h"
#include "tests/gui/GuiTestKit.h"

namespace {

// A vertical bar of 20 x 200 at (100, 50): arrows of 20, a track of 160 from y 70.
class Scroll : public ::testing::Test {
 protected:
  void SetUp() override {
    root.SetSize(640, 480);
    root.AddListener(&heard);
    bar = new ScrollBar(100, 50, 20, 200, 0, 4);
    root.AddChild(bar);
    track = bar->GetTrack();
  }
  // Scans every recorded message and keeps the p1 of the last SBN_CHANGED, so it gives the latest
  // reported value, or -1 when none was sent.
  int LastValue() const {
    int v = -1;
    for (const WidgetMessage& m : heard.messages) {
      if (m.code == SBN_CHANGED) v = m.p1;
    }
    return v;
  }
  Recorder heard;
  GuiRoot root;
  ScrollBar* bar = nullptr;
  ScrollTrack* track = nullptr;
};

// Positions are relative to the bar: the second arrow sits at 200 - 20 = 180, and the track
// between the arrows is 200 - 2 * 20 = 160 high. After Resize(30, 100) the arrows stay 20 high,
// which gives 100 - 20 = 80 and a 60 high track that takes the bar's new width of 30.
TEST_F(Scroll, VerticalBarLaysOutArrowsAndTrack) {
  EXPECT_EQ(bar->GetFirstButton()->GetHeight(), 20);
  EXPECT_EQ(bar->GetSecondButton()->GetPosition().y, 180);
  EXPECT_EQ(track->GetPosition().y, 20);
  EXPECT_EQ(track->GetHeight(), 160);
  EXPECT_EQ(track->GetRange(), 100);
  EXPECT_EQ(track->GetThumbSize(), 20);
  EXPECT_EQ(track->GetPageStep(), 16);

  bar->Resize(30, 100);
  EXPECT_EQ(bar->GetSecondButton()->GetPosition().y, 80);
  EXPECT_EQ(track->GetHeight(), 60);
  EXPECT_EQ(track->GetWidth(), 30);
}

// This bar is 16 high, and its arrows are that wide, so the track is 300 - 32 = 268 wide and value
// 50 puts the 20 wide thumb at 248 * 50 / 100 = 124.
TEST_F(Scroll, HorizontalBarPutsTheArrowsLeftAndRight) {
  auto* h = new ScrollBar(0, 400, 300, 16, -1, 5);
  root.AddChild(h);
  EXPECT_EQ(h->GetFirstButton()->GetWidth(), 16);
  EXPECT_EQ(h->GetSecondButton()->GetPosition().x, 284);
  EXPECT_EQ(h->GetTrack()->GetPosition().x, 16);
  EXPECT_EQ(h->GetTrack()->GetWidth(), 300 - 32);
  h->GetTrack()->SetValue(50);
  EXPECT_EQ(h->GetTrack()->GetThumbRect().x, (268 - 20) * 50 / 100);
}

TEST_F(Scroll, ArrowClickStepsByOneAndReportsTheValue) {
  // These are root coordinates: the bar spans y 50 to 250, so 240 hits the lower arrow and 55 the
  // upper one.
  Click(root, 110, 240);  // the down arrow
  EXPECT_EQ(track->GetValue(), 1);
  EXPECT_EQ(LastValue(), 1);
  Click(root, 110, 55);  // the up arrow
  EXPECT_EQ(track->GetValue(), 0);
  EXPECT_EQ(LastValue(), 0);
}

// The track starts at y 70 in the root, with the thumb on 70 to 90. Paging moves the thumb by the
// 16 pixel page step, and the value scales over the 160 - 20 = 140 pixel travel: 100 * 16 / 140 =
// 11.
TEST_F(Scroll, ClickOnTheTrackPagesTowardsThePointer) {
  Click(root, 110, 200);  // below the thumb
  EXPECT_EQ(track->GetThumbPos(), 16);
  EXPECT_EQ(track->GetValue(), 100 * 16 / 140);
  Click(root, 110, 72);  // above it
  EXPECT_EQ(track->GetThumbPos(), 0);
  EXPECT_EQ(track->GetValue(), 0);
}

TEST_F(Scroll, DraggingTheThumbToTheEndGivesTheFullRange) {
  Pointer(root, 110, 75);
  Pointer(root, 110, 75, MB_LEFT);  // on the thumb, 5 pixels into it
  EXPECT_TRUE(track->IsDraggingThumb());
  EXPECT_EQ(root.GetModal(), track);
  // The 5 pixel grab offset is kept: 145 - 70 - 5 = 70, and 70 * 100 / 140 = 50.
  Pointer(root, 110, 145, MB_LEFT);
  EXPECT_EQ(track->GetThumbPos(), 70);
  EXPECT_EQ(track->GetValue(), 50);
  // While the track is modal, motion off the bar still drags, and the thumb stops at the 140 pixel
  // end of its travel.
  Pointer(root, 300, 400, MB_LEFT);  // far past the end and off the bar
  EXPECT_EQ(track->GetThumbPos(), 140);
  EXPECT_EQ(track->GetValue(), 100);
  EXPECT_EQ(LastValue(), 100);
  Pointer(root, 300, 400, 0);
  EXPECT_FALSE(track->IsDraggingThumb());
  EXPECT_EQ(root.GetModal(), nullptr);
}

TEST_F(Scroll, WheelStepsByThreeAndKeysByTheirAmounts) {
  Wheel(root, 110, 150, 1);
  EXPECT_EQ(track->GetValue(), 3);
  Wheel(root, 110, 150, 1);
  Wheel(root, 110, 150, -1);
  EXPECT_EQ(track->GetValue(), 3);

  Click(root, 110, 200);  // gives the bar the focus (and pages once)
  ASSERT_EQ(root.GetFocus(), bar);
  track->SetValue(50);
  struct Case {
    uint16_t key;
    int value;
  } cases[] = {{plat::VK_PRIOR, 40}, {plat::VK_NEXT, 50}, {plat::VK_UP, 49},
               {plat::VK_DOWN, 50},  {plat::VK_END, 100}, {plat::VK_HOME, 0}};
  // Page keys move the value by 10 and arrow keys by 1, so from 50 the steps go 40, 50, 49, 50;
  // End and Home jump to 100 and 0.
  for (const Case& c : cases) {
    Key(root, c.key);
    EXPECT_EQ(track->GetValue(), c.value) << c.key;
  }
}

TEST_F(Scroll, SetValueIsLimitedAndReportsOnlyChanges) {
  bar->SetValue(250);
  EXPECT_EQ(track->GetValue(), 100);
  EXPECT_EQ(track->GetThumbPos(), 140);
  heard.Clear();
  bar->SetValue(100);
  EXPECT_TRUE(heard.messages.empty());
  bar->SetRange(10, 20, 0);
  // After SetRange(10, 20, 0), the track counts its value from the minimum: 15 - 10 = 5.
  bar->SetValue(15);
  EXPECT_EQ(track->GetValue(), 5);
}

TEST_F(Scroll, EmptyRangeFillsTheTrackWithTheThumb) {
  bar->SetRange(0, 0, 0);
  bar->SetValue(7);
  EXPECT_EQ(track->GetValue(), 0);
  GuiRect t = track->GetThumbRect();
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.height, 160);
  // A track no longer than its thumb keeps value and thumb at 0.
  track->SetRange(10, 200);
  track->SetThumbPos(30);
  EXPECT_EQ(track->GetThumbPos(), 0);
  EXPECT_EQ(track->GetValue(), 0);
}

}  // namespace
