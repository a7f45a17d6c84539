// Edit field: typing, length limit, case styles, selection by Shift and by mouse, clipboard,
// and horizontal scrolling. Runs on the headless backend (clipboard in memory, scripted keys).
#include <gtest/gtest.h>

#include <memory>

#include "engine/gui/EditField.h"
#include "platform/clipboard.h"
#include "platform/headless/HeadlessClipboard.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "tests/gui/GuiTestKit.h"

namespace {

void Hold(const char* key, bool down) { plat::NoteKey(*plat::FindKey(key), down); }

// A field of 200 x 24 at (0, 0), client (2, 2, 196, 20); characters 6 pixels apart.
class Edit : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetBackend(plat::Backend::Headless);
    plat::ResetInputState();
    plat::headless::ClearClipboard();
    font.reset(BlockFont(5, 8));
    root.SetSize(640, 480);
    root.AddListener(&heard);
    field = new EditField(0, 0, 200, 24, 3, 0);
    field->SetFont(font.get());
    root.AddChild(field);
    Click(root, 100, 10);  // focus
    heard.Clear();
  }
  void TearDown() override { plat::ResetInputState(); }
  void Type(const std::string& text) {
    for (char c : text) Key(root, static_cast<uint8_t>(c), WE_CHAR);
  }
  size_t Changes() const { return heard.Codes(field, EN_CHANGED, EN_CHANGED).size(); }

  std::unique_ptr<CQELFont> font;
  Recorder heard;
  GuiRoot root;
  EditField* field = nullptr;
};

TEST_F(Edit, TypingInsertsAtTheCursorAndReportsEachChange) {
  Type("helo");
  Key(root, plat::VK_LEFT);
  Type("l");
  EXPECT_EQ(field->GetText(), "hello");
  EXPECT_EQ(field->GetCursor(), 4);
  EXPECT_EQ(Changes(), 5u);
  Key(root, 8, WE_CHAR);  // Backspace
  Key(root, plat::VK_DELETE);
  EXPECT_EQ(field->GetText(), "hel");
  EXPECT_EQ(Changes(), 7u);
  Key(root, 13, WE_CHAR);
  EXPECT_FALSE(heard.Heard(EN_ENTER));  // only with the Enter style
}

TEST_F(Edit, MaximumLengthRefusesCharactersUnlessASelectionIsReplaced) {
  field->SetMaxLength(10);
  Type("0123456789");
  Type("x");
  EXPECT_EQ(field->GetText(), "0123456789");
  field->SetSelection(2, 4);
  Type("x");
  EXPECT_EQ(field->GetText(), "01x456789");
  EXPECT_EQ(field->GetCursor(), 3);
}

TEST_F(Edit, CaseStylesAndEnter) {
  auto* upper = new EditField(0, 100, 200, 24, 4, ES_UPPER | ES_ENTER);
  root.AddChild(upper);
  Click(root, 50, 110);
  Type("ab1z");
  Key(root, 13, WE_CHAR);
  EXPECT_EQ(upper->GetText(), "AB1Z");
  EXPECT_TRUE(heard.Heard(EN_ENTER, upper));

  auto* lower = new EditField(0, 200, 200, 24, 5, ES_LOWER);
  root.AddChild(lower);
  Click(root, 50, 210);
  Type("AbC");
  EXPECT_EQ(lower->GetText(), "abc");
}

TEST_F(Edit, ShiftArrowsSelectAndAPlainArrowOnlyEndsTheSelection) {
  Type("hello");
  Hold("Shift", true);
  for (int i = 0; i < 3; ++i) Key(root, plat::VK_LEFT);
  Hold("Shift", false);
  EXPECT_TRUE(field->HasSelection());
  EXPECT_EQ(field->GetSelectedText(), "llo");
  Key(root, plat::VK_LEFT);
  EXPECT_FALSE(field->HasSelection());
  EXPECT_EQ(field->GetCursor(), 2);

  // Home with the cursor already at 0 does nothing, not even end a selection.
  Key(root, plat::VK_HOME);
  Hold("Shift", true);
  Key(root, plat::VK_END);
  Hold("Shift", false);
  EXPECT_EQ(field->GetSelectedText(), "hello");
  Key(root, plat::VK_LEFT);  // ends the selection, the cursor stays at the end
  ASSERT_FALSE(field->HasSelection());
  ASSERT_EQ(field->GetCursor(), 5);
  Hold("Shift", true);
  for (int i = 0; i < 5; ++i) Key(root, plat::VK_LEFT);
  Hold("Shift", false);
  ASSERT_EQ(field->GetCursor(), 0);
  ASSERT_TRUE(field->HasSelection());
  Key(root, plat::VK_HOME);
  EXPECT_TRUE(field->HasSelection());
}

TEST_F(Edit, MouseDragSelects) {
  field->SetText("hello world");
  // Client x = screen x - 2. x 3 lies in the first half of 'h', x 16 past the middle of 'l'.
  Pointer(root, 5, 10, MB_LEFT);
  Pointer(root, 18, 10, MB_LEFT);
  Pointer(root, 18, 10, 0);
  EXPECT_EQ(field->GetSelectedText(), "hel");
  ASSERT_TRUE(field->GetSelectionRect().has_value());
  EXPECT_EQ(field->GetSelectionRect()->width, 18);
  // Dragging past the right end takes the rest.
  Pointer(root, 5, 10, MB_LEFT);
  Pointer(root, 400, 10, MB_LEFT);
  Pointer(root, 400, 10, 0);
  EXPECT_EQ(field->GetSelectedText(), "hello world");
  EXPECT_EQ(root.GetModal(), nullptr);
}

TEST_F(Edit, CopyCutAndPasteGoThroughTheClipboardWithoutChangeReports) {
  Type("hello");
  field->SetSelection(-1, -1);
  Hold("Ctrl", true);
  Key(root, 'C');
  std::string clip;
  ASSERT_TRUE(plat::GetClipboardText(clip));
  EXPECT_EQ(clip, "hello");
  Key(root, 'X');
  EXPECT_EQ(field->GetText(), "");
  Key(root, 'V');
  Key(root, 'V');
  Hold("Ctrl", false);
  EXPECT_EQ(field->GetText(), "hellohello");
  EXPECT_EQ(field->GetCursor(), 10);
  EXPECT_EQ(Changes(), 5u);  // the five typed characters only
  // Without Control the letters are plain keys.
  Key(root, 'V');
  EXPECT_EQ(field->GetText(), "hellohello");
}

TEST_F(Edit, PasteBeyondTheMaximumCutsTheEndOfTheWholeText) {
  field->SetMaxLength(8);
  Type("abcdef");
  Key(root, plat::VK_HOME);
  Key(root, plat::VK_RIGHT);
  Key(root, plat::VK_RIGHT);
  plat::SetClipboardText("XYZW");
  Hold("Ctrl", true);
  Key(root, 'V');
  Hold("Ctrl", false);
  EXPECT_EQ(field->GetText(), "abXYZWcd");
  EXPECT_EQ(field->GetCursor(), 6);
}

TEST_F(Edit, CursorPastThreeQuartersScrollsByThreeCharacters) {
  // Client width 196: the view scrolls once the cursor reaches x 147, i.e. 25 characters in.
  Type(std::string(24, 'a'));
  EXPECT_EQ(field->GetFirstVisible(), 0);
  EXPECT_EQ(field->GetCursorX(), 144);
  Type("a");
  EXPECT_EQ(field->GetFirstVisible(), 3);
  EXPECT_EQ(field->GetCursorX(), 22 * 6);
  Key(root, plat::VK_HOME);
  EXPECT_EQ(field->GetFirstVisible(), 0);
  Key(root, plat::VK_END);
  EXPECT_EQ(field->GetFirstVisible(), 3);
}

TEST_F(Edit, NarrowFieldDoesNotHangWhileScrolling) {
  auto* narrow = new EditField(0, 300, 12, 24, 6, 0);  // room for one character
  narrow->SetFont(font.get());
  root.AddChild(narrow);
  Click(root, 5, 310);
  Type("abcdefg");
  EXPECT_EQ(narrow->GetText(), "abcdefg");
  EXPECT_LE(narrow->GetFirstVisible(), narrow->GetCursor());
}

}  // namespace
