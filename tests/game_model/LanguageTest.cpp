// The choice of the game's language from the saved choice and the desktop's locale: "de*" gives
// German, any other locale and none English, and a saved choice the table has wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/Language.h"
#include "platform/locale.h"

namespace {

TEST(Language, ChosenFromTheSettingAndTheDesktopsLocale) {
  const std::vector<std::string> available = {"en", "de"};
  const struct {
    const char* chosen;
    const char* locale;
    const char* language;
  } cases[] = {
      {"", "de_DE.UTF-8", "de"},
      {"", "de_AT", "de"},
      {"", "de", "de"},
      {"", "en_US.UTF-8", "en"},
      {"", "fr_FR", "en"},
      {"", "C", "en"},
      {"", "", "en"},
      {"en", "de_DE", "en"},
      {"de", "en_US", "de"},
      {"de", "", "de"},
      {"xx", "de_CH", "de"},
      {"xx", "fr_FR", "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseLanguage(c.chosen, {plat::LanguageOfLocale(c.locale)}, available), c.language)
        << "chosen " << c.chosen << ", locale " << c.locale;
  }
  // A third language is offered as soon as the table has it.
  EXPECT_EQ(ChooseLanguage("", {"fr"}, {"en", "de", "fr"}), "fr");
  EXPECT_EQ(ChooseLanguage("", {"de"}, {}), "en");
  // Several preferred languages: the first the table has, whatever the table's order.
  EXPECT_EQ(ChooseLanguage("", {"", "fr", "de", "en"}, available), "de");
  EXPECT_EQ(ChooseLanguage("", {"fr", "it"}, available), "en");
}

}  // namespace
