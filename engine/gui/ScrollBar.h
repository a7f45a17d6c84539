// ScrollTrack (a thumb on a track, holding a value from 0 to its range) and ScrollBar (two arrow
// buttons around a track, stepping it by clicks, wheel and keys and reporting its value).
// Relies on Component, Button and CQELImage for the track pieces.
#pragma once
#include "engine/gui/Button.h"

// Track and scroll-bar notifications.
enum : uint32_t {
  TN_DRAG_ENDED = 0x4001,  // track: thumb drag ended (track's own listeners)
  TN_CHANGED = 0x4002,     // track: value changed
  SBN_CHANGED = 0x6000,    // scroll bar: value changed, p1 = the track's value
};

// Track flag bits.
enum : uint32_t {
  TF_DRAGGING = 1u,
  TF_HORIZONTAL = 1u << 31,
};

class ScrollTrack : public Component {
 public:
  ScrollTrack(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t trackFlags);

  bool HandleEvent(WidgetEvent* event) override;
  // Top, middle and bottom pieces stacked over the thumb (the dragged set while dragging).
  void PaintContent(CQELGfxPage* page) override;

  // The thumb's rectangle; the whole track when the range is 0.
  virtual GuiRect GetThumbRect();
  // Limits v to 0..range, places the thumb proportionally; 0x4002 when the value changed.
  virtual void SetValue(int32_t value);
  // Limits p to the track, derives the value; 0x4002 when it changed. A track no longer than
  // its thumb keeps the thumb and the value at 0.
  virtual void SetThumbPos(int32_t pos);
  // SetValue(value + delta).
  virtual void Step(int32_t delta);
  virtual int32_t GetValue();
  // Stores the range; thumb size 0 means 20 for a non-empty range. Value and thumb stay.
  virtual void SetRange(int32_t range, int32_t thumbSize);

  int32_t GetRange() const { return range_; }
  int32_t GetThumbSize() const { return thumbSize_; }
  int32_t GetThumbPos() const { return thumbPos_; }
  int32_t GetPageStep() const { return pageStep_; }
  bool IsDraggingThumb() const { return (trackFlags_ & TF_DRAGGING) != 0; }

 private:
  bool Horizontal() const { return (trackFlags_ & TF_HORIZONTAL) != 0; }
  int32_t Length() const { return Horizontal() ? width_ : height_; }
  int32_t Along(const WidgetEvent& event) const { return Horizontal() ? event.x : event.y; }

  uint32_t trackFlags_ = 0;
  int32_t thumbSize_ = 0;
  int32_t range_ = 0;
  int32_t thumbPos_ = 0;
  int32_t value_ = 0;
  int32_t dragOffset_ = 0;
  int32_t pageStep_ = 1;
};

class ScrollBar : public Component {
 public:
  // orientation < 0: horizontal, else vertical. Range 0..100.
  ScrollBar(int32_t x, int32_t y, int32_t width, int32_t height, int32_t orientation, int32_t id);

  bool HandleEvent(WidgetEvent* event) override;
  // Arrow clicks step the track; track changes are reported as 0x6000.
  void OnMessage(const WidgetMessage& message) override;
  // Resizes itself and lays out the buttons and the track.
  void Resize(int32_t width, int32_t height) override;

  // Stores the limits; the track's range becomes maximum - minimum - page.
  virtual void SetRange(int32_t minimum, int32_t maximum, int32_t page);
  // Limits v to minimum..maximum and hands v - minimum to the track.
  virtual void SetValue(int32_t value);

  // The track's value.
  int32_t GetValue() const;
  int32_t GetMinimum() const { return minimum_; }
  int32_t GetMaximum() const { return maximum_; }
  Button* GetFirstButton() const { return first_; }
  Button* GetSecondButton() const { return second_; }
  ScrollTrack* GetTrack() const { return track_; }

 private:
  bool Horizontal() const { return orientation_ < 0; }
  void LayoutParts(int32_t width, int32_t height, bool resizeButtons);

  int32_t orientation_ = 0;
  Button* first_ = nullptr;
  Button* second_ = nullptr;
  ScrollTrack* track_ = nullptr;
  int32_t minimum_ = 0;
  int32_t maximum_ = 100;
};
