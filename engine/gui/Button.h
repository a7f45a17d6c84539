// Button: a control drawn from three images (normal, hover, down) with a centred caption, which
// reports presses, releases and clicks. Relies on Component and CQELImage.
#pragma once
#include "engine/gui/Component.h"
#include "engine/gui/GuiAssets.h"

class CQELImage;

// Button notifications.
enum : uint32_t {
  BN_CLICKED = 0x3000,   // released while pressed and hovered
  BN_PRESSED = 0x3001,   // pressed (or re-entered while armed)
  BN_RELEASED = 0x3002,  // released or left without a click
};

// Button state bits.
enum : uint32_t {
  BS_PRESSED = 1,  // drawn down
  BS_ENTERED = 2,  // the pointer entered without the left button held
  BS_ARMED = 4,    // the press began on this button
};

class Button : public Component {
 public:
  // A new button is 100 x 30 whatever size is given, with the default images and font.
  Button(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text, int32_t id);
  Button(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);

  bool HandleEvent(WidgetEvent* event) override;
  // Inside the normal image and not on its transparent colour; without one, the rectangle test.
  bool HitTest(GuiPoint point) override;
  // The down, hover or normal image at (0, 0), then the caption (2 pixels lower while pressed).
  void PaintContent(CQELGfxPage* page) override;
  // State bit 0.
  virtual bool IsPressed();

  // Stores the three images (any may be null); a normal image gives the button its size.
  void SetImages(CQELImage* normal, CQELImage* hover, CQELImage* down);
  uint32_t GetState() const { return state_; }
  GuiImageSet GetImages() const { return {normal_, hover_, down_}; }

 private:
  void TakeDefaults();

  uint32_t state_ = 0;
  CQELImage* normal_ = nullptr;
  CQELImage* hover_ = nullptr;
  CQELImage* down_ = nullptr;
};
