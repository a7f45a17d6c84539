// Window: a draggable box with a raised double border and an optional title bar, which can be
// kept inside the root while dragged. Relies on Component and the page.
#pragma once
#include "engine/gui/Component.h"

// Window flags.
enum : uint32_t {
  WF_TITLE = 1,        // has a title bar
  WF_KEEP_INSIDE = 2,  // moves are limited to the root's area
};

// The colour of active window captions, as a Windows colour value 0x00BBGGRR: (10, 36, 106).
constexpr uint32_t kActiveCaptionColorRef = 0x006A240A;

class Window : public Component {
 public:
  static constexpr int32_t kTitleHeight = 20;

  Window(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& title, int32_t id,
         uint32_t windowFlags);

  // Limits moves of a window that stays inside the root, then handles as a control.
  bool HandleEvent(WidgetEvent* event) override;
  // Border inset, then the title bar below the top border.
  void UpdateLayout() override;
  // Caption colour over the whole window, the border and the centred title.
  void PaintFrame(CQELGfxPage* page) override;
  // Fills the client area.
  void PaintContent(CQELGfxPage* page) override;

  uint32_t GetWindowFlags() const { return windowFlags_; }

 private:
  uint32_t windowFlags_ = 0;
};
