// Event dispatch through the GUI root: stacking, focus, modality, dragging, closing, listeners.
#include <gtest/gtest.h>

#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Window.h"
#include "tests/gui/GuiTestKit.h"

namespace {

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    root.SetSize(640, 480);
    root.AddListener(&heard);
  }
  // Receivers outlive the root: closing its controls at the end still notifies them.
  Recorder heard;
  Recorder own;
  GuiRoot root;
};

TEST_F(Dispatch, TopmostOverlappingChildGetsThePointerAndTheOneBeneathIsLeft) {
  auto* under = new Probe(0, 0, 100, 100, 1);
  auto* over = new Probe(50, 50, 100, 100, 2);
  root.AddChild(under);
  root.AddChild(over);

  Pointer(root, 20, 20);  // only the lower one
  EXPECT_TRUE(under->IsHovered());
  under->events.clear();

  Pointer(root, 60, 60, MB_LEFT);  // both: the one added last wins
  EXPECT_TRUE(over->Got(WE_ENTER));
  EXPECT_TRUE(over->Got(WE_LDOWN));
  EXPECT_TRUE(over->IsHovered());
  EXPECT_TRUE(over->HasFocus());
  EXPECT_EQ(root.GetHover(), over);
  EXPECT_EQ(root.GetFocus(), over);
  EXPECT_TRUE(under->Got(WE_LEAVE));
  EXPECT_FALSE(under->Got(WE_LDOWN));
  EXPECT_FALSE(under->IsHovered());
  // The event arrives in the child's own coordinates.
  EXPECT_TRUE(heard.Heard(WN_LDOWN, over));
  for (const WidgetMessage& m : heard.messages) {
    if (m.code == WN_LDOWN) {
      EXPECT_EQ(m.p1, 10);
    }
  }
  EXPECT_TRUE(heard.Heard(WN_FOCUS_GOT, over));
}

TEST_F(Dispatch, KeysGoToTheFocusAndAFocusedHiddenChildSwallowsThem) {
  auto* a = new Probe(0, 0, 50, 50, 1);
  auto* b = new Probe(100, 0, 50, 50, 2);
  root.AddChild(a);
  root.AddChild(b);
  Click(root, 10, 10);
  ASSERT_EQ(root.GetFocus(), a);
  Key(root, 'Q');
  EXPECT_TRUE(a->Got(WE_KEY));
  EXPECT_FALSE(b->Got(WE_KEY));

  a->events.clear();
  a->Hide();
  EXPECT_TRUE(Key(root, 'Q'));
  EXPECT_TRUE(Key(root, 'q', WE_CHAR));
  EXPECT_FALSE(a->Got(WE_KEY));
  EXPECT_FALSE(a->Got(WE_CHAR));
  EXPECT_FALSE(b->Got(WE_KEY));
}

TEST_F(Dispatch, LockedWidgetSwallowsEverything) {
  auto* a = new Probe(0, 0, 50, 50, 1);
  root.AddChild(a);
  root.SetInputEnabled(false);
  Pointer(root, 10, 10, MB_LEFT);
  EXPECT_TRUE(Key(root, 'A'));
  EXPECT_TRUE(a->events.empty());
  root.SetInputEnabled(true);
  Pointer(root, 10, 10, 0);
  EXPECT_TRUE(a->Got(WE_ENTER));
}

TEST_F(Dispatch, ModalButtonKeepsThePointerUntilRelease) {
  auto* button = new Button(10, 10, 0, 0, "OK", 7);
  auto* other = new Probe(200, 10, 100, 30, 8);
  root.AddChild(button);
  root.AddChild(other);

  Pointer(root, 20, 20);
  Pointer(root, 20, 20, MB_LEFT);
  EXPECT_EQ(root.GetModal(), button);
  EXPECT_FALSE(heard.Heard(WN_MODAL_ON));  // modality is told to the control's own listeners
  Pointer(root, 250, 20, MB_LEFT);         // over the other control, still held
  EXPECT_TRUE(other->events.empty());
  EXPECT_FALSE(button->IsHovered());
  Key(root, 'K');  // keys still follow the focus
  EXPECT_EQ(root.GetFocus(), button);

  Pointer(root, 250, 20, 0);  // released off the button: no click
  EXPECT_EQ(root.GetModal(), nullptr);
  EXPECT_FALSE(heard.Heard(BN_CLICKED));
  Pointer(root, 251, 20, 0);
  EXPECT_TRUE(other->Got(WE_ENTER));
}

TEST_F(Dispatch, ButtonReportsPressLeaveReenterAndClick) {
  auto* button = new Button(10, 10, 0, 0, "OK", 7);
  root.AddChild(button);
  button->AddListener(&own);

  Pointer(root, 20, 20);
  Pointer(root, 20, 20, MB_LEFT);   // press
  Pointer(root, 300, 20, MB_LEFT);  // off
  Pointer(root, 21, 21, MB_LEFT);   // back on
  Pointer(root, 21, 21, 0);         // release over it
  const std::vector<uint32_t> expected = {BN_PRESSED, BN_RELEASED, BN_PRESSED, BN_CLICKED};
  EXPECT_EQ(heard.Codes(button, 0x3000, 0x3FFF), expected);
  EXPECT_EQ(own.Codes(button, 0x3000, 0x3FFF), expected);  // own listeners hear them too
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(heard.Codes(button, WN_LUP, WN_LUP).size(), 1u);  // the release arrives once

  heard.Clear();
  Pointer(root, 20, 20, MB_LEFT);
  Pointer(root, 300, 300, MB_LEFT);
  Pointer(root, 300, 300, 0);  // released off it
  EXPECT_EQ(heard.Codes(button, 0x3000, 0x3FFF), (std::vector<uint32_t>{BN_PRESSED, BN_RELEASED}));
}

TEST_F(Dispatch, DisabledButtonSwallowsWithoutNotifying) {
  auto* button = new Button(10, 10, 0, 0, "OK", 7);
  root.AddChild(button);
  button->Disable();
  Click(root, 20, 20);
  EXPECT_TRUE(heard.Codes(button, WN_ENTER, WN_RDOWN).empty());
  EXPECT_TRUE(heard.Codes(button, BN_CLICKED, BN_RELEASED).empty());
  EXPECT_EQ(root.GetModal(), nullptr);
}

TEST_F(Dispatch, WindowDragsByItsTitleBarAndStopsAtTheRootEdges) {
  auto* window = new Window(100, 100, 200, 150, "Tools", 3, WF_TITLE | WF_KEEP_INSIDE);
  root.AddChild(window);
  EXPECT_EQ(window->GetRect().y, 2 + Window::kTitleHeight);

  Pointer(root, 150, 105);
  Pointer(root, 150, 105, MB_LEFT);  // on the title bar: the drag starts
  EXPECT_EQ(root.GetDragged(), window);
  Pointer(root, 180, 135, MB_LEFT);
  EXPECT_EQ(window->GetPosition().x, 130);
  EXPECT_EQ(window->GetPosition().y, 130);
  EXPECT_TRUE(heard.Codes(window, WN_LUP, WN_RDOWN).empty());  // no button codes while dragged

  Pointer(root, 900, 900, MB_LEFT);  // far past the corner: held at the edge
  EXPECT_EQ(window->GetPosition().x, 640 - 200);
  EXPECT_EQ(window->GetPosition().y, 480 - 150);
  Pointer(root, 600, 600, MB_LEFT);  // still beyond the spot the window was grabbed at
  EXPECT_EQ(window->GetPosition().x, 440);
  // The window follows again once the pointer is back on the spot it was grabbed at, (50, 5).
  Pointer(root, 480, 325, MB_LEFT);
  EXPECT_EQ(window->GetPosition().x, 430);
  EXPECT_EQ(window->GetPosition().y, 320);

  Pointer(root, 480, 325, 0);  // releasing ends the drag
  EXPECT_EQ(root.GetDragged(), nullptr);
  EXPECT_FALSE(window->IsDragged());
  Pointer(root, 100, 100, 0);
  EXPECT_EQ(window->GetPosition().x, 430);

  // A press in the client area does not drag.
  Pointer(root, 500, 400, MB_LEFT);
  EXPECT_EQ(root.GetDragged(), nullptr);
}

// A receiver that closes the control it hears a click from, as a screen's handler would.
struct Closer : MessageReceiver {
  GuiRoot* root = nullptr;
  void OnMessage(const WidgetMessage& m) override {
    if (m.code == BN_CLICKED) root->CloseControl(m.sender);
  }
};

TEST_F(Dispatch, ClosingFromAHandlerDefersDeletionToAfterTheNextFrame) {
  int deaths = 0;
  auto* probe = new Probe(0, 0, 10, 10, 5);
  probe->deaths = &deaths;
  auto* button = new Button(50, 50, 0, 0, "X", 6);
  root.AddChild(probe);
  root.AddChild(button);
  Closer closer;
  closer.root = &root;
  root.AddListener(&closer);

  Click(root, 60, 60);
  EXPECT_FALSE(root.IsChild(button));
  ASSERT_EQ(root.GetClosed().size(), 1u);
  EXPECT_EQ(root.GetClosed()[0], button);
  EXPECT_EQ(root.GetFocus(), nullptr);  // the closed child had the focus
  EXPECT_EQ(root.GetModal(), nullptr);
  EXPECT_TRUE(heard.Heard(WN_CLOSING, button));

  // Closing the focused probe directly: it still hears its close event.
  Click(root, 5, 5);
  ASSERT_EQ(root.GetFocus(), probe);
  root.CloseChild(probe);
  EXPECT_TRUE(probe->Got(WE_CLOSE));
  EXPECT_EQ(root.GetFocus(), nullptr);
  EXPECT_EQ(deaths, 0);
  root.DrawAll(0.0f);
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(root.GetClosed().empty());
}

TEST_F(Dispatch, RemovingAllWidgetsFromTheRootClosesThem) {
  // A screen that leaves clears the root: its widgets must hear that they close and be deleted,
  // not merely be unlinked and lost.
  int deaths = 0;
  auto* probe = new Probe(0, 0, 10, 10, 5);
  probe->deaths = &deaths;
  auto* panel = new Panel(0, 0, 100, 100, "", 6);
  auto* inner = new Probe(5, 5, 10, 10, 7);
  inner->deaths = &deaths;
  panel->AddChild(inner);
  root.AddChild(probe);
  root.AddChild(panel);
  probe->AddListener(&heard);

  root.RemoveAllChildren();
  EXPECT_FALSE(root.IsChild(probe));
  EXPECT_FALSE(root.IsChild(panel));
  EXPECT_TRUE(probe->Got(WE_CLOSE));
  EXPECT_TRUE(heard.Heard(WN_CLOSING, probe));
  EXPECT_EQ(root.GetClosed().size(), 2u);
  root.PurgeClosed();
  EXPECT_EQ(deaths, 2);
}

TEST_F(Dispatch, ClosingAPanelReleasesAModalControlInsideIt) {
  auto* panel = new Panel(0, 0, 300, 300, "", 1);
  auto* button = new Button(10, 10, 0, 0, "In", 2);
  panel->AddChild(button);
  root.AddChild(panel);
  Pointer(root, 20, 20);
  Pointer(root, 20, 20, MB_LEFT);
  ASSERT_EQ(root.GetModal(), button);
  root.CloseControl(panel);
  root.DrawAll(0.0f);
  EXPECT_EQ(root.GetModal(), nullptr);
  Pointer(root, 20, 20, 0);  // would reach a deleted button otherwise

  // Deleting the children of a panel directly releases them as well.
  auto* other = new Panel(0, 0, 300, 300, "", 3);
  other->AddChild(new Button(10, 10, 0, 0, "In", 4));
  root.AddChild(other);
  Pointer(root, 20, 20, MB_LEFT);
  ASSERT_NE(root.GetModal(), nullptr);
  other->RemoveAllChildren();
  EXPECT_EQ(root.GetModal(), nullptr);
  Pointer(root, 20, 20, 0);
}

TEST_F(Dispatch, ClickOnATransparentPixelIsNotTakenByAButtonWithoutImage) {
  // Rectangle hit test without images; the image case is covered with pictures in Controls.
  auto* under = new Probe(0, 0, 200, 200, 1);
  auto* button = new Button(0, 0, 0, 0, "B", 2);
  root.AddChild(under);
  root.AddChild(button);
  Click(root, 150, 150);  // outside the 100 x 30 button
  EXPECT_TRUE(under->Got(WE_LDOWN));
  EXPECT_FALSE(heard.Heard(BN_PRESSED, button));
}

TEST_F(Dispatch, LeftAndRightButtonChangesComeBeforeThePointerState) {
  auto* a = new Probe(0, 0, 50, 50, 1);
  root.AddChild(a);
  Pointer(root, 10, 10, 0);
  a->events.clear();
  Pointer(root, 10, 10, MB_LEFT | MB_RIGHT);
  Pointer(root, 10, 10, 0);
  EXPECT_EQ(a->events,
            (std::vector<uint32_t>{WE_LDOWN, WE_RDOWN, WE_POINTER, WE_LUP, WE_RUP, WE_POINTER}));
}

TEST_F(Dispatch, FindByIdIsDepthFirstAndCloseByIdHidesAndCloses) {
  auto* panel = new Panel(0, 0, 100, 100, "", 1);
  auto* inner = new Label(0, 0, 10, 10, "a", 0, 9);
  auto* later = new Label(0, 0, 10, 10, "b", 0, 9);
  panel->AddChild(inner);
  root.AddChild(panel);
  root.AddChild(later);
  EXPECT_EQ(root.FindById(9), inner);
  EXPECT_EQ(root.FindById(42), nullptr);
  root.CloseById(9);
  EXPECT_FALSE(panel->IsChild(inner));
  EXPECT_FALSE(inner->IsVisible());
  EXPECT_FALSE(inner->IsEnabled());
  EXPECT_EQ(root.FindById(9), later);
}

TEST_F(Dispatch, CaptureRootLimitsPointerEventsToItsSubtree) {
  auto* a = new Probe(0, 0, 50, 50, 1);
  auto* b = new Probe(100, 0, 50, 50, 2);
  root.AddChild(a);
  root.AddChild(b);
  root.SetCaptureRoot(b);
  Pointer(root, 10, 10);
  EXPECT_FALSE(a->Got(WE_ENTER));
  Pointer(root, 110, 10);
  EXPECT_TRUE(b->Got(WE_ENTER));
}

TEST_F(Dispatch, ResizeAndMoveReachTheControlAndReportTheMove) {
  auto* a = new Probe(0, 0, 50, 50, 1);
  root.AddChild(a);
  a->AddListener(&own);
  a->MoveTo(30, 40);
  a->Resize(70, 80);
  EXPECT_EQ(a->GetPosition().x, 30);
  EXPECT_EQ(a->GetSize().y, 80);
  EXPECT_EQ(a->GetRect().width, 70);
  ASSERT_TRUE(own.Heard(WN_MOVED, a));
  EXPECT_EQ(own.messages[0].p1, 30);
  EXPECT_EQ(own.messages[0].p2, 40);
}

}  // namespace
