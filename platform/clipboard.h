// The clipboard for text, as the edit field uses it: put a text, ask whether text is there,
// read it. The SDL2 backend uses the desktop's clipboard (the X11 selection under X); the
// headless backend keeps the text in memory so that tests can read what was copied and supply
// what is pasted. Relies on platform.h for the backend choice. One thread.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// Replaces the clipboard's content with the text (8-bit ANSI; stops at an embedded NUL).
// Returns false when the clipboard cannot be written.
bool SetClipboardText(const std::string& text);
// True when the clipboard holds text.
bool HasClipboardText();
// Copies the clipboard's text into `text`; false (text untouched) when it holds none.
bool GetClipboardText(std::string& text);

// The longest interval in milliseconds between two clicks that still counts as a double click.
uint32_t GetDoubleClickTime();

}  // namespace plat
