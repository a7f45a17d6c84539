// Component: the base of every concrete control. Adds a frame style with 3-D borders, aligned
// and word-wrapped text in the control's font, and the paint hooks the GUI root calls with the
// page's clip rectangle and origin set to the control. Relies on Widget.h, the page, the surface
// view (CContextDescriptor) and the bitmap font of the graphics layer.
#pragma once
#include <string>
#include <vector>

#include "engine/gui/Widget.h"

class CQELGfxPage;
class GuiRoot;

// Frame styles; the first set bit in this order wins.
enum : int32_t {
  FS_NONE = 0,
  FS_SUNKEN = 1,
  FS_RAISED = 2,
  FS_RAISED_DOUBLE = 4,
};

// Alignment bits of DrawAlignedText: 1 | 2 centre horizontally, 2 alone right; 4 | 8 centre
// vertically, 8 alone bottom; 16 word-wraps (then the other bits are ignored).
enum : uint32_t {
  AL_HCENTER = 3,
  AL_RIGHT = 2,
  AL_VCENTER = 12,
  AL_BOTTOM = 8,
  AL_CENTER = 15,
  AL_WRAP = 16,
};

// Border colours as 0xRRGGBB.
constexpr uint32_t kBorderLight = 0x2994C5;  // (41, 148, 197)
constexpr uint32_t kBorderDark = 0x004A6A;   // (0, 74, 106)
constexpr uint32_t kBorderWhite = 0xFFFFFF;
constexpr uint32_t kBorderBlack = 0x000000;
// The fill of windows, list headers and the like: (0, 106, 148).
constexpr uint32_t kPanelBlue = 0x006A94;
// The ring of the control that shows the keyboard focus: (255, 216, 0).
constexpr uint32_t kFocusRing = 0xFFD800;
// Distance between the lines of wrapped text.
constexpr int32_t kWrapLineHeight = 20;

class Component : public Control {
 public:
  explicit Component(int32_t id, int32_t frameStyle = FS_NONE);
  Component(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
            int32_t frameStyle = FS_NONE);
  Component(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text,
            int32_t id, int32_t frameStyle = FS_NONE);

  // Client rectangle = full size, inset by 2 on every side when there is a border.
  void UpdateLayout() override;

  // Draws a 3-D border of the style around (x, y, w, h), in the page's current coordinates.
  virtual void DrawBorder(CQELGfxPage* page, int32_t style, int32_t x, int32_t y, int32_t w,
                          int32_t h);
  // Draws the text in the control's font, aligned in the rectangle; nothing without page or font.
  virtual void DrawAlignedText(CQELGfxPage* page, const std::string& text, GuiRect rect,
                               uint32_t alignment);
  // Draws the content in client coordinates; the base draws nothing.
  virtual void PaintContent(CQELGfxPage* page);
  // PaintContent with the root's page.
  virtual void DrawContent(GuiRoot* root);
  // Draws the border of the frame style around the whole control.
  virtual void PaintFrame(CQELGfxPage* page);
  // PaintFrame with the root's page.
  virtual void DrawFrame(GuiRoot* root);

  // True when the control has the focus all the way from the root and the root shows it.
  bool ShowsFocus();
  // Draws the focus ring (two pixels wide) just inside the rectangle when ShowsFocus.
  void DrawFocusRing(CQELGfxPage* page, GuiRect rect);

  // Splits the text into lines no wider than `width` in the control's font: a written "\n"
  // (backslash, n) breaks, a line breaks at its last space, and a word wider than the width is
  // split where it stops fitting. Without a font only written breaks split.
  std::vector<std::string> WrapText(const std::string& text, GuiRect rect);

  int32_t GetFrameStyle() const { return frameStyle_; }
  void SetFrameStyle(int32_t style) {
    frameStyle_ = style;
    UpdateLayout();
  }

 protected:
  int32_t frameStyle_ = FS_NONE;
};

// Width of the text in the font (0 without a font); used for single characters and runs.
int32_t TextWidth(CQELFont* font, const std::string& text);
// Height of the font's tallest capital or descender (GetTextHeight without a text); 0 without.
int32_t FontHeight(CQELFont* font);
