// The GUI root: input entry (button changes from pointer states, keys and focus movement), lookup
// and closing by id, the clip and origin stacks over the page, drawing of the whole tree and
// deferred deletion.
#include "engine/gui/GuiRoot.h"

#include <algorithm>

#include "engine/graphics/GfxPage.h"
#include "engine/gui/Component.h"
#include "platform/input.h"

namespace {

WidgetEvent Retyped(const WidgetEvent& event, uint32_t type) {
  WidgetEvent copy = event;
  copy.type = type;
  return copy;
}

Component* AsComponent(Control* c) { return dynamic_cast<Component*>(c); }

}  // namespace

GuiRoot::~GuiRoot() {
  RemoveAllListeners();
  DestroyChildren();
}

bool GuiRoot::HandleEvent(WidgetEvent* event) {
  if (event->type == WE_KEY) {
    if (locked_) return true;
    // A focused control that has been hidden or disabled would swallow the key: the focus moves
    // on from it instead.
    Control* current = FocusedControl();
    const std::vector<Control*> all = FocusableControls();
    const bool stuck = current && std::find(all.begin(), all.end(), current) == all.end();
    if (!stuck && Widget::HandleEvent(event)) return true;
    return MoveFocus(event->code, plat::AsyncKeyDown(plat::VK_SHIFT));
  }
  if (event->type != WE_POINTER) return Widget::HandleEvent(event);
  uint32_t now = event->buttons;
  uint32_t changed = now ^ prevButtons_;
  if (changed & now & (MB_LEFT | MB_RIGHT)) focusShown_ = false;
  if (changed & MB_LEFT) {
    WidgetEvent e = Retyped(*event, (now & MB_LEFT) ? WE_LDOWN : WE_LUP);
    Widget::HandleEvent(&e);
  }
  if (changed & MB_RIGHT) {
    WidgetEvent e = Retyped(*event, (now & MB_RIGHT) ? WE_RDOWN : WE_RUP);
    Widget::HandleEvent(&e);
  }
  prevButtons_ = now;
  return Widget::HandleEvent(event);
}

namespace {

void CollectFocusable(Widget* parent, std::vector<Control*>& out) {
  for (Control* c : parent->GetChildren()) {
    if (!c->IsVisible() || !c->IsEnabled() || c->IsLocked()) continue;
    if (c->IsFocusable()) {
      out.push_back(c);
    } else {
      CollectFocusable(c, out);
    }
  }
}

}  // namespace

std::vector<Control*> GuiRoot::FocusableControls() {
  std::vector<Control*> out;
  Control* scope = GetFocusScope();
  if (scope && scope->IsVisible() && scope->IsEnabled()) {
    if (scope->IsFocusable()) out.push_back(scope);
    else CollectFocusable(scope, out);
    return out;
  }
  CollectFocusable(this, out);
  return out;
}

Control* GuiRoot::FocusedControl() {
  Control* deepest = nullptr;
  for (Widget* w = this; w->GetFocus(); w = w->GetFocus()) deepest = w->GetFocus();
  for (Control* c = deepest; c; c = c->GetParentControl()) {
    if (c->IsFocusable()) return c;
  }
  return nullptr;
}

bool GuiRoot::MoveFocus(uint32_t vk, bool backwards) {
  const bool tab = vk == plat::VK_TAB;
  if (!tab && vk != plat::VK_LEFT && vk != plat::VK_RIGHT && vk != plat::VK_UP &&
      vk != plat::VK_DOWN)
    return false;
  const std::vector<Control*> all = FocusableControls();
  if (all.empty()) return false;
  Control* current = FocusedControl();
  const auto at = std::find(all.begin(), all.end(), current);
  if (at == all.end()) {
    all.front()->FocusPath();
    focusShown_ = true;
    return true;
  }
  if (!focusShown_) {
    focusShown_ = true;
    return true;
  }
  Control* next = nullptr;
  if (tab) {
    const size_t i = size_t(at - all.begin());
    next = all[(i + (backwards ? all.size() - 1 : 1)) % all.size()];
  } else {
    // The nearest centre in the key's direction, a sideways offset counting twice.
    const auto centre = [this](Control* c) {
      GuiPoint p = c->GetPosition();
      ClientToScreen(p, c->GetParentControl());
      return GuiPoint{p.x + c->GetWidth() / 2, p.y + c->GetHeight() / 2};
    };
    const GuiPoint from = centre(current);
    int64_t best = 0;
    for (Control* c : all) {
      if (c == current) continue;
      const GuiPoint to = centre(c);
      int64_t ahead = 0, aside = 0;
      switch (vk) {
        case plat::VK_LEFT: ahead = from.x - to.x, aside = to.y - from.y; break;
        case plat::VK_RIGHT: ahead = to.x - from.x, aside = to.y - from.y; break;
        case plat::VK_UP: ahead = from.y - to.y, aside = to.x - from.x; break;
        default: ahead = to.y - from.y, aside = to.x - from.x; break;
      }
      if (ahead <= 0) continue;
      const int64_t score = ahead + 2 * (aside < 0 ? -aside : aside);
      if (!next || score < best) {
        next = c;
        best = score;
      }
    }
  }
  if (next) next->FocusPath();
  return next != nullptr;
}

void GuiRoot::SetPageClip(int x1, int y1, int x2, int y2) {
  if (page_) page_->SetClip(x1, y1, x2, y2);
}

void GuiRoot::SetPageOrigin(int x, int y) {
  if (page_) page_->SetOrigin(x, y);
}

void GuiRoot::PushState() {
  if (!page_) return;
  PushState(page_->GetClipLeft(), page_->GetClipTop(), page_->GetClipRight(),
            page_->GetClipBottom(), page_->GetOriginX(), page_->GetOriginY());
}

void GuiRoot::PushState(int x1, int y1, int x2, int y2, int ox, int oy) {
  clipStack_.push_back({x1, y1, x2, y2});
  originStack_.push_back({ox, oy});
}

void GuiRoot::PopState() {
  if (!clipStack_.empty()) {
    ClipRect r = clipStack_.back();
    SetPageClip(r.x1, r.y1, r.x2, r.y2);
    clipStack_.pop_back();
  }
  if (!originStack_.empty()) {
    Origin o = originStack_.back();
    SetPageOrigin(o.x, o.y);
    originStack_.pop_back();
  }
}

void GuiRoot::PeekState(int& x1, int& y1, int& x2, int& y2, int& ox, int& oy) {
  if (!clipStack_.empty()) {
    const ClipRect& r = clipStack_.back();
    x1 = r.x1;
    y1 = r.y1;
    x2 = r.x2;
    y2 = r.y2;
  }
  if (!originStack_.empty()) {
    ox = originStack_.back().x;
    oy = originStack_.back().y;
  }
}

Control* GuiRoot::FindById(int32_t id) {
  for (Control* child : children_) {
    if (child->GetId() == id) return child;
    if (Control* found = child->FindById(id)) return found;
  }
  return nullptr;
}

void GuiRoot::CloseById(int32_t id) {
  if (Control* c = FindById(id)) CloseControl(c);
}

void GuiRoot::CloseControl(Control* control) {
  if (!control) return;
  control->SetFlag(CF_DISABLED | CF_HIDDEN, true);
  if (Control* parent = control->GetParentControl()) {
    parent->CloseChild(control);
  } else if (control->GetParent()) {
    control->GetParent()->CloseChild(control);
  }
}

void GuiRoot::DrawControl(Control* control) {
  if (!control || !control->IsVisible()) return;
  if (Component* c = AsComponent(control)) c->DrawContent(this);
  DrawChildren(control);
}

// Draws one visible child of a widget whose client clip is (left, top)-(right, bottom) and whose
// client origin is (ox, oy): the frame pass over its full rectangle, then the content pass over its
// client rectangle, each cut to the clip. A child wholly outside draws nothing (the page would
// otherwise clamp the clip onto its edge).
void GuiRoot::DrawOne(Control* c, int left, int top, int right, int bottom, int ox, int oy) {
  GuiPoint pos = c->GetPosition();
  int x1 = std::max(left, ox + pos.x);
  int y1 = std::max(top, oy + pos.y);
  int x2 = std::min(right, ox + pos.x + c->GetWidth() - 1);
  int y2 = std::min(bottom, oy + pos.y + c->GetHeight() - 1);
  if (x1 <= x2 && y1 <= y2) {
    SetPageClip(x1, y1, x2, y2);
    SetPageOrigin(ox + pos.x, oy + pos.y);
    if (Component* comp = AsComponent(c)) comp->DrawFrame(this);
  }
  GuiRect r = c->GetRect();
  int cx = ox + pos.x + r.x;
  int cy = oy + pos.y + r.y;
  x1 = std::max(left, cx);
  y1 = std::max(top, cy);
  x2 = std::min(right, cx + r.width - 1);
  y2 = std::min(bottom, cy + r.height - 1);
  if (x1 > x2 || y1 > y2) return;
  SetPageClip(x1, y1, x2, y2);
  SetPageOrigin(cx, cy);
  DrawControl(c);
}

// Ticks and draws the children of `parent` (of the root when null) inside the current clip.
void GuiRoot::DrawList(Widget* parent) {
  PushState();
  int left = 0, top = 0, right = -1, bottom = -1, ox = 0, oy = 0;
  PeekState(left, top, right, bottom, ox, oy);
  // Controls may close others while ticking: walk a copy and skip those gone.
  std::vector<Control*> children = parent->GetChildren();
  for (Control* c : children) {
    if (!parent->IsChild(c)) continue;
    c->Tick(frameTime_);
    if (c->IsVisible()) DrawOne(c, left, top, right, bottom, ox, oy);
  }
  PopState();
  SetPageOrigin(ox, oy);
}

void GuiRoot::DrawChildren(Control* parent) {
  if (parent) DrawList(parent);
}

void GuiRoot::DrawAll(float frameTime) {
  frameTime_ = frameTime;
  if (page_) {
    DrawList(this);
  } else {
    // Nothing to draw on, but time and deferred deletion still advance.
    std::vector<Control*> children = children_;
    for (Control* c : children) {
      if (IsChild(c)) c->Tick(frameTime);
    }
  }
  PurgeClosed();
}

void GuiRoot::PurgeClosed() { DeleteClosed(); }
