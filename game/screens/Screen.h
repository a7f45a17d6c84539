// Screen: one page of the game (title, level code, play, pause, info, options, editor). The
// frame keeps them on a stack; every screen on it is drawn from the bottom up, only the top one
// ticks and hears widget notifications. The frame hands itself to a screen as it puts it on the
// stack (before Enter): what the screen needs of the game it reaches through Frame().
#pragma once

class CQELGfxPage;
class GameFrame;
struct WidgetMessage;

class Screen {
 public:
  Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Called right after the screen is put on the stack: creates its widgets and state.
  virtual void Enter() {}
  // Called right before the screen is taken off the stack: removes its widgets.
  virtual void Leave() {}
  // Draws the screen onto the page; `seconds` is the time since the last drawn frame (0 for a
  // screen that lies below another).
  virtual void Draw(CQELGfxPage* page, float seconds) = 0;
  // One tick of logic; only the top screen gets it.
  virtual void Update() {}
  // A widget notification; only the top screen gets it.
  virtual void OnEvent(const WidgetMessage& /*notification*/) {}
  // The player closes the window (close box, Alt+F4) while this screen is on top: true keeps the
  // game running (the screen asks first, for instance about unsaved work, and ends the game
  // itself once answered).
  virtual bool HoldClose() { return false; }
  virtual ~Screen() = default;

  // Set by the frame that puts the screen on its stack.
  void Attach(GameFrame& frame) { frame_ = &frame; }

 protected:
  // The frame whose stack holds the screen (from Enter on).
  GameFrame& Frame() const { return *frame_; }

 private:
  GameFrame* frame_ = nullptr;
};
