// The headless backend's clipboard: a text in memory. Relies on nothing.
#pragma once
#include <string>

namespace plat::headless {

void SetClipboard(const std::string& text);
bool HasClipboard();
bool GetClipboard(std::string& text);
// Empties the clipboard (test set-up).
void ClearClipboard();

}  // namespace plat::headless
