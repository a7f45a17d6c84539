// EditorHelpPage: the editor's page of keys and pad buttons (F1, a pad's Back), a window over the
// board with one line per line of the key table: what it does, its keys and its pad inputs in the
// player's language, and how the mouse edits. Relies on GameFrame's widget factories and
// EditorKeys.
#pragma once

class Window;

class EditorHelpPage {
 public:
  // The window's widget id, among the editor's own ids.
  static constexpr int kWindowId = 30;

  EditorHelpPage() = default;
  EditorHelpPage(const EditorHelpPage&) = delete;
  EditorHelpPage& operator=(const EditorHelpPage&) = delete;
  ~EditorHelpPage() { Close(); }

  void Open();
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

 private:
  Window* window_ = nullptr;
};
