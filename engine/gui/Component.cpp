// The component base: layout with a border inset, 3-D borders, aligned and wrapped text, and the
// paint hooks called by the GUI root.
#include "engine/gui/Component.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "engine/gui/GuiRoot.h"
#include "engine/gui/PageCanvas.h"

// Returns zero for a missing font or empty text, so callers can add widths without checks.
int32_t TextWidth(CQELFont* font, const std::string& text) {
  if (!font || text.empty()) return 0;
  return font->GetTextWidth(text.c_str());
}

int32_t FontHeight(CQELFont* font) { return font ? font->GetTextHeight(nullptr) : 0; }

// Each constructor calls UpdateLayout again because inside Control's constructor the virtual call
// reaches only Control::UpdateLayout, which would skip the border inset.
Component::Component(int32_t id, int32_t frameStyle) : Control(id), frameStyle_(frameStyle) {
  UpdateLayout();
}

Component::Component(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
                     int32_t frameStyle)
    : Control(x, y, width, height, id), frameStyle_(frameStyle) {
  UpdateLayout();
}

Component::Component(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text,
                     int32_t id, int32_t frameStyle)
    : Control(x, y, width, height, text, id), frameStyle_(frameStyle) {
  UpdateLayout();
}

void Component::UpdateLayout() {
  client_ = {0, 0, width_, height_};
  if (!(frameStyle_ & (FS_SUNKEN | FS_RAISED | FS_RAISED_DOUBLE))) return;
  // Negative sizes are flipped first so the inset works on a positive rectangle; for example, x 0
  // and width -10 become x -10 and width 10.
  if (client_.width < 0) {
    client_.x += client_.width;
    client_.width = -client_.width;
  }
  if (client_.height < 0) {
    client_.y += client_.height;
    client_.height = -client_.height;
  }
  // For a 100 x 30 bordered control this gives {2, 2, 96, 26}, leaving two pixels for the border
  // on each side.
  client_ = {client_.x + 2, client_.y + 2, client_.width - 4, client_.height - 4};
}

void Component::DrawBorder(CQELGfxPage* page, int32_t style, int32_t x, int32_t y, int32_t w,
                           int32_t h) {
  if (!page || !(style & (FS_SUNKEN | FS_RAISED | FS_RAISED_DOUBLE))) return;
  PageCanvas canvas(page);
  // r and b are the last column and row inside the rectangle, so every line stays within w x h.
  const int32_t r = x + w - 1;
  const int32_t b = y + h - 1;
  // Styles are tested double first, then raised, otherwise sunken, whatever other bits are also
  // set.
  if (style & FS_RAISED_DOUBLE) {
    canvas.Line(x, y, r - 1, y, kBorderLight);
    canvas.Line(x, y, x, b - 1, kBorderLight);
    canvas.Line(x + 1, y + 1, r - 2, y + 1, kBorderWhite);
    canvas.Line(x + 1, y + 1, x + 1, b - 2, kBorderWhite);
    canvas.Line(r, y + 1, r, b, kBorderBlack);
    canvas.Line(x + 1, b, r, b, kBorderBlack);
    canvas.Line(r - 1, y + 2, r - 1, b - 1, kBorderDark);
    canvas.Line(x + 2, b - 1, r - 1, b - 1, kBorderDark);
  } else if (style & FS_RAISED) {
    canvas.Line(x, y, r - 1, y, kBorderLight);
    canvas.Line(x, y, x, b - 1, kBorderLight);
    canvas.Line(r, y + 1, r, b, kBorderDark);
    canvas.Line(x + 1, b, r, b, kBorderDark);
  } else {
    canvas.Line(x, y, r - 1, y, kBorderBlack);
    canvas.Line(x, y, x, b - 1, kBorderBlack);
    canvas.Line(x + 1, y + 1, r - 2, y + 1, kBorderDark);
    canvas.Line(x + 1, y + 1, x + 1, b - 2, kBorderDark);
    canvas.Line(r, y + 1, r, b, kBorderLight);
    canvas.Line(x + 1, b, r, b, kBorderLight);
  }
}

void Component::DrawAlignedText(CQELGfxPage* page, const std::string& text, GuiRect rect,
                                uint32_t alignment) {
  if (!page || !font_) return;
  if (alignment & AL_WRAP) {
    int32_t y = rect.y;
    for (const std::string& line : WrapText(text, rect)) {
      font_->DrawText(page, rect.x, y, line.c_str(), PUT_AUTO, nullptr);
      // Wrapped lines step down by the fixed kWrapLineHeight, not by the font height.
      y += kWrapLineHeight;
    }
    return;
  }
  const int32_t tw = TextWidth(font_, text);
  const int32_t th = FontHeight(font_);
  int32_t dx = 0;
  // Only both bits together centre the text. For a rect width of 100 and a text width of 40, dx is
  // 30; bit 2 alone gives 60, and bit 1 alone leaves the text at the left.
  if ((alignment & 3) == 3) {
    dx = (rect.width - tw) / 2;
  } else if (alignment & 2) {
    dx = rect.width - tw;
  }
  int32_t dy = 0;
  // Height works the same way with bits 4 and 8, using the font height rather than the height of
  // this particular text.
  if ((alignment & 12) == 12) {
    dy = (rect.height - th) / 2;
  } else if (alignment & 8) {
    dy = rect.height - th;
  }
  font_->DrawText(page, rect.x + dx, rect.y + dy, text.c_str(), PUT_AUTO, nullptr);
}

void Component::PaintContent(CQELGfxPage*) {}

void Component::DrawContent(GuiRoot* root) {
  if (root) PaintContent(root->GetPage());
}

void Component::PaintFrame(CQELGfxPage* page) {
  DrawBorder(page, frameStyle_, 0, 0, width_, height_);
}

bool Component::ShowsFocus() { return IsOnFocusPath() && IsFocusShown(); }

void Component::DrawFocusRing(CQELGfxPage* page, GuiRect r) {
  // A rectangle under 4 x 4 has no room for a two-pixel ring on each side.
  if (!page || !ShowsFocus() || r.width < 4 || r.height < 4) return;
  PageCanvas canvas(page);
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t x1 = r.x + i, y1 = r.y + i;
    const int32_t x2 = r.x + r.width - 1 - i, y2 = r.y + r.height - 1 - i;
    canvas.Line(x1, y1, x2, y1, kFocusRing);
    canvas.Line(x1, y2, x2, y2, kFocusRing);
    canvas.Line(x1, y1, x1, y2, kFocusRing);
    canvas.Line(x2, y1, x2, y2, kFocusRing);
  }
}

void Component::DrawFrame(GuiRoot* root) {
  if (root) PaintFrame(root->GetPage());
}

std::vector<std::string> Component::WrapText(const std::string& text, GuiRect rect) {
  std::vector<std::string> lines;
  std::string r = text;
  size_t i = 0;
  // The loop grows a prefix of r one character at a time and emits a line on a written break or
  // when the prefix stops fitting; empty text gives no lines.
  while (!r.empty()) {
    if (i >= r.size()) {
      lines.push_back(r);
      break;
    }
    // A written break is the two characters backslash and n, and both are dropped.
    if (r[i] == '\\' && i + 1 < r.size() && r[i + 1] == 'n') {
      lines.push_back(r.substr(0, i));
      r.erase(0, i + 2);
      i = 0;
      continue;
    }
    // At least one character is taken per line, so a width too small for any character still
    // makes progress instead of emitting empty lines forever.
    if (font_ && i > 0 && TextWidth(font_, r.substr(0, i)) >= rect.width) {
      size_t cut = i;
      size_t resume = i;
      // A real newline at the overflow point is dropped rather than carried to the next line.
      if (r[i] == '\n') {
        resume = i + 1;
      } else {
        // Searches back for the last space after the first character. For example, "ab cdef"
        // overflowing at i 5 cuts "ab" and resumes at "cdef"; with no space, the prefix before i
        // becomes the line.
        for (size_t j = i - 1; j >= 1; --j) {
          if (r[j] == ' ') {
            cut = j;
            resume = j + 1;
            break;
          }
        }
      }
      lines.push_back(r.substr(0, cut));
      r.erase(0, resume);
      i = 0;
      continue;
    }
    ++i;
  }
  return lines;
}
