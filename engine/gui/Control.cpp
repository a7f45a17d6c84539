// The control side of the widget tree: construction, the default event handling that turns
// events into notifications, moving, resizing, focus and lookup by id.
#include "engine/gui/Widget.h"

// The Control constructors call Control::UpdateLayout, so client_ starts as the full size;
// Component's constructors apply their own layout again.
Control::Control(int32_t id) : id_(id) { UpdateLayout(); }

Control::Control(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : x_(x), y_(y), width_(width), height_(height), id_(id) {
  UpdateLayout();
}

Control::Control(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text,
                 int32_t id)
    : x_(x), y_(y), width_(width), height_(height), text_(text), id_(id) {
  UpdateLayout();
}

// Children are closed here, while this object is still a whole Control, so that their closing
// notifications reach listeners through a well-formed object. A control deleted without being
// closed first (RemoveAllChildren) tells the listeners it still has that it is going, so that
// none keeps a pointer to it.
Control::~Control() {
  DestroyChildren();
  if (!listeners_.empty()) Notify(WN_CLOSING, 0, 0, 0, 0);
}

void Control::AddChild(Control* control) {
  // parentControl_ is the link that the focus and ancestry walks below follow upward.
  if (!control) return;
  Widget::AddChild(control);
  control->parentControl_ = this;
}

void Control::RemoveChild(Control* control) {
  // Controls that are not children are ignored, so a foreign control keeps its parent link.
  if (!IsChild(control)) return;
  Widget::RemoveChild(control);
  control->parentControl_ = nullptr;
}

void Control::RemoveAllChildren() {
  // The loop runs over a copy because Widget::RemoveChild may change children_ while the loop
  // runs.
  std::vector<Control*> all = children_;
  for (Control* child : all) {
    Widget::RemoveChild(child);
    delete child;
  }
}

bool Control::Blocks(const WidgetEvent* event, bool hiddenOrDisabled) const {
  // A close event always passes, so hidden or disabled controls can still close.
  return hiddenOrDisabled && event->type != WE_CLOSE;
}

bool Control::HandleEvent(WidgetEvent* event) {
  if (Blocks(event, !IsVisible() && !IsEnabled())) return false;
  // Widget::HandleEvent gets the first say except on close, and if it handles the event, the
  // control's own handling is skipped.
  if (event->type != WE_CLOSE && Widget::HandleEvent(event)) return true;
  bool dragged = IsDragged();
  switch (event->type) {
    case WE_ENTER: NotifyAll(WN_ENTER, 0, 0, 0, 0); return false;
    case WE_LEAVE: NotifyAll(WN_LEAVE, 0, 0, 0, 0); return false;
    case WE_POINTER:
    case WE_LDOWN:
    case WE_LUP:
    case WE_RDOWN:
    case WE_RUP: {
      // During a drag, pointer and button events produce no notifications.
      if (dragged) return false;
      uint32_t code = event->type == WE_POINTER ? WN_POINTER
                      : event->type == WE_LDOWN ? WN_LDOWN
                      : event->type == WE_LUP   ? WN_LUP
                      : event->type == WE_RDOWN ? WN_RDOWN
                                                : WN_RUP;
      // Position, button bits and value become the four notification parameters, and the event is
      // still reported as unhandled.
      NotifyAll(code, event->x, event->y, static_cast<int32_t>(event->buttons), event->value);
      return false;
    }
    case WE_RESIZE:
      // Resize and move events carry the new size or position in x and y, and both report handled.
      width_ = event->x;
      height_ = event->y;
      UpdateLayout();
      return true;
    case WE_MOVE:
      x_ = event->x;
      y_ = event->y;
      Notify(WN_MOVED, x_, y_, 0, 0);
      return true;
    case WE_CLOSE: NotifyAll(WN_CLOSING, 0, 0, 0, 0); return false;
    default: return false;
  }
}

// The search covers children only, not this control itself, depth-first: a child is checked, then
// its descendants, before the next child, and the first match wins.
Control* Control::FindById(int32_t id) {
  for (Control* child : children_) {
    if (child->id_ == id) return child;
    if (Control* found = child->FindById(id)) return found;
  }
  return nullptr;
}

void Control::Notify(uint32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  Widget::Notify(this, id_, code, p1, p2, p3, p4);
}

void Control::NotifyAll(uint32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  Widget::NotifyAll(this, id_, code, p1, p2, p3, p4);
}

void Control::UpdateLayout() { client_ = {0, 0, width_, height_}; }

void Control::Tick(float) {}

bool Control::HitTest(GuiPoint p) {
  return p.x >= 0 && p.x < client_.width && p.y >= 0 && p.y < client_.height;
}

bool Control::IsHovered() { return (flags_ & CF_HOVERED) != 0; }

bool Control::HitTestFrame(GuiPoint p) {
  return p.x >= 0 && p.x < width_ && p.y >= 0 && p.y < height_;
}

void Control::SetText(const std::string& text) { text_ = text; }

void Control::SetFont(CQELFont* font) { font_ = font; }

void Control::MoveTo(int32_t x, int32_t y) {
  // MoveTo and Resize pass a built event through the virtual HandleEvent, so overrides also see
  // moves and resizes made from code.
  WidgetEvent event;
  event.type = WE_MOVE;
  event.x = x;
  event.y = y;
  HandleEvent(&event);
}

void Control::Resize(int32_t width, int32_t height) {
  WidgetEvent event;
  event.type = WE_RESIZE;
  event.x = width;
  event.y = height;
  HandleEvent(&event);
}

void Control::FocusSelf() {
  // Nothing happens for a control that is already focused or has no parent.
  if (HasFocus() || !parent_) return;
  parent_->SetFocus(this);
}

void Control::FocusPath() {
  // Walks up through the control parents, making each one the focus of its own parent so the whole
  // chain up to the root is focused.
  for (Control* c = this; c; c = c->parentControl_) {
    if (c->parent_ && c->parent_->GetFocus() != c) c->parent_->SetFocus(c);
  }
}

bool Control::IsOnFocusPath() const {
  for (const Control* c = this; c; c = c->parentControl_) {
    // Any unfocused link in the chain of control parents makes this false.
    if (!c->HasFocus()) return false;
  }
  return true;
}

bool Control::IsDescendantOf(const Widget* widget) const {
  for (const Control* c = this; c; c = c->parentControl_) {
    // The walk starts at this control, so a control counts as its own descendant.
    if (static_cast<const Widget*>(c) == widget) return true;
  }
  return false;
}
