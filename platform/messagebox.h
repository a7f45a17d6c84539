// Message box: a modal question or notice with OK, OK/Cancel or Yes/No buttons. SDL2 shows a
// real dialog; the headless backend writes the text to stderr and answers with the first button.
// Relies on platform/window.h and platform/messages.h (MB_* styles, ID* results).
#pragma once
#include <cstdint>
#include <string>

#include "platform/window.h"

namespace plat {

// Shows `text` with `caption` over `owner` (may be null) and returns the button pressed (IDOK,
// IDCANCEL, IDYES, IDNO). When no dialog can be shown the text goes to stderr and the first
// button's result is returned.
int MessageBox(Window* owner, const std::string& text, const std::string& caption, uint32_t type);

// The text of the last message box asked for (tests).
const std::string& LastMessageBoxText();

}  // namespace plat
