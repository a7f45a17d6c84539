// List view: layout, rows, selection by pointer and keys, double click, scrolling.
#include <gtest/gtest.h>

#include "engine/gui/ListView.h"
#include "platform/clock.h"
#include "platform/keycodes.h"
#include "tests/gui/GuiTestKit.h"

namespace {

// A list of 440 x 110 with a header at (0, 0): client (2, 2, 436, 106), five visible rows; row r
// lies at screen y 2 + 20 + 16 r while the list is not scrolled.
class List : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetVirtualClock(true, 10000);
    root.SetSize(640, 480);
    root.AddListener(&heard);
    list = new ListView(0, 0, 440, 110, LF_CLICK_SELECTS | LF_HEADER, 8);
    root.AddChild(list);
    list->AddColumn("Action", 150, 0);
    list->AddColumn("Key", -1, 0);
  }
  void TearDown() override { plat::SetVirtualClock(false); }
  void AddRows(int n) {
    for (int i = 0; i < n; ++i) list->AddRow("row" + std::to_string(i), i);
  }
  static int RowY(int row) { return 2 + 20 + 16 * row + 8; }
  std::vector<int> Selections() const {
    std::vector<int> out;
    for (const WidgetMessage& m : heard.messages) {
      if (m.code == LN_SELECTED) out.push_back(m.p1);
    }
    return out;
  }
  Recorder heard;
  GuiRoot root;
  ListView* list = nullptr;
};

// Rows that all fit need no scroll bar: the last column takes its room. Once some rows are out of
// view the bar shows and the columns share the width left of it; with fewer rows it goes again.
TEST_F(List, ColumnsShareTheWidthLeftOfTheScrollBarWhileOneIsNeeded) {
  EXPECT_EQ(list->GetRect().width, 436);
  AddRows(5);  // (106 - 20) / 16 rows fit
  EXPECT_FALSE(list->GetScrollBar()->IsVisible());
  EXPECT_EQ(list->GetColumn(0).width, 150);
  EXPECT_EQ(list->GetColumn(1).width, 286);
  EXPECT_EQ(list->GetRowArea().width, 436);
  AddRows(1);
  EXPECT_TRUE(list->GetScrollBar()->IsVisible());
  EXPECT_EQ(list->GetColumn(0).width, 150);
  EXPECT_EQ(list->GetColumn(1).width, 266);
  EXPECT_EQ(list->GetColumn(0).x, 0);
  EXPECT_EQ(list->GetColumn(1).x, 150);
  EXPECT_EQ(list->GetRowArea().width, 416);
  EXPECT_EQ(list->GetScrollBar()->GetPosition().x, 436 - 20);
  EXPECT_EQ(list->GetScrollBar()->GetHeight(), 106);
  list->RemoveAllRows();
  EXPECT_FALSE(list->GetScrollBar()->IsVisible());
  EXPECT_EQ(list->GetColumn(1).width, 286);
}

TEST_F(List, RowsCountVisibleRowsAndCells) {
  ListView bare(0, 0, 100, 100, 0, 1);
  EXPECT_EQ(bare.AddRow("x", 1), -1);
  EXPECT_EQ(bare.GetRowCount(), 0);

  AddRows(3);
  EXPECT_EQ(list->GetVisibleRows(), 3);
  AddRows(5);
  EXPECT_EQ(list->GetVisibleRows(), 5);  // (106 - 20) / 16
  EXPECT_EQ(list->GetScrollBar()->GetTrack()->GetRange(), 3);
  list->SetCellText(2, 1, "Space");
  EXPECT_EQ(list->GetCellText(2, 1), "Space");
  EXPECT_EQ(list->GetCellText(2, 7), "");
  EXPECT_EQ(list->GetCellValue(2, 0), 2);
  EXPECT_EQ(list->GetCellValue(2, 1), 0);
  EXPECT_EQ(list->GetCellValue(99, 0), 0);
  EXPECT_EQ(list->FindRow(1, "Space"), 2);
  EXPECT_EQ(list->FindRow(1, "space"), -1);
  EXPECT_EQ(list->FindRow(5, "Space"), -1);
  ASSERT_TRUE(list->GetCellRect(1, 1).has_value());
  EXPECT_EQ(list->GetCellRect(1, 1)->y, 20 + 16);
  EXPECT_FALSE(list->GetCellRect(6, 0).has_value());  // below the client area
}

TEST_F(List, ClickSelectsAndASecondClickInTimeIsADoubleClick) {
  AddRows(4);
  Click(root, 50, RowY(1));
  EXPECT_EQ(list->GetSelectedRow(), 1);
  EXPECT_EQ(Selections(), std::vector<int>{1});
  plat::AdvanceClock(200);
  Click(root, 50, RowY(1));
  EXPECT_TRUE(heard.Heard(LN_DOUBLE_CLICK, list));

  heard.Clear();
  plat::AdvanceClock(600);
  Click(root, 50, RowY(1));  // too late: a click, not a double click
  EXPECT_FALSE(heard.Heard(LN_DOUBLE_CLICK));

  // Holding the button and moving over other rows selects nothing more.
  Pointer(root, 50, RowY(2), MB_LEFT);
  Pointer(root, 50, RowY(3), MB_LEFT);
  EXPECT_EQ(list->GetSelectedRow(), 2);
  EXPECT_EQ(list->GetHoverRow(), 3);
  Pointer(root, 50, RowY(3), 0);

  heard.Clear();
  Click(root, 50, RowY(4));  // below the last row: the selection is cleared
  EXPECT_EQ(list->GetSelectedRow(), -1);
  EXPECT_EQ(Selections(), std::vector<int>{-1});
  plat::AdvanceClock(100);
  Click(root, 50, RowY(4));
  EXPECT_FALSE(heard.Heard(LN_DOUBLE_CLICK));
}

TEST_F(List, KeysMoveTheSelectionAndScrollItIntoView) {
  AddRows(12);
  Click(root, 50, 12);  // the header: focus, no selection
  ASSERT_EQ(root.GetFocus(), list);
  ASSERT_EQ(list->GetSelectedRow(), -1);
  struct Case {
    uint16_t key;
    int selected;
    int first;
  } cases[] = {{plat::VK_DOWN, -1, 0},                         // nothing selected: nothing to move
               {plat::VK_HOME, -1, 0}, {plat::VK_NEXT, 4, 0},  // visible rows - 1
               {plat::VK_NEXT, 9, 5},  {plat::VK_DOWN, 10, 6},
               {plat::VK_NEXT, 11, 7},  // past the end: the last row
               {plat::VK_DOWN, 11, 7}, {plat::VK_PRIOR, 6, 6},
               {plat::VK_UP, 5, 5},    {plat::VK_HOME, 0, 0},
               {plat::VK_UP, 0, 0},    {plat::VK_END, 11, 7}};
  for (const Case& c : cases) {
    Key(root, c.key);
    EXPECT_EQ(list->GetSelectedRow(), c.selected) << c.key;
    EXPECT_EQ(list->GetFirstVisibleRow(), c.first) << c.key;
  }
}

TEST_F(List, SelectRowMinusOneAlwaysReportsAndRemovingRowsDoesNot) {
  AddRows(3);
  list->SelectRow(-1);
  EXPECT_EQ(Selections(), std::vector<int>{-1});
  list->SelectRow(2);
  list->SelectRow(2);
  list->SelectRow(9);
  EXPECT_EQ(Selections(), (std::vector<int>{-1, 2}));
  list->RemoveAllRows();
  EXPECT_EQ(list->GetSelectedRow(), -1);
  EXPECT_EQ(Selections().size(), 2u);
}

TEST_F(List, WheelScrollsByThreeRowsAndEmptyingTheListScrollsBack) {
  AddRows(20);
  Pointer(root, 50, RowY(1));
  Wheel(root, 50, RowY(1), 1);
  EXPECT_EQ(list->GetFirstVisibleRow(), 3);
  Wheel(root, 50, RowY(1), 1);
  EXPECT_EQ(list->GetFirstVisibleRow(), 6);
  list->RemoveAllRows();
  EXPECT_EQ(list->GetFirstVisibleRow(), 0);
  AddRows(2);
  EXPECT_EQ(list->GetFirstVisibleRow(), 0);
}

}  // namespace

namespace {
TEST_F(List, HoldingTheButtonOnTheSelectedRowIsNoDoubleClick) {
  AddRows(4);
  Pointer(root, 50, RowY(2), MB_LEFT);
  for (int i = 0; i < 5; ++i) {
    plat::AdvanceClock(30);
    Pointer(root, 50, RowY(2), MB_LEFT);
  }
  EXPECT_EQ(Selections(), std::vector<int>{2});
  EXPECT_FALSE(heard.Heard(LN_DOUBLE_CLICK));
}
}  // namespace
