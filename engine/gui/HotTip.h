// HotTip: a tooltip that shows itself centred above the control it explains, 500 ms after the
// pointer entered that control, and hides when the pointer leaves. It listens to its target's
// notifications and closes itself when the target closes. Relies on Component, the page and the
// surface view for its tinted background.
#pragma once
#include "engine/gui/Component.h"

class HotTip : public Component {
 public:
  static constexpr int32_t kDelayMs = 500;

  // Starts hidden, without a target.
  HotTip(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text, int32_t id);
  ~HotTip() override;

  // Never takes the pointer.
  bool HitTest(GuiPoint point) override;
  // Stores the font; with one, sizes itself to the text plus 4 and repositions.
  void SetFont(CQELFont* font) override;
  // Hears the target's enter, leave, move and closing notifications; closes when the target does.
  void OnMessage(const WidgetMessage& message) override;
  // Counts the delay while armed and hidden, shows itself when it has passed; disarms while the
  // target is hidden or disabled.
  void Tick(float seconds) override;
  // Tinted background, black outline, centred text.
  void PaintContent(CQELGfxPage* page) override;
  // Forgets its target when it is being closed itself.
  bool HandleEvent(WidgetEvent* event) override;
  // Centres itself above the target and keeps inside the root (10 from the edges, 30 at the
  // bottom).
  virtual void Reposition();

  // Explains `target` (null: none): listens to it from now on. Cannot fail.
  void SetTarget(Control* target);
  Control* GetTarget() const { return target_; }
  bool IsArmed() const { return armed_; }

 private:
  void Disarm();

  Control* target_ = nullptr;
  int32_t elapsed_ = 0;
  int32_t delay_ = kDelayMs;
  bool armed_ = false;
};
