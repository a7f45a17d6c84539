// The edit field: cursor placement and scrolling, selection, typing with case styles and a
// maximum length, clipboard copy, cut and paste, and drawing with the shared blink cycle.
#include "engine/gui/EditField.h"

#include <algorithm>
#include <cctype>

#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/keycodes.h"

namespace {

constexpr uint32_t kBoxColour = 0xA0A0A0;        // (160, 160, 160)
constexpr uint32_t kSelectionColour = 0x0000FF;  // (0, 0, 255)
constexpr uint32_t kCursorColour = 0xFFFFFF;

// The blink cycle is one for the whole program: it starts when a focused field is first painted.
bool g_blinkStarted = false;
// Tick count at which the current cycle began, reset each time a full cycle has passed.
uint32_t g_blinkStart = 0;

// Reads the key's current state from the platform rather than from the event, so a modifier counts
// if it is down when the key is handled.
bool Held(uint32_t vk) { return plat::AsyncKeyDown(vk); }

}  // namespace

EditField::EditField(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
                     uint32_t style)
    : Component(x, y, width, height, id, FS_SUNKEN), style_(style) {
  SetFocusable(true);
}

int32_t EditField::CharWidth(char c) const { return TextWidth(font_, std::string(1, c)); }

// Adds up single-character widths over [from, to), clamped to the text; for example, three
// characters of width 8 give 24.
int32_t EditField::RunWidth(int32_t from, int32_t to) const {
  int32_t sum = 0;
  from = std::max(from, 0);
  to = std::min(to, Length());
  for (int32_t i = from; i < to; ++i) sum += CharWidth(text_[i]);
  return sum;
}

void EditField::SetText(const std::string& text) {
  text_ = text;
  firstVisible_ = 0;
  cursor_ = 0;
  cursorX_ = 0;
  anchor_ = -1;  // an old anchor could lie past the end of the new text
  UpdateCursor();
}

// Any negative value is stored as -1, which means no limit.
void EditField::SetMaxLength(int32_t n) { maxLength_ = n < 0 ? -1 : n; }

// An anchor_ of -1 means no selection, and an anchor equal to the cursor selects nothing.
bool EditField::HasSelection() { return anchor_ != -1 && anchor_ != cursor_; }

std::string EditField::GetSelectedText() {
  if (anchor_ == -1) return {};
  int32_t lo = std::clamp(std::min(anchor_, cursor_), 0, Length());
  int32_t hi = std::clamp(std::max(anchor_, cursor_), 0, Length());
  return text_.substr(lo, hi - lo);
}

std::optional<GuiRect> EditField::GetSelectionRect() {
  if (!HasSelection()) return std::nullopt;
  int32_t lo = std::min(anchor_, cursor_);
  int32_t hi = std::max(anchor_, cursor_);
  // A selection lying wholly left of the first visible character has nothing to draw; the
  // rectangle's x is measured from the first visible character.
  if (hi < firstVisible_) return std::nullopt;
  lo = std::max(lo, firstVisible_);
  return GuiRect{RunWidth(firstVisible_, lo), 0, RunWidth(lo, hi), client_.height};
}

void EditField::UpdateCursor() {
  // Scrolls back three characters at a time until the cursor is visible, then forward three at a
  // time until the cursor sits left of three quarters of the width; for a width of 100, the cursor
  // x must be under 75.
  cursor_ = std::clamp(cursor_, 0, Length());
  while (cursor_ < firstVisible_) firstVisible_ = std::max(0, firstVisible_ - 3);
  for (;;) {
    cursorX_ = RunWidth(firstVisible_, cursor_);
    if (cursorX_ * 4 < client_.width * 3) break;
    // Never scroll past the cursor: a field too narrow for one character would loop forever.
    int32_t next = std::min(firstVisible_ + 3, cursor_);
    if (next == firstVisible_) break;
    firstVisible_ = next;
  }
}

void EditField::SetSelection(int32_t from, int32_t to) {
  // (-1, -1) selects everything. Any other out-of-range end becomes 0, and the ends are ordered so
  // the cursor sits at the larger one.
  if (from == -1 && to == -1) {
    anchor_ = 0;
    cursor_ = Length();
  } else {
    if (from < 0 || from > Length()) from = 0;
    if (to < 0 || to > Length()) to = 0;
    anchor_ = std::min(from, to);
    cursor_ = std::max(from, to);
  }
  UpdateCursor();
}

void EditField::CutToMaxLength() {
  // This only truncates the text; the callers clamp the cursor afterwards.
  if (maxLength_ >= 0 && Length() > maxLength_) text_.resize(maxLength_);
}

void EditField::ReplaceSelection(const std::string& text) {
  if (!HasSelection()) return;
  int32_t lo = std::clamp(std::min(anchor_, cursor_), 0, Length());
  int32_t hi = std::clamp(std::max(anchor_, cursor_), 0, Length());
  text_ = text_.substr(0, lo) + text + text_.substr(hi);
  CutToMaxLength();
  anchor_ = -1;
  // The cursor lands after the inserted text, clamped if the length limit cut that text short.
  cursor_ = std::min(lo + static_cast<int32_t>(text.size()), Length());
  UpdateCursor();
}

void EditField::PlaceCursorAt(int32_t x) {
  if (x <= 0) {
    cursor_ = 0;
    return;
  }
  // x is measured in client pixels from the first visible character, and a position in the right
  // half of a character puts the cursor after it. For example, with widths of 8, x 13 falls in the
  // second character (8..15), and 13 - 8 = 5 > 4, so the cursor goes after that character.
  int32_t sum = 0;
  for (int32_t i = firstVisible_; i < Length(); ++i) {
    int32_t w = CharWidth(text_[i]);
    if (x >= sum && x < sum + w) {
      cursor_ = (x - sum > w / 2) ? i + 1 : i;
      return;
    }
    sum += w;
  }
  cursor_ = Length();
}

bool EditField::HandleEvent(WidgetEvent* event) {
  if (Blocks(event, !IsVisible() || !IsEnabled())) return true;
  switch (event->type) {
    case WE_LDOWN:
      // A press drops the old selection and captures the pointer. The anchor is set on the first
      // move with the button held, at the cursor position found at that moment.
      anchor_ = -1;
      SetModal(this);
      selecting_ = true;
      break;
    case WE_POINTER:
      if (event->buttons & MB_LEFT) {
        PlaceCursorAt(event->x);
        if (selecting_ && !text_.empty() && anchor_ == -1) anchor_ = cursor_;
        UpdateCursor();
      }
      break;
    case WE_LUP:
      ClearModal();
      selecting_ = false;
      // A drag that ended where it started leaves no selection.
      if (!HasSelection()) anchor_ = -1;
      break;
    case WE_KEY: {
      // The field keeps the keys it acts on; the others (Tab, Up, Down) may move the focus on.
      const uint32_t vk = event->code;
      // Owned keys are reported handled even when nothing changed, so they never move the focus
      // on.
      const bool own = vk == plat::VK_LEFT || vk == plat::VK_RIGHT || vk == plat::VK_HOME ||
                       vk == plat::VK_END || vk == plat::VK_DELETE ||
                       (Held(plat::VK_CONTROL) && (vk == 'C' || vk == 'X' || vk == 'V'));
      if (HandleKey(event)) return true;
      return Control::HandleEvent(event) || own;
    }
    case WE_CHAR: HandleChar(event); break;
    default: break;
  }
  return Control::HandleEvent(event);
}

// The cursor keys; true when the key only ended a selection (nothing else happens then).
bool EditField::MoveKey(uint32_t vk) {
  bool forward = vk == plat::VK_END || vk == plat::VK_RIGHT;
  // At the end, a forward move does nothing, and at the start, a backward move does nothing;
  // neither clears the selection.
  if (forward ? cursor_ >= Length() : cursor_ <= 0) return false;
  if (Held(plat::VK_SHIFT)) {
    // Shift extends the selection: the anchor is set at the old cursor unless a selection already
    // exists.
    if (!HasSelection() && !text_.empty()) anchor_ = cursor_;
  } else if (HasSelection()) {
    // Without Shift, a move key only collapses an existing selection, and the cursor stays where
    // it is.
    anchor_ = -1;
    return true;
  }
  switch (vk) {
    case plat::VK_END: cursor_ = Length(); break;
    case plat::VK_HOME:
      cursor_ = 0;
      // Home also scrolls straight back to the start.
      firstVisible_ = 0;
      break;
    case plat::VK_LEFT: --cursor_; break;
    default: ++cursor_; break;
  }
  UpdateCursor();
  return false;
}

bool EditField::HandleKey(WidgetEvent* event) {
  const uint32_t vk = event->code;
  const bool control = Held(plat::VK_CONTROL);
  switch (vk) {
    case plat::VK_END:
    case plat::VK_HOME:
    case plat::VK_LEFT:
    case plat::VK_RIGHT: return MoveKey(vk);
    case plat::VK_DELETE:
      if (HasSelection()) {
        ReplaceSelection("");
        anchor_ = -1;
        NotifyAll(EN_CHANGED, 0, 0, 0, 0);
      } else if (cursor_ < Length()) {
        text_.erase(cursor_, 1);
        NotifyAll(EN_CHANGED, 0, 0, 0, 0);
      }
      return false;
    case 'C':
      if (control) CopySelection();
      return false;
    case 'X':
      if (control) {
        CopySelection();
        ReplaceSelection("");
      }
      return false;
    case 'V':
      if (control) Paste();
      return false;
    default: return false;
  }
}

void EditField::CopySelection() {
  std::string selected = GetSelectedText();
  if (!selected.empty()) plat::SetClipboardText(selected);
}

// Pasted text is inserted whole and then cut to the length limit, so a long paste fills the field
// up to that limit.
void EditField::Paste() {
  std::string pasted;
  if (!plat::HasClipboardText() || !plat::GetClipboardText(pasted)) return;
  const int32_t n = static_cast<int32_t>(pasted.size());
  if (HasSelection()) {
    int32_t lo = std::clamp(std::min(anchor_, cursor_), 0, Length());
    int32_t hi = std::clamp(std::max(anchor_, cursor_), 0, Length());
    text_ = text_.substr(0, lo) + pasted + text_.substr(hi);
    CutToMaxLength();
    anchor_ = -1;
    cursor_ = lo + n;
  } else {
    text_.insert(static_cast<size_t>(cursor_), pasted);
    CutToMaxLength();
    cursor_ += n;
  }
  cursor_ = std::min(cursor_, Length());
  UpdateCursor();
}

bool EditField::HandleChar(WidgetEvent* event) {
  const uint32_t c = event->code;
  // Code 8 is backspace and 13 is return; both are consumed even when nothing changes.
  if (c == 8) {
    if (HasSelection()) {
      ReplaceSelection("");
      anchor_ = -1;
      NotifyAll(EN_CHANGED, 0, 0, 0, 0);
    } else if (cursor_ > 0) {
      text_.erase(cursor_ - 1, 1);
      --cursor_;
      UpdateCursor();
      NotifyAll(EN_CHANGED, 0, 0, 0, 0);
    }
    return true;
  }
  if (c == 13) {
    if (style_ & ES_ENTER) NotifyAll(EN_ENTER, 0, 0, 0, 0);
    return true;
  }
  // Texts are 8-bit: codes past 255 are not characters of ours.
  if (c < 32 || c > 255) return false;
  if ((style_ & ES_DIGITS) && (c < '0' || c > '9')) return false;
  // At the length limit, typing is refused unless it replaces a selection, which frees room.
  if (maxLength_ >= 0 && Length() >= maxLength_ && !HasSelection()) return false;
  int ch = static_cast<int>(c);
  if (style_ & ES_LOWER) ch = std::tolower(ch);
  // Upper case is applied last, so when both styles are set, characters become upper case.
  if (style_ & ES_UPPER) ch = std::toupper(ch);
  std::string typed(1, static_cast<char>(ch));
  if (HasSelection()) {
    ReplaceSelection(typed);
  } else {
    InsertAtCursor(typed);
  }
  NotifyAll(EN_CHANGED, 0, 0, 0, 0);
  return true;
}

void EditField::InsertAtCursor(const std::string& text) {
  text_.insert(static_cast<size_t>(cursor_), text);
  cursor_ += static_cast<int32_t>(text.size());
  UpdateCursor();
}

void EditField::PaintContent(CQELGfxPage* page) {
  if (!page) return;
  const int32_t cw = client_.width;
  const int32_t ch = client_.height;
  // The colours are converted to the page's pixel format on every paint.
  page->FillRect(0, 0, cw - 1, ch - 1, page->RGBToPixel(kBoxColour));
  if (std::optional<GuiRect> r = GetSelectionRect()) {
    page->FillRect(r->x, r->y, r->x + r->width, r->y + r->height,
                   page->RGBToPixel(kSelectionColour));
  }
  // The focus ring over the selection and under the text: the blinking cursor alone is not seen
  // half of the time.
  DrawFocusRing(page, {0, 0, cw, ch});
  const int32_t fh = FontHeight(font_);
  if (font_) {
    int32_t x = 0;
    const int32_t y = (ch - fh) / 2;
    // Glyphs advance by their width plus one pixel, and characters without a glyph are skipped.
    for (int32_t i = firstVisible_; i < Length(); ++i) {
      CQELImage* glyph = font_->GetGlyph(static_cast<uint8_t>(text_[i]));
      if (!glyph) continue;
      glyph->PutImage(page, x, y, PUT_TRANSPARENT, nullptr);
      x += glyph->GetWidth() + 1;
    }
  }
  // Only the focused field draws the cursor and advances the shared blink cycle.
  if (!HasFocus()) return;
  const uint32_t now = plat::GetTickCount();
  if (!g_blinkStarted) {
    g_blinkStarted = true;
    g_blinkStart = now;
  }
  // Unsigned subtraction keeps elapsed correct when the tick counter wraps around.
  const uint32_t elapsed = now - g_blinkStart;
  // The cursor is drawn during the second half of each cycle, at cursorX_ and centred on the font
  // height.
  if (elapsed >= kBlinkCycleMs / 2) {
    page->FillRect(cursorX_, (ch - fh) / 2, cursorX_ + 1, (ch + fh) / 2,
                   page->RGBToPixel(kCursorColour));
  }
  // Once a full cycle has passed, the cycle restarts from the current tick.
  if (elapsed >= kBlinkCycleMs) g_blinkStart = now;
}
