// Tooltips: delay, placement above the target inside the root, and drawing.
#include "engine/gui/HotTip.h"

#include "engine/graphics/GfxPage.h"
#include "engine/gui/PageCanvas.h"

namespace {
constexpr uint32_t kTipColour = 0xFFFFA0;  // (255, 255, 160)
constexpr int32_t kTipWeight = 20;         // of 32
}  // namespace

HotTip::HotTip(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text,
               int32_t id)
    : Component(x, y, width, height, text, id) {
  Hide();
}

HotTip::~HotTip() { SetTarget(nullptr); }

void HotTip::SetTarget(Control* target) {
  if (target_) target_->RemoveListener(this);
  target_ = target;
  if (target_) target_->AddListener(this);
}

bool HotTip::HitTest(GuiPoint) { return false; }

void HotTip::SetFont(CQELFont* font) {
  font_ = font;
  if (!font) return;
  Resize(TextWidth(font, text_) + 4, FontHeight(font) + 4);
  Reposition();
}

void HotTip::Disarm() {
  Hide();
  armed_ = false;
}

void HotTip::OnMessage(const WidgetMessage& message) {
  if (!target_ || message.sender != target_) return;
  switch (message.code) {
    case WN_ENTER:
      armed_ = true;
      elapsed_ = 0;
      break;
    case WN_LEAVE: Disarm(); break;
    case WN_MOVED: Reposition(); break;
    case WN_CLOSING:
      // A tip without its target has nothing left to explain: it closes as well, so that
      // screens that close their widgets by id leave no hidden tips behind.
      Disarm();
      SetTarget(nullptr);
      if (Widget* parent = GetParent()) parent->CloseChild(this);
      break;
    default: break;
  }
}

bool HotTip::HandleEvent(WidgetEvent* event) {
  // A closed tooltip may outlive its target's listener list by a frame: unhook now.
  if (event->type == WE_CLOSE) SetTarget(nullptr);
  return Component::HandleEvent(event);
}

void HotTip::Tick(float seconds) {
  // A hidden or disabled target reports no more pointer changes (a disabled button swallows
  // the leave), so a tip still armed for it would show and stay after the pointer has gone.
  if (target_ && (!target_->IsVisible() || !target_->IsEnabled()) && armed_) Disarm();
  if (!armed_) return;
  if (!IsVisible()) {
    elapsed_ += static_cast<int32_t>(seconds * 1000.0f);
    if (elapsed_ >= delay_) Show();
  }
  if (IsVisible()) Reposition();
}

void HotTip::Reposition() {
  if (!target_) return;
  GuiPoint p = target_->GetPosition();
  ClientToScreen(p, target_->GetParentControl());
  ScreenToClient(p, parentControl_);
  int32_t x = p.x + (target_->GetWidth() - width_) / 2;
  int32_t y = p.y - height_ - 2;
  GuiRect root = GetRoot()->GetRect();
  if (x < 10) x = 10;
  if (y < 10) y = 10;
  if (x + width_ > root.width - 10) x = root.width - width_ - 10;
  if (y + height_ > root.height - 30) y = root.height - height_ - 20;
  if (x != x_ || y != y_) MoveTo(x, y);
}

void HotTip::PaintContent(CQELGfxPage* page) {
  if (!page) return;
  {
    PageCanvas canvas(page);
    canvas.FillRectAlpha(0, 0, client_.width, client_.height, kTipColour, kTipWeight);
  }
  page->Rectangle(0, 0, width_ - 1, height_ - 1, page->RGBToPixel(0));
  DrawAlignedText(page, text_, client_, AL_CENTER);
}
