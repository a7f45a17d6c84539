// The choice of the game's language (game/Language.h).
#include "game/model/Language.h"

#include <algorithm>

// The codes are compared exactly. For example, chosen "", desktop {"fr", "de"} and available
// {"en", "de"} give "de". An empty available list gives "en".
std::string ChooseLanguage(const std::string& chosen, const std::vector<std::string>& desktop,
                           const std::vector<std::string>& available) {
  auto has = [&](const std::string& code) {
    return !code.empty() && std::find(available.begin(), available.end(), code) != available.end();
  };
  if (has(chosen)) return chosen;
  for (const std::string& language : desktop) {
    if (has(language)) return language;
  }
  return available.empty() ? "en" : available.front();
}
