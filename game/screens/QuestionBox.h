// QuestionBox: a small window in the middle of the screen that asks the player something before
// work is thrown away or settings are replaced: a line of text and two or three buttons (for
// example save / discard / cancel). The screen that opens it hears the buttons' clicks as usual
// (BN_CLICKED with the answer's id) and closes it; while it is open the screen ignores its other
// input. The open window holds the keyboard and pad focus, shown at once, on the answer that loses
// nothing: Tab and the arrows move it between the answers only, Return, Space and a pad's A press
// the answer it is on (Escape and B, the screens' "back", close the window). Closed, it gives the
// focus back to the control that had it. Relies on GameFrame's widget factories and the GUI's
// Window.
#pragma once
#include <string>
#include <vector>

class Window;

class QuestionBox {
 public:
  // Ids of the window and of its answers; screens keep their own widget ids below 40.
  static constexpr int kWindowId = 40;
  struct Answer {
    int id;  // 41 .. 49
    std::string caption;
  };

  QuestionBox() = default;
  QuestionBox(const QuestionBox&) = delete;
  QuestionBox& operator=(const QuestionBox&) = delete;
  ~QuestionBox() { Close(); }

  // Opens the window with `text` and one button per answer, left to right, the focus on the
  // answer `safeId` (the one that keeps the player's work and settings as they are); an open one
  // is replaced.
  void Open(const std::string& caption, const std::string& text, const std::vector<Answer>& answers,
            int safeId);
  // Closes the window when it is open.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  // Forgets the window without closing it (its parent was closed with everything on it).
  void Forget() {
    window_ = nullptr;
    focusBefore_ = 0;
  }

 private:
  Window* window_ = nullptr;
  // The id of the control that had the focus when the window opened (0: none).
  int focusBefore_ = 0;
};
