// The language of the game's texts: the one the player chose (the variable "Language") when the
// text table has it, else the first of the desktop's preferred languages that the table has,
// else the table's first language, English. Relies on the standard library only; the locale's
// language code comes from platform/locale.h.
#pragma once
#include <string>
#include <vector>

// `available` lists the text table's language codes, English first; `chosen` is the saved
// choice ("" when none), `desktop` the language codes of the desktop's preferred locales, most
// preferred first (empty entries are skipped).
std::string ChooseLanguage(const std::string& chosen, const std::vector<std::string>& desktop,
                           const std::vector<std::string>& available);
