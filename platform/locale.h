// The desktop's preferred language, for choosing the language of a program's texts. SDL2 asks the
// system (SDL_GetPreferredLocales: the user's UI languages on Windows and macOS, the locale
// variables on Linux); the headless backend, and SDL2 when it knows none, read the variables
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG as gettext does. Relies on the backend's table.
#pragma once
#include <string>
#include <vector>

namespace plat {

// The preferred locales' names ("de_DE", "en_US", "de"), language first, most preferred first;
// those without a language ("C", "POSIX") left out. Empty when the system names none.
std::vector<std::string> PreferredLocales();

// The locales the environment names for messages: LC_ALL, else LC_MESSAGES, else LANG (the first
// that is set and not empty) decides; when that is "C" or "POSIX", or none is set, the answer is
// empty, otherwise the non-empty entries of the list LANGUAGE ("fr:de:en") in order when it is
// set, else that variable's value. `get` reads a variable (null when unset).
std::vector<std::string> LocalesFromEnvironment(const char* (*get)(const char* name));

// The language code of a locale name, in lower case: "de" for "de_AT.UTF-8", "en" for "en-US",
// "de" for "de"; empty for "", "C", "C.UTF-8" and "POSIX".
std::string LanguageOfLocale(const std::string& locale);

}  // namespace plat
