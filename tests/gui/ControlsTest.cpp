// Buttons with pictures and tooltips.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gui/Button.h"
#include "engine/gui/HotTip.h"
#include "tests/gui/GuiTestKit.h"

namespace {

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    root.SetSize(640, 480);
    root.AddListener(&heard);
  }
  Recorder heard;
  GuiRoot root;
};

TEST_F(Controls, ButtonIsAHundredByThirtyUntilItsPictureSizesIt) {
  std::unique_ptr<CQELImage> face(SolidImage(64, 32, 0x001F));
  auto* button = new Button(0, 0, 200, 80, "B", 1);
  root.AddChild(button);
  EXPECT_EQ(button->GetWidth(), 100);
  EXPECT_EQ(button->GetHeight(), 30);
  button->SetImages(face.get(), nullptr, nullptr);
  EXPECT_EQ(button->GetWidth(), 64);
  EXPECT_EQ(button->GetHeight(), 32);
}

TEST_F(Controls, ClickOnATransparentPixelPassesToTheControlBeneath) {
  std::unique_ptr<CQELImage> face(SolidImage(64, 32, 0x001F));
  reinterpret_cast<uint16_t*>(face->GetData())[5 * 64 + 5] = kKey;  // a hole at (5, 5)
  auto* under = new Probe(0, 0, 200, 200, 1);
  auto* button = new Button(0, 0, 0, 0, "B", 2);
  button->SetImages(face.get(), face.get(), face.get());
  root.AddChild(under);
  root.AddChild(button);

  Click(root, 5, 5);
  EXPECT_TRUE(under->Got(WE_LDOWN));
  EXPECT_FALSE(heard.Heard(BN_PRESSED, button));

  under->events.clear();
  Click(root, 6, 5);
  EXPECT_FALSE(under->Got(WE_LDOWN));
  EXPECT_TRUE(heard.Heard(BN_CLICKED, button));
}

class Tips : public Controls {
 protected:
  // A target at (x, y) of 50 x 20 with a 40 x 14 tooltip explaining it.
  void Make(int x, int y) {
    target = new Probe(x, y, 50, 20, 5);
    root.AddChild(target);
    tip = new HotTip(0, 0, 0, 0, "Tip", 0);
    root.AddChild(tip);
    tip->SetTarget(target);
    tip->Resize(40, 14);
  }
  Probe* target = nullptr;
  HotTip* tip = nullptr;
};

TEST_F(Tips, ShowsHalfASecondAfterTheTargetIsEnteredAndHidesWhenLeft) {
  Make(300, 200);
  EXPECT_FALSE(tip->IsVisible());
  Pointer(root, 310, 210);
  root.DrawAll(0.3f);
  EXPECT_FALSE(tip->IsVisible());
  root.DrawAll(0.2f);
  ASSERT_TRUE(tip->IsVisible());
  EXPECT_EQ(tip->GetPosition().x, 300 + (50 - 40) / 2);
  EXPECT_EQ(tip->GetPosition().y, 200 - 14 - 2);

  Pointer(root, 10, 10);  // left: hidden at once
  EXPECT_FALSE(tip->IsVisible());
  root.DrawAll(1.0f);
  EXPECT_FALSE(tip->IsVisible());
}

TEST_F(Tips, StaysInsideTheRoot) {
  struct Case {
    int x, y, tipX, tipY;
  } cases[] = {{300, 0, 305, 10},                // top edge: y stays at 10
               {0, 200, 10, 184},                // left edge
               {620, 200, 640 - 40 - 10, 184},   // right edge
               {300, 470, 305, 480 - 14 - 20}};  // bottom edge
  for (const Case& c : cases) {
    Make(c.x, c.y);
    Pointer(root, c.x + 1, c.y + 1);
    root.DrawAll(0.5f);
    ASSERT_TRUE(tip->IsVisible());
    EXPECT_EQ(tip->GetPosition().x, c.tipX) << c.x << "," << c.y;
    EXPECT_EQ(tip->GetPosition().y, c.tipY) << c.x << "," << c.y;
    Pointer(root, 320, 240);
    root.CloseControl(target);
    root.CloseControl(tip);
    root.DrawAll(0.0f);
  }
}

TEST_F(Tips, FollowsItsTargetAndClosesWhenTheTargetCloses) {
  Make(300, 200);
  Pointer(root, 310, 210);
  root.DrawAll(0.5f);
  target->MoveTo(100, 100);
  EXPECT_EQ(tip->GetPosition().x, 105);
  root.CloseById(5);  // hides and disables the target before closing it
  EXPECT_EQ(tip->GetTarget(), nullptr);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_FALSE(root.IsChild(tip));  // no hidden tip stays behind on the root
  EXPECT_EQ(root.GetClosed().size(), 2u);
  root.DrawAll(0.5f);  // target and tip are deleted together
  EXPECT_TRUE(root.GetChildren().empty());
  EXPECT_TRUE(root.GetClosed().empty());
}

// A button disabled under the pointer (the info screen's ">>" on its last page) swallows the
// leave; its tip must not show once the pointer has gone.
TEST_F(Tips, StayHiddenForATargetDisabledUnderThePointer) {
  auto* button = new Button(300, 200, 0, 0, "Next", 5);
  root.AddChild(button);
  tip = new HotTip(0, 0, 0, 0, "Tip", 0);
  root.AddChild(tip);
  tip->SetTarget(button);
  Pointer(root, 310, 210);
  root.DrawAll(0.3f);
  button->Disable();
  Pointer(root, 10, 10);
  root.DrawAll(1.0f);
  EXPECT_FALSE(tip->IsVisible());
}

TEST_F(Tips, NeverTakesThePointer) {
  Make(300, 200);
  Pointer(root, 310, 210);
  root.DrawAll(0.5f);
  ASSERT_TRUE(tip->IsVisible());
  auto* beneath = new Probe(0, 0, 640, 480, 9);
  root.AddChild(beneath);
  root.RemoveChild(tip);  // put the tip back on top
  root.AddChild(tip);
  Pointer(root, tip->GetPosition().x + 2, tip->GetPosition().y + 2);
  EXPECT_TRUE(beneath->Got(WE_ENTER));
}

}  // namespace
