// Moving the keyboard focus without a mouse: Tab order, arrow keys to the nearest control in their
// direction, the focus shown only once the keyboard is used, Return and Space pressing buttons and
// activating list rows, and the keys an edit field or a list keeps for itself.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gui/Button.h"
#include "engine/gui/EditField.h"
#include "engine/gui/ListView.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "tests/gui/GuiTestKit.h"

namespace {

// Three buttons in a row inside a panel, one under the middle one, a hidden and a disabled one
// (never focused), an edit field and a list at the top level.
class Focus : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetBackend(plat::Backend::Headless);
    plat::ResetInputState();
    root.SetSize(640, 480);
    root.AddListener(&heard);
    auto* panel = new Component(0, 0, 640, 200, 90);
    root.AddChild(panel);
    for (int i = 0; i < 3; ++i) {
      row[i] = new Button(20 + 150 * i, 20, 100, 30, "b", i + 1);
      panel->AddChild(row[i]);
    }
    below = new Button(170, 120, 100, 30, "c", 4);
    panel->AddChild(below);
    auto* hidden = new Button(400, 120, 100, 30, "h", 5);
    hidden->Hide();
    panel->AddChild(hidden);
    auto* disabled = new Button(20, 120, 100, 30, "d", 6);
    disabled->Disable();
    panel->AddChild(disabled);
    field = new EditField(170, 250, 100, 20, 7, 0);
    root.AddChild(field);
    list = new ListView(20, 300, 300, 110, 0, 8);
    root.AddChild(list);
    list->AddColumn("c", 280, 0);
    for (const char* text : {"one", "two", "three"}) list->AddRow(text, 0);
  }
  void TearDown() override { plat::ResetInputState(); }
  Control* Focused() { return root.FocusedControl(); }

  Recorder heard;
  GuiRoot root;
  Button* row[3] = {};
  Button* below = nullptr;
  EditField* field = nullptr;
  ListView* list = nullptr;
};

TEST_F(Focus, TabWalksTheTreeOrderBothWaysSkippingHiddenAndDisabledControls) {
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_TRUE(Key(root, plat::VK_TAB));  // nothing had it: the first control, shown
  EXPECT_EQ(Focused(), row[0]);
  EXPECT_TRUE(row[0]->ShowsFocus());
  const Control* order[] = {row[1], row[2], below, field, list, row[0]};
  for (const Control* next : order) {
    EXPECT_TRUE(Key(root, plat::VK_TAB));
    EXPECT_EQ(Focused(), next);
  }
  plat::NoteKey(*plat::FindKey("LeftShift"), true);
  EXPECT_TRUE(Key(root, plat::VK_TAB));
  EXPECT_EQ(Focused(), list);
  EXPECT_TRUE(list->IsOnFocusPath());
  EXPECT_FALSE(row[0]->IsOnFocusPath());
}

TEST_F(Focus, ArrowsGoToTheNearestControlInTheirDirection) {
  row[0]->FocusPath();
  root.SetFocusShown(true);
  struct Step {
    uint32_t vk;
    const Control* to;  // where the focus is afterwards
    bool moved;
  } steps[] = {
      {plat::VK_LEFT, row[0], false},  // nothing to the left
      {plat::VK_RIGHT, row[1], true}, {plat::VK_DOWN, below, true}, {plat::VK_DOWN, field, true},
      {plat::VK_UP, below, true},     {plat::VK_UP, row[1], true},  {plat::VK_UP, row[1], false},
      {plat::VK_RIGHT, row[2], true},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Key(root, uint16_t(s.vk)), s.moved) << s.vk;
    EXPECT_EQ(Focused(), s.to) << s.vk;
  }
}

TEST_F(Focus, AMousePressHidesTheFocusAndTheFirstKeyOnlyShowsIt) {
  Click(root, 200, 30);  // presses row[1], which takes the focus without showing it
  EXPECT_EQ(Focused(), row[1]);
  EXPECT_FALSE(row[1]->ShowsFocus());
  EXPECT_TRUE(Key(root, plat::VK_RIGHT));
  EXPECT_EQ(Focused(), row[1]);
  EXPECT_TRUE(row[1]->ShowsFocus());
  EXPECT_TRUE(Key(root, plat::VK_RIGHT));
  EXPECT_EQ(Focused(), row[2]);
  EXPECT_FALSE(Key(root, 'Q'));  // no control uses it, and it moves nothing
  Click(root, 60, 30);
  EXPECT_FALSE(row[0]->ShowsFocus());
}

TEST_F(Focus, ReturnAndSpaceClickTheFocusedButtonOnly) {
  row[2]->FocusPath();
  for (uint16_t c : {uint16_t('\r'), uint16_t(' ')}) {
    heard.Clear();
    EXPECT_TRUE(Key(root, c, WE_CHAR));
    EXPECT_EQ(heard.Codes(nullptr, BN_CLICKED, BN_CLICKED).size(), 1u);
    EXPECT_TRUE(heard.Heard(BN_CLICKED, row[2]));
  }
  heard.Clear();
  row[2]->Disable();
  Key(root, '\r', WE_CHAR);
  EXPECT_FALSE(heard.Heard(BN_CLICKED));
}

TEST_F(Focus, TheEditFieldKeepsItsCursorKeysAndTheListItsRows) {
  field->FocusPath();
  root.SetFocusShown(true);
  Key(root, 'a', WE_CHAR);
  Key(root, 'b', WE_CHAR);
  EXPECT_TRUE(Key(root, plat::VK_LEFT));  // moves the cursor, not the focus
  EXPECT_TRUE(Key(root, plat::VK_HOME));
  EXPECT_EQ(Focused(), field);
  EXPECT_EQ(field->GetCursor(), 0);
  EXPECT_TRUE(Key(root, plat::VK_DOWN));
  EXPECT_EQ(Focused(), list);

  list->SelectRow(0);
  EXPECT_TRUE(Key(root, plat::VK_DOWN));  // the next row
  EXPECT_EQ(list->GetSelectedRow(), 1);
  EXPECT_EQ(Focused(), list);
  heard.Clear();
  EXPECT_TRUE(Key(root, ' ', WE_CHAR));
  ASSERT_TRUE(heard.Heard(LN_DOUBLE_CLICK, list));
  EXPECT_EQ(heard.messages.back().p1, 1);
  EXPECT_TRUE(Key(root, plat::VK_UP));
  EXPECT_TRUE(Key(root, plat::VK_UP));  // past the first row: out of the list
  EXPECT_EQ(list->GetSelectedRow(), 0);
  EXPECT_EQ(Focused(), field);
}

TEST(FocusRing, IsDrawnOnlyWhileTheFocusIsShown) {
  CQELMemoryPage page;
  ASSERT_TRUE(page.Create(320, 240, 16));
  GuiRoot root;
  root.SetPage(&page);
  root.SetSize(320, 240);
  auto* button = new Button(10, 10, 100, 30, "", 1);
  button->SetImages(nullptr, nullptr, nullptr);
  root.AddChild(button);
  button->FocusPath();
  const uint16_t ring = page.RGBToPixel(kFocusRing);
  root.DrawAll(0.0f);
  EXPECT_NE(PixelAt(page, 10, 10), ring);
  root.SetFocusShown(true);
  root.DrawAll(0.0f);
  EXPECT_EQ(PixelAt(page, 10, 10), ring);
  EXPECT_EQ(PixelAt(page, 109, 39), ring);
  EXPECT_EQ(PixelAt(page, 11, 11), ring);
  EXPECT_NE(PixelAt(page, 12, 12), ring);
}

}  // namespace
