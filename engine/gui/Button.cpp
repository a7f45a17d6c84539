// Buttons: press, release and click tracking with the pointer kept (modal) during a press,
// image hit testing that lets transparent pixels through, and drawing.
#include "engine/gui/Button.h"

#include "engine/graphics/Image.h"
#include "engine/gui/GuiAssets.h"

namespace {
constexpr int32_t kButtonWidth = 100;
constexpr int32_t kButtonHeight = 30;
}  // namespace

// The width and height arguments are ignored, so every button starts at kButtonWidth x
// kButtonHeight until SetImages resizes it.
Button::Button(int32_t x, int32_t y, int32_t, int32_t, const std::string& text, int32_t id)
    : Component(x, y, kButtonWidth, kButtonHeight, text, id) {
  TakeDefaults();
  SetFocusable(true);
}

Button::Button(int32_t x, int32_t y, int32_t, int32_t, int32_t id)
    : Component(x, y, kButtonWidth, kButtonHeight, id) {
  TakeDefaults();
  SetFocusable(true);
}

void Button::TakeDefaults() {
  const GuiAssets& assets = GetGuiAssets();
  normal_ = assets.button.normal;
  hover_ = assets.button.hover;
  down_ = assets.button.down;
  font_ = assets.font;
}

void Button::SetImages(CQELImage* normal, CQELImage* hover, CQELImage* down) {
  normal_ = normal;
  hover_ = hover;
  down_ = down;
  // Resize sends a resize event through HandleEvent, so the client rectangle used by hit tests and
  // drawing follows the image size.
  if (normal) Resize(normal->GetWidth(), normal->GetHeight());
}

bool Button::IsPressed() { return (state_ & BS_PRESSED) != 0; }

bool Button::HitTest(GuiPoint p) {
  if (!normal_) return Control::HitTest(p);
  // Points are in the button's own coordinates. Anything outside the image is a miss, and so is a
  // pixel equal to the colour key, so clicks pass through transparent areas.
  if (p.x < 0 || p.y < 0 || p.x >= normal_->GetWidth() || p.y >= normal_->GetHeight()) {
    return false;
  }
  return normal_->GetPixel(p.x, p.y) != normal_->GetColourKey();
}

bool Button::HandleEvent(WidgetEvent* event) {
  if (Blocks(event, !IsVisible() || !IsEnabled())) return true;
  switch (event->type) {
    case WE_ENTER:
      // Entering with the left button held, as in a press that began elsewhere, does not count as
      // a plain entry.
      if (event->buttons & MB_LEFT) {
        state_ &= ~BS_ENTERED;
      } else {
        state_ |= BS_ENTERED;
      }
      // A press that began here (armed) and then left the button is pressed again on re-entry.
      if ((state_ & BS_ARMED) && !(state_ & BS_PRESSED)) {
        NotifyAll(BN_PRESSED, 0, 0, 0, 0);
        state_ |= BS_PRESSED | BS_ENTERED | BS_ARMED;
      }
      break;
    case WE_LEAVE:
      // Leaving releases the button but keeps BS_ARMED, so coming back presses it again.
      if (state_ & BS_PRESSED) {
        NotifyAll(BN_RELEASED, 0, 0, 0, 0);
        state_ &= ~BS_PRESSED;
      }
      break;
    case WE_LDOWN:
      if (HitTest({event->x, event->y})) {
        if (!(state_ & BS_PRESSED)) {
          NotifyAll(BN_PRESSED, 0, 0, 0, 0);
          state_ |= BS_PRESSED | BS_ARMED;
          // SetModal keeps the pointer with this button until the release clears it, even when the
          // pointer moves off.
          SetModal(this);
        }
      } else if (state_ & BS_PRESSED) {
        NotifyAll(BN_RELEASED, 0, 0, 0, 0);
        state_ &= ~(BS_PRESSED | BS_ARMED);
      }
      break;
    case WE_LUP:
      if (state_ & BS_ARMED) ClearModal();
      // A click needs the release to happen while still hovered; releasing elsewhere reports only
      // BN_RELEASED.
      if (state_ & BS_PRESSED) NotifyAll(IsHovered() ? BN_CLICKED : BN_RELEASED, 0, 0, 0, 0);
      state_ &= ~(BS_PRESSED | BS_ARMED);
      break;
    case WE_CHAR:
      // Return and Space click the focused button (on the typed character, so the key's own
      // character cannot reach whatever the click puts in its place).
      if (event->code == '\r' || event->code == ' ') {
        NotifyAll(BN_CLICKED, 0, 0, 0, 0);
        // Returning here keeps the character away from Control::HandleEvent.
        return true;
      }
      break;
    default: break;
  }
  return Control::HandleEvent(event);
}

void Button::PaintContent(CQELGfxPage* page) {
  const bool focusShown = ShowsFocus();
  // The down image wins while pressed, and hover and visible focus share the hover image.
  CQELImage* image = (state_ & BS_PRESSED) ? down_ : (IsHovered() || focusShown) ? hover_ : normal_;
  if (image) image->PutImage(page, 0, 0, PUT_AUTO, nullptr);
  DrawFocusRing(page, client_);
  if (!font_) return;
  GuiRect r = client_;
  if (state_ & BS_PRESSED) r.y += 2;
  DrawAlignedText(page, text_, r, AL_CENTER);
}
