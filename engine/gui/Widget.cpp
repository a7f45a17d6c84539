// The container side of the widget tree: children, listeners, focus, modality, the closed list
// and the event dispatcher. Handlers may close controls while the dispatcher walks the children,
// so the walk runs over a copy and closed controls stay alive in the closed list.
#include "engine/gui/Widget.h"

#include <algorithm>

namespace {

// True when either the left or the right button is down.
bool ButtonHeld(const WidgetEvent& event) { return (event.buttons & (MB_LEFT | MB_RIGHT)) != 0; }

bool IsPointerType(uint32_t type) {
  return type == WE_POINTER || type == WE_WHEEL || type == WE_LDOWN || type == WE_LUP ||
         type == WE_RDOWN || type == WE_RUP;
}

// Unlike IsPointerType, the wheel is left out, so the root never feeds wheel events to a modal
// control.
bool IsModalType(uint32_t type) {
  return type == WE_POINTER || type == WE_LDOWN || type == WE_LUP || type == WE_RDOWN ||
         type == WE_RUP;
}

WidgetEvent Retyped(const WidgetEvent& event, uint32_t type) {
  WidgetEvent copy = event;
  copy.type = type;
  return copy;
}

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
  // Removes every occurrence of the item, not only the first.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void MessageReceiver::Receive(uint32_t code, Control* sender, int32_t senderId, int32_t p1,
                              int32_t p2, int32_t p3, int32_t p4) {
  WidgetMessage message;
  message.code = code;
  message.senderId = senderId;
  message.p1 = p1;
  message.p2 = p2;
  message.p3 = p3;
  message.p4 = p4;
  message.sender = sender;
  // Packs the arguments into one message so receivers override only OnMessage.
  OnMessage(message);
}

void MessageReceiver::OnMessage(const WidgetMessage&) {}

// Children are closed and then deleted here, so a widget owns each child added to it.
Widget::~Widget() { DestroyChildren(); }

void Widget::DestroyChildren() {
  while (!children_.empty()) CloseChild(children_.front());
  // Closing each front child removes it from children_, so the loop ends. Closed controls are
  // deleted only at this point.
  DeleteClosed();
}

void Widget::DeleteClosed() {
  std::vector<Control*> doomed;
  // The list is swapped out first, so controls closed while others are being deleted are collected
  // into a fresh closed_ and left for the next call.
  doomed.swap(closed_);
  for (Control* control : doomed) delete control;
}

bool Widget::IsChild(const Control* control) const {
  return control && std::find(children_.begin(), children_.end(), control) != children_.end();
}

void Widget::AddChild(Control* control) {
  // Null and duplicates are ignored. The control is not taken out of any earlier parent's list.
  if (!control || IsChild(control)) return;
  control->parent_ = this;
  children_.push_back(control);
}

// Clears this widget's references to a child leaving it, and the root's references (modal,
// dragged, capture root, focus scope) into the child's subtree, which may be deleted soon.
void Widget::ReleaseReferences(Control* control) {
  // Own pointers are cleared here; pointers held by the root into the child's whole subtree are
  // cleared by ForgetSubtree.
  if (focus_ == control) focus_ = nullptr;
  if (hover_ == control) hover_ = nullptr;
  if (captureRoot_ == control) captureRoot_ = nullptr;
  if (GetRoot()->modal_ == control) ClearModal();
  ForgetSubtree(control);
}

void Widget::RemoveChild(Control* control) {
  // Unlinks without closing or deleting, so the caller takes over the control.
  if (!IsChild(control)) return;
  ReleaseReferences(control);
  Erase(children_, control);
  control->parent_ = nullptr;
}

// Closing, not unlinking: an unlinked child would belong to nobody and never be deleted.
void Widget::RemoveAllChildren() { CloseChildren(false); }

void Widget::ForgetSubtree(Control* control) {
  Widget* root = GetRoot();
  auto inside = [control](Control* c) { return c && (c == control || c->IsDescendantOf(control)); };
  if (inside(root->modal_)) root->ClearModal();
  if (inside(root->dragged_)) {
    // A drag inside the leaving subtree is stopped before the pointer is dropped, so ContinueDrag
    // never moves a control that has left the tree.
    root->dragged_->StopDragging();
    root->dragged_ = nullptr;
  }
  if (inside(root->captureRoot_)) root->captureRoot_ = nullptr;
  if (inside(root->focusScope_)) root->focusScope_ = nullptr;
}

void Widget::CloseChild(Control* control) {
  if (!IsChild(control)) return;
  WidgetEvent event;
  event.type = WE_CLOSE;
  // The child hears WE_CLOSE while it is still linked. Its handler may close or remove it, which
  // the next check catches.
  control->HandleEvent(&event);
  if (!IsChild(control)) return;  // the handler already closed or removed it
  ReleaseReferences(control);
  control->RemoveAllListeners();
  Erase(children_, control);
  // The control goes to closed_ rather than being deleted, so copies of the child list held by a
  // running dispatch still point to live objects.
  closed_.push_back(control);
}

void Widget::CloseChildren(bool keepVisible) {
  std::vector<Control*> all = children_;
  for (Control* child : all) {
    // With keepVisible true, only hidden children are closed.
    if (!keepVisible || !child->IsVisible()) CloseChild(child);
  }
}

void Widget::ToggleChildren() {
  // Each child's CF_HIDDEN is set to its current visibility, so shown children become hidden and
  // hidden ones shown.
  for (Control* child : children_) child->SetFlag(CF_HIDDEN, child->IsVisible());
}

// While locked, HandleEvent reports every event as used and does nothing else.
void Widget::SetInputEnabled(bool enabled) { locked_ = !enabled; }

Widget* Widget::GetRoot() {
  Widget* w = this;
  while (w->parent_) w = w->parent_;
  return w;
}

void Widget::SetCaptureRoot(Control* control) { captureRoot_ = control; }

void Widget::AddListener(MessageReceiver* receiver) {
  if (!receiver) return;
  if (std::find(listeners_.begin(), listeners_.end(), receiver) == listeners_.end()) {
    listeners_.push_back(receiver);
  }
}

void Widget::RemoveListener(MessageReceiver* receiver) { Erase(listeners_, receiver); }

void Widget::RemoveAllListeners() { listeners_.clear(); }

void Widget::Notify(Control* sender, int32_t senderId, uint32_t code, int32_t p1, int32_t p2,
                    int32_t p3, int32_t p4) {
  // A receiver may remove itself or others while hearing the message: walk a copy, skipping
  // receivers that are no longer listed.
  std::vector<MessageReceiver*> copy = listeners_;
  for (MessageReceiver* receiver : copy) {
    if (std::find(listeners_.begin(), listeners_.end(), receiver) == listeners_.end()) continue;
    receiver->Receive(code, sender, senderId, p1, p2, p3, p4);
  }
}

void Widget::NotifyAll(Control* sender, int32_t senderId, uint32_t code, int32_t p1, int32_t p2,
                       int32_t p3, int32_t p4) {
  Widget* root = GetRoot();
  root->Notify(sender, senderId, code, p1, p2, p3, p4);
  // Root listeners hear the message first, then this widget's own; a root is not notified twice.
  if (root != this) Notify(sender, senderId, code, p1, p2, p3, p4);
}

void Widget::SetModal(Control* control) {
  // Only the root holds modal_; calls on other widgets are forwarded to it.
  Widget* root = GetRoot();
  if (root != this) {
    root->SetModal(control);
    return;
  }
  // Notifications carry 32-bit values, so p1 names the new modal control by its id.
  if (modal_ && modal_ != control) {
    modal_->Notify(WN_MODAL_OFF, control ? control->GetId() : 0, 0, 0, 0);
  }
  modal_ = control;
  // Setting the same control again sends no WN_MODAL_OFF, but WN_MODAL_ON is repeated.
  if (control) control->Notify(WN_MODAL_ON, 0, 0, 0, 0);
}

void Widget::ClearModal() {
  Widget* root = GetRoot();
  if (root != this) {
    root->ClearModal();
    return;
  }
  Control* old = modal_;
  // modal_ is cleared before the old control is told, so its handler already sees no modal
  // control.
  modal_ = nullptr;
  if (old) old->Notify(WN_MODAL_OFF, 0, 0, 0, 0);
}

void Widget::LoseFocus() {
  if (!focus_) return;
  Control* old = focus_;
  // focus_ is cleared before the notification, so listeners already see no focus.
  focus_ = nullptr;
  old->SetFlag(CF_FOCUS, false);
  Notify(old, old->GetId(), WN_FOCUS_LOST, 0, 0, 0, 0);
}

void Widget::SetFocus(Control* control) {
  LoseFocus();
  if (!control) return;
  control->SetFlag(CF_FOCUS, true);
  focus_ = control;
  Notify(control, control->GetId(), WN_FOCUS_GOT, 0, 0, 0, 0);
}

void Widget::ScreenToClient(GuiPoint& point, const Control* control) {
  // Each ancestor's position plus its client offset is taken off. A point at 150 over a control at
  // 10 with client offset 2, inside a parent at 100 with client offset 4, becomes 150 - 12 - 104 =
  // 34.
  for (const Control* c = control; c; c = c->GetParentControl()) {
    point.x -= c->x_ + c->client_.x;
    point.y -= c->y_ + c->client_.y;
  }
}

void Widget::ClientToScreen(GuiPoint& point, const Control* control) {
  for (const Control* c = control; c; c = c->GetParentControl()) {
    point.x += c->x_ + c->client_.x;
    point.y += c->y_ + c->client_.y;
  }
}

GuiRect Widget::GetRect() { return client_; }

bool Widget::InsideCapture(Control* child) {
  // With a capture root, only that root, its descendants and its ancestors take pointer events.
  if (!captureRoot_) return true;
  return child == captureRoot_ || child->IsDescendantOf(captureRoot_) ||
         captureRoot_->IsDescendantOf(child);
}

void Widget::Hover(Control* child, const WidgetEvent& event) {
  hover_ = child;
  // WE_ENTER is sent only when the child was not hovered before.
  if (child->flags_ & CF_HOVERED) return;
  child->SetFlag(CF_HOVERED, true);
  WidgetEvent enter = Retyped(event, WE_ENTER);
  child->HandleEvent(&enter);
}

void Widget::Unhover(Control* child, const WidgetEvent& event) {
  if (hover_ == child) hover_ = nullptr;
  bool was = (child->flags_ & CF_HOVERED) != 0;
  child->SetFlag(CF_HOVERED, false);
  if (was) {
    WidgetEvent leave = Retyped(event, WE_LEAVE);
    child->HandleEvent(&leave);
  }
}

bool Widget::ContinueDrag(WidgetEvent* event) {
  Control* c = dragged_;
  // Releasing all buttons ends the drag. Non-pointer events are swallowed while a drag runs.
  if (event->buttons == 0) {
    c->StopDragging();
    dragged_ = nullptr;
    return true;
  }
  if (event->type != WE_POINTER) return true;
  // The control moves by the pointer's travel since the anchor: x 50, anchor 120, pointer at 130
  // gives 60.
  int32_t nx = event->x - c->anchorX_ + c->x_;
  int32_t ny = event->y - c->anchorY_ + c->y_;
  c->MoveTo(nx, ny);
  // The anchor is reset from the position MoveTo actually gave. If 60 was limited to 55, the
  // anchor becomes 55 - 60 + 130 = 125, so the grab point on the control stays under the pointer.
  if (dragged_ == c) c->SetDragAnchor(c->x_ - nx + event->x, c->y_ - ny + event->y);
  return true;
}

void Widget::FeedModal(WidgetEvent* event) {
  Control* m = modal_;
  WidgetEvent copy = *event;
  GuiPoint p{copy.x, copy.y};
  // The event is converted to the modal control's client coordinates, and enter and leave are sent
  // as the pointer crosses its edge.
  ScreenToClient(p, m);
  copy.x = p.x;
  copy.y = p.y;
  GuiRect r = m->GetRect();
  bool inside = p.x >= 0 && p.x < r.width && p.y >= 0 && p.y < r.height;
  if (inside) {
    if (!(m->flags_ & CF_HOVERED)) {
      m->SetFlag(CF_HOVERED, true);
      WidgetEvent enter = Retyped(copy, WE_ENTER);
      enter.value = 0;
      enter.code = 0;
      m->HandleEvent(&enter);
    }
  } else if (m->flags_ & CF_HOVERED) {
    m->SetFlag(CF_HOVERED, false);
    WidgetEvent leave = Retyped(copy, WE_LEAVE);
    m->HandleEvent(&leave);
  }
  // The event itself is delivered only if the control is still modal after the enter or leave
  // handling.
  if (modal_ == m) m->HandleEvent(&copy);
}

bool Widget::HandleEvent(WidgetEvent* event) {
  // Locked widgets report events as used, so nothing beneath acts on them.
  if (locked_) return true;
  // Keys go down the focus path; the result says whether a control used the key.
  bool keyUsed = false;
  if (focus_ && (event->type == WE_KEY || event->type == WE_CHAR)) {
    // Keys are swallowed while the focused control is hidden or disabled.
    if (!focus_->IsVisible() || !focus_->IsEnabled()) return true;
    keyUsed = focus_->HandleEvent(event);
  }
  // Only the root continues drags and feeds the modal control.
  if (!parent_) {
    if (dragged_) return ContinueDrag(event);
    // The modal control gets the event once: when it ends its modality while handling it (a
    // release), the event is not dispatched to the children a second time.
    if (modal_ && IsModalType(event->type)) {
      FeedModal(event);
      // A fed event is reported as unused.
      return false;
    }
  }
  switch (event->type) {
    case WE_LEAVE:
      if (hover_) Unhover(hover_, *event);
      hover_ = nullptr;
      return false;
    case WE_FRAME:
      if (hover_) Unhover(hover_, *event);
      hover_ = nullptr;
      // A frame event with a button held also takes the focus away.
      if (ButtonHeld(*event)) LoseFocus();
      return false;
    default:
      if (IsPointerType(event->type)) return DispatchPointer(event);
      return keyUsed;
  }
}

bool Widget::DispatchPointer(WidgetEvent* event) {
  // The root returns false while a control is modal.
  if (modal_ || children_.empty()) return false;
  bool used = false;
  // Children are tried from last added to first, so the topmost child gets the event first. The
  // copy stays valid if handlers close children.
  std::vector<Control*> order(children_.rbegin(), children_.rend());
  for (Control* child : order) {
    // Children closed or removed earlier in this walk are skipped.
    if (!IsChild(child) || !child->IsVisible() || !InsideCapture(child)) continue;
    GuiRect cr = child->client_;
    WidgetEvent local = *event;
    local.x = event->x - child->x_ - cr.x;
    local.y = event->y - child->y_ - cr.y;
    if (child->HitTest({local.x, local.y})) {
      if (!used) {
        used = true;
        Hover(child, local);
        // A press focuses the hit child. The IsChild checks skip it if the enter handler removed
        // it.
        if (ButtonHeld(*event) && !child->HasFocus() && IsChild(child)) SetFocus(child);
        if (IsChild(child)) child->HandleEvent(&local);
      } else {
        // A control lying under the first hit is told that the pointer left it.
        if (hover_ == child) hover_ = nullptr;
        child->SetFlag(CF_HOVERED, false);
        WidgetEvent leave = Retyped(local, WE_LEAVE);
        child->HandleEvent(&leave);
      }
      continue;
    }
    // A miss on the client area is tested against the frame in frame coordinates, client offset
    // included.
    if (child->HitTestFrame({local.x + cr.x, local.y + cr.y})) {
      if (event->type == WE_LDOWN) {
        // A press on a draggable frame starts a drag at the root and ends the walk as used.
        if ((child->flags_ & CF_DRAGGABLE) && !(child->flags_ & CF_DRAGGED)) {
          child->SetFlag(CF_DRAGGED, true);
          child->SetDragAnchor(client_.x + event->x, client_.y + event->y);
          GetRoot()->dragged_ = child;
          return true;
        }
        continue;
      }
      child->StopDragging();
      WidgetEvent frame = Retyped(local, WE_FRAME);
      frame.x -= cr.x;
      frame.y -= cr.y;
      child->HandleEvent(&frame);
      continue;
    }
    child->StopDragging();
    // Children the pointer missed stop dragging and lose the hover.
    Unhover(child, local);
  }
  return used;
}
