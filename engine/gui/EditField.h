// EditField: the one-line text input. A grey box with a blinking cursor that scrolls by three
// characters, selection by mouse and by Shift with the arrow keys, copy, cut and paste through
// the platform clipboard, a maximum length and forced upper or lower case. Reports changes of
// its text (0x5000) and Enter (0x5001). Relies on Component, the font, the page, the platform's
// clipboard, asynchronous key state and millisecond tick.
#pragma once
#include <optional>

#include "engine/gui/Component.h"

// Edit-field notifications.
enum : uint32_t {
  EN_CHANGED = 0x5000,  // typed, Backspace or Delete changed the text
  EN_ENTER = 0x5001,    // Enter pressed (style ES_ENTER only)
};

// Edit-field style bits.
enum : uint32_t {
  ES_DIGITS = 0x2,   // only the digits 0..9 are typed
  ES_UPPER = 0x4,    // typed letters become upper case
  ES_LOWER = 0x8,    // typed letters become lower case
  ES_ENTER = 0x100,  // Enter sends EN_ENTER
};

class EditField : public Component {
 public:
  static constexpr uint32_t kBlinkCycleMs = 600;

  EditField(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style);

  bool HandleEvent(WidgetEvent* event) override;
  // Box, selection, the focus ring when the focus is shown, characters from the first visible
  // one, and the cursor while focused.
  void PaintContent(CQELGfxPage* page) override;
  // Sets the text, puts cursor and view at its start and drops the selection.
  void SetText(const std::string& text) override;

  // n < 0: no limit. Takes effect on the next change.
  virtual void SetMaxLength(int32_t n);
  // The visible part of the selection in client coordinates; none without a visible selection.
  virtual std::optional<GuiRect> GetSelectionRect();
  // Scrolls the view by three characters until the cursor is visible and left of 3/4 of the width.
  virtual void UpdateCursor();
  // The selected characters (empty without a selection).
  virtual std::string GetSelectedText();
  virtual bool HasSelection();
  // (-1, -1) selects all; out-of-range ends count as 0. The cursor goes to the larger end.
  virtual void SetSelection(int32_t from, int32_t to);

  // Replaces the selection with the text (cut to the maximum length); nothing without one.
  void ReplaceSelection(const std::string& text);

  int32_t GetCursor() const { return cursor_; }
  int32_t GetCursorX() const { return cursorX_; }
  int32_t GetAnchor() const { return anchor_; }
  int32_t GetFirstVisible() const { return firstVisible_; }
  int32_t GetMaxLength() const { return maxLength_; }
  uint32_t GetStyle() const { return style_; }

 private:
  int32_t Length() const { return static_cast<int32_t>(text_.size()); }
  int32_t CharWidth(char c) const;
  int32_t RunWidth(int32_t from, int32_t to) const;
  void CutToMaxLength();
  void PlaceCursorAt(int32_t x);
  bool HandleKey(WidgetEvent* event);
  bool HandleChar(WidgetEvent* event);
  bool MoveKey(uint32_t vk);
  void CopySelection();
  void Paste();
  void InsertAtCursor(const std::string& text);

  uint32_t style_ = 0;
  bool selecting_ = false;
  int32_t firstVisible_ = 0;
  int32_t cursor_ = 0;
  int32_t cursorX_ = 0;
  int32_t anchor_ = -1;
  int32_t maxLength_ = -1;
};
