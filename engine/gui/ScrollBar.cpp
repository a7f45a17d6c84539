// Scroll track and scroll bar: thumb placement and dragging, paging, stepping by arrows, wheel
// and keys, and drawing the thumb from its three pieces.
#include "engine/gui/ScrollBar.h"

#include <algorithm>

#include "engine/graphics/Image.h"
#include "engine/gui/GuiAssets.h"
#include "platform/keycodes.h"

// A new track's thumb fills its height and its range equals the height. The page step is a tenth
// of the height, at least 1: a height of 95 pages by 9 pixels.
ScrollTrack::ScrollTrack(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t trackFlags)
    : Component(x, y, width, height, 0),
      trackFlags_(trackFlags),
      thumbSize_(height),
      range_(height),
      pageStep_(std::max(1, height / 10)) {}

GuiRect ScrollTrack::GetThumbRect() {
  // Range 0 means nothing to scroll, so the thumb covers the whole track.
  if (range_ == 0) return {0, 0, width_, height_};
  if (Horizontal()) return {thumbPos_, 0, thumbSize_, height_};
  return {0, thumbPos_, width_, thumbSize_};
}

void ScrollTrack::SetValue(int32_t value) {
  int32_t old = value_;
  // A negative range is treated as 0 for the clamp, so the value then stays 0.
  value_ = std::clamp(value, 0, std::max(0, range_));
  // The thumb moves over Length - thumbSize pixels in proportion to the value, in 64 bits so the
  // product cannot overflow. Length 200, thumb 20, range 50, value 25 gives 180 * 25 / 50 = 90.
  thumbPos_ =
      range_ > 0 ? static_cast<int32_t>(int64_t{Length() - thumbSize_} * value_ / range_) : 0;
  if (value_ != old) NotifyAll(TN_CHANGED, 0, 0, 0, 0);
}

void ScrollTrack::SetThumbPos(int32_t pos) {
  int32_t old = value_;
  // Inverse of SetValue: a thumb at 90 on a span of 180 with range 50 gives value 25. Integer
  // division rounds down, so dragging may land between values.
  int32_t span = Length() - thumbSize_;
  if (span <= 0) {
    thumbPos_ = 0;
    value_ = 0;
  } else {
    thumbPos_ = std::clamp(pos, 0, span);
    value_ = static_cast<int32_t>(int64_t{range_} * thumbPos_ / span);
  }
  if (value_ != old) NotifyAll(TN_CHANGED, 0, 0, 0, 0);
}

void ScrollTrack::Step(int32_t delta) { SetValue(value_ + delta); }

int32_t ScrollTrack::GetValue() { return value_; }

// The value and thumb position are not recomputed here, so they can exceed a smaller range until
// the next SetValue or SetThumbPos.
void ScrollTrack::SetRange(int32_t range, int32_t thumbSize) {
  range_ = range;
  thumbSize_ = (thumbSize == 0 && range != 0) ? 20 : thumbSize;
}

bool ScrollTrack::HandleEvent(WidgetEvent* event) {
  if (Blocks(event, !IsVisible() || !IsEnabled())) return true;
  bool dragging = (trackFlags_ & TF_DRAGGING) != 0;
  switch (event->type) {
    case WE_POINTER:
      // While dragging, the thumb follows the pointer minus the grab offset, so it does not jump
      // to put its edge under the pointer.
      if ((event->buttons & MB_LEFT) && dragging) SetThumbPos(Along(*event) - dragOffset_);
      break;
    case WE_WHEEL:
      if (IsHovered()) Step(event->value * 3);
      break;
    case WE_LDOWN: {
      // A second press while a drag is already running is ignored.
      if (!IsHovered() || dragging) break;
      GuiRect t = GetThumbRect();
      bool onThumb = event->x >= t.x && event->x <= t.x + t.width && event->y >= t.y &&
                     event->y <= t.y + t.height;
      if (onThumb) {
        // Becoming modal makes the root feed pointer events here even after the pointer leaves the
        // track, so the drag continues outside it.
        SetModal(this);
        trackFlags_ |= TF_DRAGGING;
        dragOffset_ = range_ == 0 ? 0 : Along(*event) - thumbPos_;
      } else if (Along(*event) < thumbPos_) {
        SetThumbPos(thumbPos_ - pageStep_);
      } else {
        SetThumbPos(thumbPos_ + pageStep_);
      }
      break;
    }
    case WE_LUP:
      if (dragging) {
        // Only the track's own listeners hear the end of a drag; the flag and modality are cleared
        // afterwards.
        Notify(TN_DRAG_ENDED, 0, 0, 0, 0);
        trackFlags_ &= ~TF_DRAGGING;
        ClearModal();
      }
      break;
    default: break;
  }
  return Control::HandleEvent(event);
}

void ScrollTrack::PaintContent(CQELGfxPage* page) {
  const GuiAssets& assets = GetGuiAssets();
  const GuiImageSet& set = (trackFlags_ & TF_DRAGGING) ? assets.trackDragged : assets.track;
  GuiRect t = GetThumbRect();
  // The normal image serves as the top piece, hover as the repeated middle and down as the bottom.
  int32_t topH = set.normal ? set.normal->GetHeight() : 0;
  int32_t bottomH = set.down ? set.down->GetHeight() : 0;
  if (set.normal) set.normal->PutImage(page, t.x, t.y, PUT_AUTO, nullptr);
  if (set.hover && set.hover->GetHeight() > 0) {
    int32_t midH = set.hover->GetHeight();
    int32_t rest = t.height - topH - bottomH;
    // The middle count rounds up: 50 pixels between the ends with a 16-pixel piece gives 4 pieces.
    // The last one overruns, but the bottom piece drawn afterwards covers it.
    int32_t n = rest > 0 ? (rest + midH - 1) / midH : 0;
    for (int32_t k = 0; k < n; ++k) {
      set.hover->PutImage(page, t.x, t.y + topH + k * midH, PUT_AUTO, nullptr);
    }
  }
  if (set.down) set.down->PutImage(page, t.x, t.y + t.height - bottomH, PUT_AUTO, nullptr);
}

ScrollBar::ScrollBar(int32_t x, int32_t y, int32_t width, int32_t height, int32_t orientation,
                     int32_t id)
    : Component(x, y, width, height, id), orientation_(orientation) {
  const GuiAssets& assets = GetGuiAssets();
  // Arrow buttons are square, at most 20 pixels and no larger than either side. A vertical bar 16
  // wide and 200 high gets 16x16 arrows at y 0 and 184 and a track from y 16, 168 high.
  const int32_t e = std::min({20, width, height});
  const GuiImageSet& a = Horizontal() ? assets.arrowLeft : assets.arrowUp;
  const GuiImageSet& b = Horizontal() ? assets.arrowRight : assets.arrowDown;
  first_ = new Button(0, 0, e, e, 0);
  if (Horizontal()) {
    second_ = new Button(width - e, 0, e, e, 0);
    track_ = new ScrollTrack(e, 0, width - 2 * e, height, TF_HORIZONTAL);
  } else {
    second_ = new Button(0, height - e, e, e, 0);
    track_ = new ScrollTrack(0, e, width, height - 2 * e, 0);
  }
  first_->SetImages(a.normal, a.hover, a.down);
  second_->SetImages(b.normal, b.hover, b.down);
  // The arrows are parts of the bar: the keyboard does not stop on them.
  first_->SetFocusable(false);
  second_->SetFocusable(false);
  first_->SetText("");
  second_->SetText("");
  // Buttons without pictures get the size the layout would give them.
  LayoutParts(width, height, false);
  for (Control* part : {static_cast<Control*>(first_), static_cast<Control*>(second_),
                        static_cast<Control*>(track_)}) {
    AddChild(part);
    // The bar listens to every part, so OnMessage hears arrow clicks and track changes.
    part->AddListener(this);
  }
  // Takes the default range of 0..100.
  track_->SetRange(maximum_ - minimum_, 0);
}

void ScrollBar::LayoutParts(int32_t w, int32_t h, bool resizeButtons) {
  const int32_t e = std::min({20, w, h});
  const int32_t bw = Horizontal() ? e : w;
  const int32_t bh = Horizontal() ? h : e;
  for (Button* b : {first_, second_}) {
    if (resizeButtons || !b->GetImages().normal) b->Resize(bw, bh);
  }
  if (Horizontal()) {
    second_->MoveTo(w - e, 0);
    track_->MoveTo(e, 0);
    track_->Resize(w - 2 * e, h);
  } else {
    second_->MoveTo(0, h - e);
    track_->MoveTo(0, e);
    track_->Resize(w, h - 2 * e);
  }
}

void ScrollBar::Resize(int32_t width, int32_t height) {
  Control::Resize(width, height);
  LayoutParts(width, height, true);
}

void ScrollBar::SetRange(int32_t minimum, int32_t maximum, int32_t page) {
  minimum_ = minimum;
  maximum_ = maximum;
  // The page is subtracted so the last value still shows a full page: SetRange(0, 50, 10) gives
  // the track range 40.
  track_->SetRange(maximum - minimum - page, 0);
}

void ScrollBar::SetValue(int32_t value) {
  // After this clamp the track clamps again to its own range: with 0..50 and page 10, SetValue(45)
  // stores 40.
  track_->SetValue(std::clamp(value, minimum_, std::max(minimum_, maximum_)) - minimum_);
}

int32_t ScrollBar::GetValue() const { return track_->GetValue(); }

void ScrollBar::OnMessage(const WidgetMessage& message) {
  if (message.code == BN_CLICKED && message.sender == first_) {
    track_->Step(-1);
  } else if (message.code == BN_CLICKED && message.sender == second_) {
    track_->Step(1);
  } else if (message.code == TN_CHANGED && message.sender == track_) {
    // The reported value is the track's, counted from minimum, not minimum plus it; GetValue
    // returns the same.
    NotifyAll(SBN_CHANGED, track_->GetValue(), 0, 0, 0);
  }
}

bool ScrollBar::HandleEvent(WidgetEvent* event) {
  if (Blocks(event, !IsVisible() && !IsEnabled())) return true;
  if (event->type == WE_WHEEL) {
    // The wheel scrolls 3 values per notch here without the hover check the track itself applies.
    track_->Step(event->value * 3);
    return true;
  }
  if (event->type == WE_KEY) {
    switch (event->code) {
      case plat::VK_PRIOR: track_->Step(-10); return true;
      case plat::VK_NEXT: track_->Step(10); return true;
      case plat::VK_UP: track_->Step(-1); return true;
      case plat::VK_DOWN: track_->Step(1); return true;
      // End asks for maximum; the track's clamp turns that into the last reachable value, maximum
      // - minimum - page.
      case plat::VK_END: SetValue(maximum_); return true;
      case plat::VK_HOME: SetValue(minimum_); return true;
      default: break;
    }
  }
  return Control::HandleEvent(event);
}
