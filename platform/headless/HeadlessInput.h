// Input for the headless backend's scripts: key presses by table name and typed characters,
// turned into the shared input state and the window messages a real keyboard would produce.
// Mouse and joystick scripting use the Note* calls of platform/input.h directly.
// Relies on: platform/input.h.
#pragma once
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace plat::headless {

// Presses or releases the key of that name (see FindKey). Appends the key message and, for a
// press that types a character, the WM_CHAR after it. False (nothing appended) for an unknown name.
bool PressKey(std::string_view name, bool down, std::vector<InputMessage>& out);
// Types one character as a US keyboard would: Shift down when needed, key down, WM_CHAR, key up,
// Shift up. A Latin-1 character no key types gives a lone WM_CHAR. Never fails.
void TypeChar(char c, std::vector<InputMessage>& out);
// Types every character of the text.
void TypeText(std::string_view text, std::vector<InputMessage>& out);

}  // namespace plat::headless
