// The list view: columns and rows, scrolling through its scroll bar, hover and selection by
// pointer and keys, double clicks, and drawing of header, highlights and cells.
#include "engine/gui/ListView.h"

#include <algorithm>

#include "engine/graphics/GfxPage.h"
#include "engine/gui/PageCanvas.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/keycodes.h"

namespace {
constexpr uint32_t kHoverColour = 0xFFFFA0;  // (255, 255, 160)
constexpr uint32_t kSelectedColour = 0xFFFFFF;
constexpr int32_t kHighlightWeight = 16;  // of 32
// The width the scroll bar is created with; PlaceScrollBar keeps it while moving and resizing the
// bar.
constexpr int32_t kScrollBarWidth = 20;
}  // namespace

ListView::ListView(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t listFlags,
                   int32_t id)
    : Component(x, y, width, height, id, FS_SUNKEN), listFlags_(listFlags) {
  SetFocusable(true);
  // The bar takes the list's own id, so OnMessage tells its notifications apart by sender, not by
  // id.
  scrollBar_ = new ScrollBar(width - kScrollBarWidth, 0, kScrollBarWidth, height, 0, id);
  AddChild(scrollBar_);
  scrollBar_->SetRange(0, 0, 0);
  scrollBar_->AddListener(this);
  // PlaceScrollBar must come first so that UpdateScroll counts rows against the bar's final
  // height; with no rows yet, UpdateScroll hides the bar.
  PlaceScrollBar();
  UpdateScroll();
}

void ListView::PlaceScrollBar() {
  const int32_t w = scrollBar_->GetWidth();
  scrollBar_->MoveTo(client_.width - w, 0);
  scrollBar_->Resize(w, client_.height);
}

// Scrolls only when the row lies outside firstVisible_ to firstVisible_ + visibleRows_ - 1: with 5
// visible rows from row 0, row 7 sets the value to 3, showing rows 3 to 7 with row 7 at the
// bottom.
void ListView::ScrollToShow(int32_t row) {
  if (row < firstVisible_) {
    scrollBar_->SetValue(row);
  } else if (row >= firstVisible_ + visibleRows_) {
    scrollBar_->SetValue(std::max(0, row - visibleRows_ + 1));
  }
}

// visibleRows_ is the number of whole rows fitting below the header, capped at the row count: a
// client height of 120, a header of 20 and rows of 20 give 5, so 12 rows scroll over 0..7, while 3
// rows leave a range of 0..0 and the bar hidden.
void ListView::UpdateScroll() {
  const int32_t rows = GetRowCount();
  const int32_t area = Header() ? client_.height - headerHeight_ : client_.height;
  visibleRows_ = std::max(0, std::min(area / rowHeight_, rows));
  scrollBar_->SetRange(0, rows - visibleRows_, 0);
  // The scroll bar only while some rows are out of view; the columns take its room otherwise.
  const bool needed = rows > visibleRows_;
  if (needed != scrollBar_->IsVisible()) {
    scrollBar_->Show(needed);
    // The room left for the columns depends on whether the bar is shown, so they are laid out
    // again whenever that changes.
    LayoutColumns();
  }
  // A shrunken range must pull the view back: re-setting the value limits it to the new range
  // (and reports a change), so no rows past the end stay scrolled in.
  ScrollTrack* track = scrollBar_->GetTrack();
  track->SetValue(track->GetValue());
  ScrollToShow(selectedRow_);
}

// A negative width asks for the flexible column; every existing row gains an empty cell so each
// row keeps one cell per column.
int32_t ListView::AddColumn(const std::string& title, int32_t width, int32_t value) {
  Column column;
  column.title = title;
  column.requested = width;
  column.value = value;
  columns_.push_back(column);
  for (Row& row : rows_) row.push_back(Cell{});
  LayoutColumns();
  return GetColumnCount() - 1;
}

// Columns with a width of 0 or more keep it; the first negative one takes what is left (never
// below 0) and later negative ones get 0. At a client width of 300 with 20 for the bar, requests
// 100, -1 and 80 give widths 100, 100 and 80 at x 0, 100 and 200.
void ListView::LayoutColumns() {
  int32_t space = client_.width - ScrollBarRoom();
  for (Column& c : columns_) {
    c.width = 0;
    if (c.requested >= 0) {
      c.width = c.requested;
      space -= c.requested;
    }
  }
  for (Column& c : columns_) {
    if (c.requested < 0) {
      c.width = std::max(0, space);
      break;
    }
  }
  int32_t x = 0;
  for (Column& c : columns_) {
    c.x = x;
    x += c.width;
  }
}

// Exact match only; the first matching row wins, and a bad column gives -1 like no match.
int32_t ListView::FindRow(int32_t column, const std::string& text) {
  if (column < 0 || column >= GetColumnCount()) return -1;
  for (size_t r = 0; r < rows_.size(); ++r) {
    if (rows_[r][column].text == text) return static_cast<int32_t>(r);
  }
  return -1;
}

// -1 always clears the selection and notifies, even when nothing was selected; other rows out of
// range, or the row already selected, change nothing and send nothing.
void ListView::SelectRow(int32_t row) {
  if (row == -1) {
    selectedRow_ = -1;
    NotifyAll(LN_SELECTED, -1, 0, 0, 0);
    return;
  }
  if (row < 0 || row >= GetRowCount() || row == selectedRow_) return;
  selectedRow_ = row;
  ScrollToShow(row);
  NotifyAll(LN_SELECTED, row, 0, 0, 0);
}

int32_t ListView::GetSelectedRow() { return selectedRow_; }

int32_t ListView::GetRowCount() { return static_cast<int32_t>(rows_.size()); }

// Without columns no row can be added; only the first cell gets the text and value, the others
// stay empty.
int32_t ListView::AddRow(const std::string& text, int32_t value) {
  if (columns_.empty()) return -1;
  Row row(columns_.size());
  row[0].text = text;
  row[0].value = value;
  rows_.push_back(row);
  UpdateScroll();
  return GetRowCount() - 1;
}

// The selection is dropped without an LN_SELECTED notification.
void ListView::RemoveAllRows() {
  selectedRow_ = -1;
  hoverRow_ = -1;
  rows_.clear();
  UpdateScroll();
}

// Cell accessors ignore rows or columns out of range: getters give empty text or 0, setters do
// nothing.
std::string ListView::GetCellText(int32_t row, int32_t column) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return {};
  return rows_[row][column].text;
}

void ListView::SetCellText(int32_t row, int32_t column, const std::string& text) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return;
  rows_[row][column].text = text;
}

void ListView::SetCellValue(int32_t row, int32_t column, int32_t value) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return;
  rows_[row][column].value = value;
}

int32_t ListView::GetCellValue(int32_t row, int32_t column) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return 0;
  return rows_[row][column].value;
}

std::optional<GuiRect> ListView::GetCellRect(int32_t row, int32_t column) {
  if (column < 0 || column >= GetColumnCount()) return std::nullopt;
  // With a header of 20 at the top of the rows, rows of 20 and firstVisible_ 3, row 5 starts at 2
  // * 20 + 20 = 60; rows wholly outside the client height give none, rows partly outside are cut.
  GuiRect r{columns_[column].x, (row - firstVisible_) * rowHeight_ + RowsTop(),
            columns_[column].width, rowHeight_};
  if (r.y + r.height <= 0 || r.y >= client_.height) return std::nullopt;
  if (r.y < 0) {
    r.height += r.y;
    r.y = 0;
  }
  if (r.y + r.height > client_.height) r.height = client_.height - r.y;
  return r;
}

GuiRect ListView::GetRowArea() {
  const int32_t w = client_.width - ScrollBarRoom();
  if (Header()) return {0, headerHeight_, w, client_.height - headerHeight_};
  return {0, 0, w, client_.height};
}

GuiRect ListView::GetColumnHeaderRect(int32_t column) {
  if (column < 0 || column >= GetColumnCount()) return {};
  return {columns_[column].x, 0, columns_[column].width, headerHeight_};
}

// PlaceScrollBar and UpdateScroll read client_, so they follow the base resize and UpdateLayout;
// LayoutColumns runs last, once UpdateScroll has settled whether the bar is shown.
void ListView::Resize(int32_t width, int32_t height) {
  Control::Resize(width, height);
  UpdateLayout();
  PlaceScrollBar();
  UpdateScroll();
  LayoutColumns();
}

void ListView::OnMessage(const WidgetMessage& message) {
  // The value the bar reports becomes the first visible row.
  if (message.code == SBN_CHANGED && message.sender == scrollBar_) firstVisible_ = message.p1;
}

bool ListView::HandlePointer(WidgetEvent* event) {
  const bool left = (event->buttons & MB_LEFT) != 0;
  // buttonWasUp_ makes a held left button select only once per press.
  if (!left) buttonWasUp_ = true;
  const GuiRect area = GetRowArea();
  if (event->x < area.x || event->x > area.x + area.width || event->y < area.y ||
      event->y > area.y + area.height) {
    hoverRow_ = -1;
    return Control::HandleEvent(event);
  }
  // With the rows starting at 20, rows of 20 and firstVisible_ 2, y 65 gives 45 / 20 = 2, so row
  // 4; below the last row it becomes -1, and a click there clears the selection.
  int32_t row = (event->y - RowsTop()) / rowHeight_ + firstVisible_;
  if (row >= GetRowCount()) {
    row = -1;
    lastClick_ = 0;
  }
  hoverRow_ = row;
  if ((listFlags_ & LF_CLICK_SELECTS) && left && buttonWasUp_) {
    buttonWasUp_ = false;
    const uint32_t now = plat::GetTickCount();
    // No double click on the empty space below the rows.
    const bool doubleClick =
        row >= 0 && row == selectedRow_ && now - lastClick_ <= plat::GetDoubleClickTime();
    SelectRow(row);
    lastClick_ = now;
    if (doubleClick) NotifyAll(LN_DOUBLE_CLICK, selectedRow_, 0, 0, 0);
    return true;
  }
  return Control::HandleEvent(event);
}

bool ListView::HandleKey(WidgetEvent* event) {
  const int32_t rows = GetRowCount();
  if (rows == 0) return Control::HandleEvent(event);
  const int32_t last = rows - 1;
  const int32_t sel = selectedRow_;
  // -1 cannot mark no action because SelectRow takes it as clearing the selection.
  int32_t target = -2;  // -2: the key does not act
  switch (event->code) {
    case plat::VK_PRIOR: target = std::max(0, sel - visibleRows_); break;
    // With nothing selected and 5 visible rows of 12, Page Down selects row 4; Down and Home do
    // nothing then, End selects the last row.
    case plat::VK_NEXT: target = sel + visibleRows_ < rows ? sel + visibleRows_ : last; break;
    case plat::VK_END:
      if (sel != last) target = last;
      break;
    case plat::VK_HOME:
      if (sel > 0) target = 0;
      break;
    case plat::VK_UP:
      if (sel > 0) target = sel - 1;
      break;
    case plat::VK_DOWN:
      if (sel != last && sel != -1) target = sel + 1;
      break;
    default: break;
  }
  if (target == -2) return Control::HandleEvent(event);
  // A key whose target is the row already selected is still used up, though SelectRow sends
  // nothing.
  SelectRow(target);
  return true;
}

bool ListView::HandleEvent(WidgetEvent* event) {
  if (Blocks(event, !IsVisible() && !IsEnabled())) return true;
  switch (event->type) {
    case WE_LEAVE: hoverRow_ = -1; return Control::HandleEvent(event);
    case WE_POINTER: return HandlePointer(event);
    case WE_WHEEL:
      // The wheel scrolls the list only while the pointer is over it; otherwise it goes on to the
      // base handling.
      if (!IsHovered()) return Control::HandleEvent(event);
      scrollBar_->HandleEvent(event);
      return true;
    case WE_KEY: return HandleKey(event);
    case WE_CHAR:
      // Return and Space activate the selected row, as a double click does.
      if ((event->code == '\r' || event->code == ' ') && selectedRow_ >= 0) {
        NotifyAll(LN_DOUBLE_CLICK, selectedRow_, 0, 0, 0);
        return true;
      }
      return Control::HandleEvent(event);
    default: return Control::HandleEvent(event);
  }
}

void ListView::PaintContent(CQELGfxPage* page) {
  if (!page || !font_) return;
  const int32_t listWidth = client_.width - ScrollBarRoom();
  // y0 is where row 0 would start in client coordinates: with firstVisible_ 3, rows of 20 and a
  // header of 20, it is -40, putting row 3 at 20.
  int32_t y0 = -firstVisible_ * rowHeight_;
  if (Header()) {
    y0 += headerHeight_;
    int32_t end = 0;
    for (int32_t c = 0; c < GetColumnCount(); ++c) {
      GuiRect r = GetColumnHeaderRect(c);
      {
        PageCanvas canvas(page);
        canvas.FillRect(r.x, r.y, r.width, r.height, kPanelBlue);
      }
      DrawBorder(page, FS_RAISED, r.x, r.y, r.width, r.height);
      DrawAlignedText(page, columns_[c].title, {r.x + 4, r.y, r.width - 8, r.height}, AL_CENTER);
      end = r.x + r.width;
    }
    // A raised filler continues the header to the list's right edge when the columns end short of
    // it.
    if (end < listWidth) DrawBorder(page, FS_RAISED, end, 0, listWidth - end, headerHeight_);
  }
  {
    PageCanvas canvas(page);
    if (hoverRow_ >= 0) {
      canvas.FillRectAlpha(0, hoverRow_ * rowHeight_ + y0, listWidth, rowHeight_, kHoverColour,
                           kHighlightWeight);
    }
    // The selection tint goes over the hover tint, so a hovered selected row gets both.
    if (selectedRow_ >= 0) {
      canvas.FillRectAlpha(0, selectedRow_ * rowHeight_ + y0, listWidth, rowHeight_,
                           kSelectedColour, kHighlightWeight);
    }
  }
  for (int32_t r = firstVisible_; r < GetRowCount(); ++r) {
    const int32_t y = y0 + r * rowHeight_;
    // Rows are drawn down to the first one that starts at or past the outer height.
    if (y >= height_) break;
    if (y < RowsTop()) continue;
    for (int32_t c = 0; c < GetColumnCount(); ++c) {
      if (std::optional<GuiRect> cell = GetCellRect(r, c)) {
        // Clear of the list's frame and of the focus ring inside it.
        const GuiRect inside{cell->x + kCellInset, cell->y, cell->width - 2 * kCellInset,
                             cell->height};
        DrawAlignedText(page, rows_[r][c].text, inside, 5);
      }
    }
  }
  // The ring stops short of the scroll bar's room.
  DrawFocusRing(page, {0, 0, listWidth, client_.height});
}
