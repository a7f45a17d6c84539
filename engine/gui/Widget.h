// The widget tree: events (`WidgetEvent`), notifications (`WidgetMessage`, `MessageReceiver`),
// the container `Widget` that owns and dispatches to child controls, and `Control`, the base of
// every concrete control. Relies only on the standard library; drawing lives in Component.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CQELFont;
class Control;
class Widget;

// Event types carried by `WidgetEvent::type`.
enum : uint32_t {
  WE_ENTER = 1,     // pointer entered the control
  WE_LEAVE = 2,     // pointer left the control
  WE_POINTER = 3,   // pointer state, every update step
  WE_WHEEL = 4,     // wheel step in value (+1 / -1)
  WE_LDOWN = 5,     // left button went down
  WE_LUP = 6,       // left button went up
  WE_FRAME = 7,     // pointer over the frame area (inside the control, outside its client area)
  WE_RDOWN = 8,     // right button went down
  WE_RUP = 9,       // right button went up
  WE_KEY = 32,      // key pressed, code = virtual-key code
  WE_CHAR = 34,     // character typed, code = character
  WE_RESIZE = 256,  // x, y = new width, height
  WE_MOVE = 257,    // x, y = new position in the parent
  WE_CLOSE = 258,   // the control is being closed
};

// Mouse button bits of `WidgetEvent::buttons`.
enum : uint32_t { MB_LEFT = 1, MB_RIGHT = 2, MB_MIDDLE = 4 };

// Notification codes sent by the widget base.
enum : uint32_t {
  WN_ENTER = 0x1000,
  WN_LEAVE = 0x1001,
  WN_LUP = 0x1002,
  WN_LDOWN = 0x1003,
  WN_POINTER = 0x1004,
  WN_RUP = 0x1005,
  WN_RDOWN = 0x1006,
  WN_FOCUS_LOST = 0x2000,
  WN_FOCUS_GOT = 0x2001,
  WN_MODAL_ON = 0x2010,
  WN_MODAL_OFF = 0x2011,
  WN_MOVED = 0x9000,
  WN_CLOSING = 0x9100,
};

// Control flag bits; bits 6 and up are free for derived classes.
enum : uint32_t {
  CF_HIDDEN = 1u << 0,
  CF_DISABLED = 1u << 1,
  CF_FOCUS = 1u << 2,
  CF_HOVERED = 1u << 3,
  CF_DRAGGABLE = 1u << 4,
  CF_DRAGGED = 1u << 5,
};

struct WidgetEvent {
  uint32_t type = 0;
  uint32_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int32_t x = 0;         // pointer position in the receiving widget's coordinates
  int32_t y = 0;
  int32_t value = 0;  // wheel step for WE_WHEEL
  uint16_t code = 0;  // virtual-key code (WE_KEY) or character (WE_CHAR)
};

struct WidgetMessage {
  uint32_t code = 0;
  int32_t senderId = 0;
  int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0;
  Control* sender = nullptr;
};

struct GuiPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct GuiRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Something that hears widget notifications.
class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  // Packs the arguments into a WidgetMessage and hands it to OnMessage. Cannot fail.
  virtual void Receive(uint32_t code, Control* sender, int32_t senderId, int32_t p1, int32_t p2,
                       int32_t p3, int32_t p4);
  // Reacts to one notification; the base ignores it.
  virtual void OnMessage(const WidgetMessage& message);
};

// A container of child controls that dispatches events to them. Owns its children.
class Widget {
 public:
  Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  // Closes all children, then deletes them and everything else in the closed list.
  virtual ~Widget();

  // Appends the control as the topmost child; null or an existing child is ignored.
  virtual void AddChild(Control* control);
  // Unlinks a child without deleting it, clearing focus, capture root and modal for it.
  virtual void RemoveChild(Control* control);
  // Closes every child (see CloseChild; the Control override deletes them at once).
  virtual void RemoveAllChildren();
  // Sends the child WE_CLOSE, clears the references to it and moves it to the closed list, where
  // it stays alive until deleted (by the root after the next drawn frame). Non-children: nothing.
  virtual void CloseChild(Control* control);
  // Closes every child, or only the hidden ones when keepVisible is true.
  virtual void CloseChildren(bool keepVisible);
  // Flips the hidden flag of every child.
  virtual void ToggleChildren();
  // Locks (false) or unlocks (true) the widget; a locked widget swallows every event.
  virtual void SetInputEnabled(bool enabled);
  // The topmost ancestor, this widget when it has no parent.
  virtual Widget* GetRoot();
  // Restricts mouse dispatch to the subtree of the control (null lifts the restriction).
  virtual void SetCaptureRoot(Control* control);
  // Appends the receiver unless it is already listed or null.
  virtual void AddListener(MessageReceiver* receiver);
  virtual void RemoveListener(MessageReceiver* receiver);
  virtual void RemoveAllListeners();
  // Calls Receive on every listener of this widget, in order.
  virtual void Notify(Control* sender, int32_t senderId, uint32_t code, int32_t p1, int32_t p2,
                      int32_t p3, int32_t p4);
  // Notify on the root, then on this widget.
  virtual void NotifyAll(Control* sender, int32_t senderId, uint32_t code, int32_t p1, int32_t p2,
                         int32_t p3, int32_t p4);
  // Dispatches an event; true when it was used.
  virtual bool HandleEvent(WidgetEvent* event);
  // Makes the control modal at the root (it then gets all mouse events).
  virtual void SetModal(Control* control);
  // Ends modality at the root; nothing when no control is modal.
  virtual void ClearModal();
  // Moves the keyboard focus among this widget's children (null removes it).
  virtual void SetFocus(Control* control);
  // Root only: whether the focused control shows that it has the focus (set when the keyboard
  // moves or reveals the focus, cleared by a mouse press, as the mouse user sees the pointer).
  void SetFocusShown(bool shown) { GetRoot()->focusShown_ = shown; }
  bool IsFocusShown() { return GetRoot()->focusShown_; }
  // Root only: the control the keyboard focus stays inside while it is set (a question window
  // over a screen); null lets the focus move over the whole tree. Closing the control ends it.
  void SetFocusScope(Control* control) { GetRoot()->focusScope_ = control; }
  Control* GetFocusScope() { return GetRoot()->focusScope_; }
  // Converts a point between this tree's top and the control's client coordinates.
  virtual void ScreenToClient(GuiPoint& point, const Control* control);
  virtual void ClientToScreen(GuiPoint& point, const Control* control);
  // The client rectangle: where children live, relative to the widget's own origin.
  virtual GuiRect GetRect();

  // Plain accessors.
  Widget* GetParent() const { return parent_; }
  Control* GetFocus() const { return focus_; }
  Control* GetHover() const { return hover_; }
  Control* GetModal() const { return modal_; }
  Control* GetDragged() const { return dragged_; }
  Control* GetCaptureRoot() const { return captureRoot_; }
  bool IsLocked() const { return locked_; }
  const std::vector<Control*>& GetChildren() const { return children_; }
  const std::vector<Control*>& GetClosed() const { return closed_; }
  const std::vector<MessageReceiver*>& GetListeners() const { return listeners_; }
  bool IsChild(const Control* control) const;

 protected:
  // Closes every child and deletes the closed list; used by destructors while the object is whole.
  void DestroyChildren();
  // Deletes every control in the closed list and empties it.
  void DeleteClosed();
  // The mouse dispatch over the children (types 3 to 9).
  bool DispatchPointer(WidgetEvent* event);
  // Root only: moves the dragged control with the pointer or ends the drag.
  bool ContinueDrag(WidgetEvent* event);
  // Root only: feeds a mouse event to the modal control, tracking its hover state.
  void FeedModal(WidgetEvent* event);
  // Clears root-held references (modal, dragged, capture root, focus scope) into a subtree being
  // closed.
  void ForgetSubtree(Control* control);

  Control* focus_ = nullptr;
  Control* hover_ = nullptr;
  Widget* parent_ = nullptr;
  Control* modal_ = nullptr;
  Control* captureRoot_ = nullptr;
  std::vector<MessageReceiver*> listeners_;
  GuiRect client_;
  bool locked_ = false;
  Control* dragged_ = nullptr;
  bool focusShown_ = false;        // root only
  Control* focusScope_ = nullptr;  // root only
  std::vector<Control*> children_;
  std::vector<Control*> closed_;

 private:
  void ReleaseReferences(Control* control);
  void LoseFocus();
  void Hover(Control* child, const WidgetEvent& event);
  void Unhover(Control* child, const WidgetEvent& event);
  bool InsideCapture(Control* child);
};

// The base of every concrete control: position, size, flags, text, font, id.
class Control : public MessageReceiver, public Widget {
 public:
  explicit Control(int32_t id);
  Control(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
  Control(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text, int32_t id);
  ~Control() override;

  using Widget::Notify;
  using Widget::NotifyAll;

  void AddChild(Control* control) override;
  void RemoveChild(Control* control) override;
  // Deletes every child and unlinks all.
  void RemoveAllChildren() override;
  bool HandleEvent(WidgetEvent* event) override;

  // Depth first over the children; a child with the id is returned before its descendants.
  virtual Control* FindById(int32_t id);
  // Notify / NotifyAll with this control as sender and its id.
  virtual void Notify(uint32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4);
  virtual void NotifyAll(uint32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4);
  // Client rectangle = (0, 0, width, height).
  virtual void UpdateLayout();
  // Called once per drawn frame with the frame time in seconds; the base does nothing.
  virtual void Tick(float seconds);
  // True for a point inside the client rectangle (client coordinates).
  virtual bool HitTest(GuiPoint point);
  virtual bool IsHovered();
  // True for a point inside the full size (control coordinates).
  virtual bool HitTestFrame(GuiPoint point);
  virtual void SetText(const std::string& text);
  virtual void SetFont(CQELFont* font);

  void Show(bool show = true) { SetFlag(CF_HIDDEN, !show); }
  void Hide() { SetFlag(CF_HIDDEN, true); }
  void Enable(bool enable = true) { SetFlag(CF_DISABLED, !enable); }
  void Disable() { SetFlag(CF_DISABLED, true); }
  bool IsVisible() const { return !(flags_ & CF_HIDDEN); }
  bool IsEnabled() const { return !(flags_ & CF_DISABLED); }
  bool HasFocus() const { return (flags_ & CF_FOCUS) != 0; }
  bool IsDragged() const { return (flags_ & CF_DRAGGED) != 0; }
  GuiPoint GetPosition() const { return {x_, y_}; }
  GuiPoint GetSize() const { return {width_, height_}; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetId() const { return id_; }
  const std::string& GetText() const { return text_; }
  CQELFont* GetFont() const { return font_; }
  Control* GetParentControl() const { return parentControl_; }
  uint32_t GetFlags() const { return flags_; }
  void SetFlag(uint32_t bit, bool on) { flags_ = on ? (flags_ | bit) : (flags_ & ~bit); }
  void SetDraggable(bool draggable) { SetFlag(CF_DRAGGABLE, draggable); }
  void StopDragging() { SetFlag(CF_DRAGGED, false); }
  GuiPoint GetDragAnchor() const { return {anchorX_, anchorY_}; }
  void SetDragAnchor(int32_t x, int32_t y) {
    anchorX_ = x;
    anchorY_ = y;
  }
  // Sends itself WE_MOVE, so derived classes may limit the change.
  void MoveTo(int32_t x, int32_t y);
  // Sends itself WE_RESIZE; composite controls override it to lay out their parts as well.
  virtual void Resize(int32_t width, int32_t height);
  // Asks the parent widget for the focus unless this control has it already.
  void FocusSelf();
  // Takes the focus at every level from the root down to this control.
  void FocusPath();
  // True when this control and each of its parent controls have the focus of their parent.
  bool IsOnFocusPath() const;
  // Whether the keyboard may move the focus here (buttons, edit fields, lists); the focus moves
  // over the visible and enabled ones, never into the parts of one.
  bool IsFocusable() const { return focusable_; }
  void SetFocusable(bool focusable) { focusable_ = focusable; }
  // True when the widget is this control or one of its parent controls.
  bool IsDescendantOf(const Widget* widget) const;

 protected:
  // True when a guard for hidden or disabled controls must stop this event; closing always passes.
  bool Blocks(const WidgetEvent* event, bool hiddenOrDisabled) const;

  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t anchorX_ = 0;
  int32_t anchorY_ = 0;
  CQELFont* font_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint32_t flags_ = 0;
  std::string text_;
  int32_t id_ = 0;
  Control* parentControl_ = nullptr;
  bool focusable_ = false;

  friend class Widget;
};
