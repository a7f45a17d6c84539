// The desktop's preferred language, for choosing the language of a program's texts. SDL2 asks the
// system (SDL_GetPreferredLocales: the user's UI languages on Windows and macOS, the locale
// variables on Linux); the headless backend, and SDL2 when it knows none, read the variables
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG as gettext does. Relies on the backend's table.
#pragma once
#include <string>

namespace plat {

// The most preferred locale's name ("de_DE", "en_US", "de"), language first; empty when the
// system names none, or only "C" / "POSIX".
std::string PreferredLocale();

// The locale the environment names for messages: LC_ALL, else LC_MESSAGES, else LANG (the first
// that is set and not empty) decides; when that is "C" or "POSIX", or none is set, the answer is
// empty, otherwise the first non-empty entry of the list LANGUAGE ("de:en") when it is set, else
// that variable's value. `get` reads a variable (null when unset).
std::string LocaleFromEnvironment(const char* (*get)(const char* name));

// The language code of a locale name, in lower case: "de" for "de_AT.UTF-8", "en" for "en-US",
// "de" for "de"; empty for "", "C", "C.UTF-8" and "POSIX".
std::string LanguageOfLocale(const std::string& locale);

}  // namespace plat
