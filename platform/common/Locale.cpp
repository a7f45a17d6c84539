// The preferred language (platform/locale.h): the backend's answer, else the environment's.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/common/Services.h"
#include "platform/locale.h"

namespace plat {

namespace {

const char* GetEnv(const char* name) { return std::getenv(name); }

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::vector<std::string> LocalesFromEnvironment(const char* (*get)(const char* name)) {
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (IsSet(locale = get(name))) break;
  }
  if (!IsSet(locale) || LanguageOfLocale(locale).empty()) return {};
  std::vector<std::string> locales;
  if (const char* list = get("LANGUAGE"); IsSet(list)) {
    const std::string languages = list;
    for (size_t from = 0; from < languages.size();) {
      const size_t end = std::min(languages.find(':', from), languages.size());
      if (end > from) locales.push_back(languages.substr(from, end - from));
      from = end + 1;
    }
  }
  if (locales.empty()) locales.push_back(locale);
  return locales;
}

std::string LanguageOfLocale(const std::string& locale) {
  std::string language;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (language == "c" || language == "posix") return "";
  return language;
}

std::vector<std::string> PreferredLocales() {
  // A port to a system without locale variables answers in its backend (SDL2 does on Windows:
  // the user's UI languages); the variables are the fallback everywhere.
  std::vector<std::string> locales;
  if (Services().preferredLocales) locales = Services().preferredLocales();
  std::erase_if(locales, [](const std::string& l) { return LanguageOfLocale(l).empty(); });
  if (locales.empty()) locales = LocalesFromEnvironment(GetEnv);
  std::erase_if(locales, [](const std::string& l) { return LanguageOfLocale(l).empty(); });
  return locales;
}

}  // namespace plat
