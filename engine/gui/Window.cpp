// Windows: title bar layout, caption drawing and moves limited to the root.
#include "engine/gui/Window.h"

#include "engine/graphics/GfxPage.h"

Window::Window(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& title,
               int32_t id, uint32_t windowFlags)
    : Component(x, y, width, height, title, id, FS_RAISED_DOUBLE), windowFlags_(windowFlags) {
  // Every window starts draggable; SetDraggable(false) can clear the flag later.
  SetDraggable(true);
  // Applies the title-bar inset at once, so client_ is correct before the window gets any
  // children.
  UpdateLayout();
}

void Window::UpdateLayout() {
  Component::UpdateLayout();
  if (windowFlags_ & WF_TITLE) {
    // With a title bar, the client area starts kTitleHeight (20) lower and is 20 shorter.
    client_.y += kTitleHeight;
    client_.height -= kTitleHeight;
  }
}

bool Window::HandleEvent(WidgetEvent* event) {
  // The event stops here only when the window is both hidden and disabled; WE_CLOSE is never
  // stopped.
  if (!IsVisible() && !IsEnabled() && event->type != WE_CLOSE) return false;
  Widget* root = GetRoot();
  // Example: a root 640 wide, a window 200 wide and a requested x of 500 give x = 440. A window
  // wider than the root ends at a negative x, because the right-edge test runs last.
  if (event->type == WE_MOVE && (windowFlags_ & WF_KEEP_INSIDE) && root != this) {
    GuiRect area = root->GetRect();
    if (event->x < 0) event->x = 0;
    if (event->y < 0) event->y = 0;
    if (event->x + width_ >= area.width) event->x = area.width - width_;
    if (event->y + height_ >= area.height) event->y = area.height - height_;
  }
  return Control::HandleEvent(event);
}

void Window::PaintFrame(CQELGfxPage* page) {
  if (!page) return;
  page->FillRect(0, 0, width_ - 1, height_ - 1, page->ColorRefToPixel(kActiveCaptionColorRef));
  DrawBorder(page, frameStyle_, 0, 0, width_, height_);
  // The title box sits inside the border and fills the bar's height less 4. For a window 200 wide
  // it is {2, 4, 196, 16}.
  DrawAlignedText(page, text_, {2, 4, width_ - 4, kTitleHeight - 4}, AL_CENTER);
}

void Window::PaintContent(CQELGfxPage* page) {
  if (!page) return;
  page->FillRect(0, 0, width_ - 1, height_ - 1, page->RGBToPixel(kPanelBlue));
}
