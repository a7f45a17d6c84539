// The language of the game's texts: the one the player chose (the variable "Language") when the
// text table has it, else the language of the desktop's preferred locale when the table has it,
// else the table's first language, English. Relies on the standard library only; the locale's
// language code comes from platform/locale.h.
#pragma once
#include <string>
#include <vector>

// `available` lists the text table's language codes, English first; `chosen` is the saved
// choice ("" when none), `desktop` the language code of the preferred locale ("" when none).
std::string ChooseLanguage(const std::string& chosen, const std::string& desktop,
                           const std::vector<std::string>& available);
