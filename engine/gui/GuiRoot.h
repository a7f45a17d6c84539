// GuiRoot: the one widget at the top of the tree. Turns pointer states into button events,
// moves the keyboard focus with Tab and the arrow keys, draws every control with clip rectangle and
// origin set to the control's own area, and deletes closed controls after each drawn frame. Relies
// on Widget.h and the page of the graphics layer.
#pragma once
#include <vector>

#include "engine/gui/Widget.h"

class CQELGfxPage;

class GuiRoot : public Widget {
 public:
  GuiRoot() = default;
  // Forgets its listeners first (the owner may already be going), then destroys all controls.
  ~GuiRoot() override;

  // Pointer states (WE_POINTER) are preceded by the button changes they imply: left released
  // (WE_LUP) or newly held (WE_LDOWN), then right released (WE_RUP) or newly held (WE_RDOWN); a
  // press hides the focus. Keys go to the focus path; a key no control used moves the focus
  // (MoveFocus).
  bool HandleEvent(WidgetEvent* event) override;

  // Keyboard focus movement over the focusable controls (Control::IsFocusable): Tab to the next
  // in tree order, Shift+Tab (`backwards`) to the previous, both wrapping; the arrow keys to the
  // nearest control in their direction (nothing when none lies there). While the focus is hidden
  // the first such key only shows it (or puts it on the first control when none has it). True
  // when the key did one of these.
  bool MoveFocus(uint32_t vk, bool backwards);
  // The visible, enabled focusable controls in tree order (not looking inside one); only those
  // inside the focus scope while one is set.
  std::vector<Control*> FocusableControls();
  // The focusable control on the focus path, or the nearest focusable one above the deepest
  // focused control; null when none.
  Control* FocusedControl();

  // The page's SetClip and SetOrigin; nothing without a page.
  virtual void SetPageClip(int x1, int y1, int x2, int y2);
  virtual void SetPageOrigin(int x, int y);
  // Pushes the page's current clip rectangle and origin (nothing without a page).
  virtual void PushState();
  virtual void PushState(int x1, int y1, int x2, int y2, int ox, int oy);
  // Restores and pops the top clip rectangle and origin; empty stacks are left alone.
  virtual void PopState();
  // Copies the tops of the stacks; an empty stack leaves its outputs untouched.
  virtual void PeekState(int& x1, int& y1, int& x2, int& y2, int& ox, int& oy);
  // The first control with the id, depth first over the root's children; null when none.
  virtual Control* FindById(int32_t id);
  // Closes the control with the id, if there is one.
  virtual void CloseById(int32_t id);
  // Hides and disables the control, then closes it through its parent (or the root).
  virtual void CloseControl(Control* control);
  // Paints a visible control's content, then its children. Null or hidden: nothing.
  virtual void DrawControl(Control* control);
  // Frames and paints the visible children of a control, each clipped to the parent's area.
  virtual void DrawChildren(Control* parent);
  // Ticks and draws every top-level control, then deletes the closed ones. Needs a page.
  virtual void DrawAll(float frameTime);
  // Deletes every control in the closed list.
  virtual void PurgeClosed();

  // The page drawn on by DrawAll (not owned; null draws nothing).
  void SetPage(CQELGfxPage* page) { page_ = page; }
  CQELGfxPage* GetPage() const { return page_; }
  // The root's client size (the game frame sets it to the page size).
  void SetSize(int width, int height) { client_ = {0, 0, width, height}; }
  float GetFrameTime() const { return frameTime_; }
  uint32_t GetPreviousButtons() const { return prevButtons_; }

 private:
  struct ClipRect {
    int x1, y1, x2, y2;
  };
  struct Origin {
    int x, y;
  };
  void DrawOne(Control* c, int left, int top, int right, int bottom, int ox, int oy);
  void DrawList(Widget* parent);

  std::vector<ClipRect> clipStack_;
  std::vector<Origin> originStack_;
  uint32_t prevButtons_ = 0;
  float frameTime_ = 0.0f;
  CQELGfxPage* page_ = nullptr;
};
