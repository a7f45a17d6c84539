// ListView: rows of texts in columns under an optional header row, with a vertical scroll bar at
// its right edge while some rows are out of view, a highlighted row under the pointer and one
// selected row. Selecting a row by mouse or keys reports 0x7000, a double click on the selected row
// 0x7001. Relies on Component, ScrollBar, the font, the page, the surface view and the platform's
// tick and double-click time.
#pragma once
#include <optional>
#include <vector>

#include "engine/gui/ScrollBar.h"

// List notifications.
enum : uint32_t {
  LN_SELECTED = 0x7000,      // p1 = the selected row or -1
  LN_DOUBLE_CLICK = 0x7001,  // p1 = the selected row
};

// List flag bits.
enum : uint32_t {
  LF_CLICK_SELECTS = 1,
  LF_HEADER = 2,
};

class ListView : public Component {
 public:
  struct Column {
    std::string title;
    int32_t requested = -1;  // -1: takes the remaining width
    int32_t width = 0;
    int32_t x = 0;
    int32_t value = 0;
  };
  struct Cell {
    std::string text;
    int32_t value = 0;
  };
  using Row = std::vector<Cell>;

  static constexpr int32_t kHeaderHeight = 20;
  static constexpr int32_t kRowHeight = 16;
  // The room a cell keeps free on either side of its text.
  static constexpr int32_t kCellInset = 4;

  ListView(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t listFlags, int32_t id);

  bool HandleEvent(WidgetEvent* event) override;
  void PaintContent(CQELGfxPage* page) override;
  // Its scroll bar's 0x6000 sets the first visible row.
  void OnMessage(const WidgetMessage& message) override;
  // Resizes itself, lays out the scroll bar, the rows and the columns.
  void Resize(int32_t width, int32_t height) override;

  // Recounts the visible rows, sets the scroll range and scrolls the selection into view.
  virtual void UpdateScroll();
  // Appends a column (every row gets an empty cell for it); returns its index.
  virtual int32_t AddColumn(const std::string& title, int32_t width, int32_t value);
  // Fixed widths first, the first -1 column takes the rest; x offsets are running sums.
  virtual void LayoutColumns();
  // The first row whose cell in the column equals the text exactly; -1 when none.
  virtual int32_t FindRow(int32_t column, const std::string& text);
  // -1 clears the selection (and reports it); out of range or already selected: nothing.
  virtual void SelectRow(int32_t row);
  virtual int32_t GetSelectedRow();
  virtual int32_t GetRowCount();
  // Appends a row with the text and value in its first cell; -1 (nothing added) without columns.
  virtual int32_t AddRow(const std::string& text, int32_t value);
  // Removes every row, clearing selection and hover, without a notification.
  virtual void RemoveAllRows();
  // Cell access; out-of-range positions read as empty / 0 and are ignored when written.
  virtual std::string GetCellText(int32_t row, int32_t column);
  virtual void SetCellText(int32_t row, int32_t column, const std::string& text);
  virtual void SetCellValue(int32_t row, int32_t column, int32_t value);
  virtual int32_t GetCellValue(int32_t row, int32_t column);
  // The cell's rectangle in client coordinates cut to the client height; none when off view.
  virtual std::optional<GuiRect> GetCellRect(int32_t row, int32_t column);
  // The area of the rows: below the header, left of the scroll bar.
  virtual GuiRect GetRowArea();
  virtual GuiRect GetColumnHeaderRect(int32_t column);

  int32_t GetColumnCount() const { return static_cast<int32_t>(columns_.size()); }
  const Column& GetColumn(int32_t i) const { return columns_[i]; }
  int32_t GetFirstVisibleRow() const { return firstVisible_; }
  int32_t GetVisibleRows() const { return visibleRows_; }
  int32_t GetHoverRow() const { return hoverRow_; }
  ScrollBar* GetScrollBar() const { return scrollBar_; }

 private:
  bool Header() const { return (listFlags_ & LF_HEADER) != 0; }
  int32_t RowsTop() const { return Header() ? kHeaderHeight : 0; }
  // The width the scroll bar takes at the right edge: none while it is hidden.
  int32_t ScrollBarRoom() const { return scrollBar_->IsVisible() ? scrollBar_->GetWidth() : 0; }
  void ScrollToShow(int32_t row);
  void PlaceScrollBar();
  bool HandlePointer(WidgetEvent* event);
  bool HandleKey(WidgetEvent* event);

  int32_t headerHeight_ = kHeaderHeight;
  std::vector<Row> rows_;
  std::vector<Column> columns_;
  int32_t firstVisible_ = 0;
  int32_t rowHeight_ = kRowHeight;
  int32_t visibleRows_ = 0;
  int32_t hoverRow_ = -1;
  int32_t selectedRow_ = -1;
  uint32_t lastClick_ = 0;
  uint32_t listFlags_ = 0;
  ScrollBar* scrollBar_ = nullptr;
  bool buttonWasUp_ = true;
};
