// The preferred languages: the locales the environment names (LC_ALL, LC_MESSAGES, LANG, then the
// list LANGUAGE, as gettext reads them), their language codes, the game's choice among the
// languages it has, and the headless backend's answer.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/Language.h"
#include "platform/locale.h"
#include "platform/platform.h"

namespace {

const std::map<std::string, std::string>* g_env = nullptr;

const char* FakeEnv(const char* name) {
  auto it = g_env->find(name);
  return it == g_env->end() ? nullptr : it->second.c_str();
}

TEST(Locale, EnvironmentAndLanguageCode) {
  const struct {
    std::map<std::string, std::string> env;
    const char* locales;   // joined with ":"
    const char* language;  // of the first
  } cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8", "de"},
      {{{"LANG", "de_AT"}}, "de_AT", "de"},
      {{{"LANG", "de"}}, "de", "de"},
      {{{"LANG", "en_US.UTF-8"}}, "en_US.UTF-8", "en"},
      {{{"LANG", "fr_FR"}}, "fr_FR", "fr"},
      {{{"LANG", "C"}}, "", ""},
      {{{"LANG", "C.UTF-8"}}, "", ""},
      {{{"LANG", "POSIX"}}, "", ""},
      {{}, "", ""},
      {{{"LANG", ""}}, "", ""},
      // The order of the variables, and LANGUAGE only over a real locale.
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "de_DE.UTF-8", "de"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_CH"}, {"LANG", "en_US"}}, "de_CH", "de"},
      {{{"LANGUAGE", "de:en"}, {"LANG", "en_US.UTF-8"}}, "de:en", "de"},
      {{{"LANGUAGE", "en_GB:de"}, {"LC_ALL", "de_DE"}}, "en_GB:de", "en"},
      {{{"LANGUAGE", "fr:de"}, {"LANG", "fr_FR.UTF-8"}}, "fr:de", "fr"},
      {{{"LANGUAGE", "de"}, {"LANG", "C"}}, "", ""},
      {{{"LANGUAGE", "de"}}, "", ""},
      {{{"LANGUAGE", ":de::"}, {"LANG", "en_US"}}, "de", "de"},
  };
  for (const auto& c : cases) {
    g_env = &c.env;
    const std::vector<std::string> locales = plat::LocalesFromEnvironment(FakeEnv);
    std::string shown, joined;
    for (const auto& [name, value] : c.env) shown += name + "=" + value + " ";
    for (const std::string& l : locales) joined += (joined.empty() ? "" : ":") + l;
    EXPECT_EQ(joined, c.locales) << shown;
    EXPECT_EQ(plat::LanguageOfLocale(locales.empty() ? "" : locales[0]), c.language) << shown;
  }
  EXPECT_EQ(plat::LanguageOfLocale("DE-at"), "de");
  EXPECT_EQ(plat::LanguageOfLocale("pt_BR@euro"), "pt");
}

// A list names the languages in order of preference: the first one the game has wins, so that
// "fr:de" gives German rather than the fallback English.
TEST(Locale, TheFirstListedLanguageTheGameHasIsChosen) {
  const std::vector<std::string> available = {"en", "de"};
  const struct {
    std::map<std::string, std::string> env;
    const char* language;
  } cases[] = {
      {{{"LANGUAGE", "fr:de"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
      {{{"LANGUAGE", "fr_CA:pt:de_AT:en"}, {"LANG", "en_US"}}, "de"},
      {{{"LANGUAGE", "fr:en:de"}, {"LANG", "de_DE"}}, "en"},
      {{{"LANGUAGE", "fr:it"}, {"LANG", "de_DE"}}, "en"},
  };
  for (const auto& c : cases) {
    g_env = &c.env;
    std::vector<std::string> languages;
    for (const std::string& l : plat::LocalesFromEnvironment(FakeEnv))
      languages.push_back(plat::LanguageOfLocale(l));
    EXPECT_EQ(ChooseLanguage("", languages, available), c.language) << c.env.at("LANGUAGE");
  }
}

// The headless backend has no system to ask: the process's variables decide.
TEST(Locale, HeadlessBackendReadsTheVariables) {
  plat::SetBackend(plat::Backend::Headless);
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
  setenv("LANG", "de_AT.UTF-8", 1);
  EXPECT_EQ(plat::PreferredLocales(), std::vector<std::string>{"de_AT.UTF-8"});
  setenv("LANGUAGE", "fr:de", 1);
  EXPECT_EQ(plat::PreferredLocales(), (std::vector<std::string>{"fr", "de"}));
  unsetenv("LANGUAGE");
  setenv("LANG", "C", 1);
  EXPECT_TRUE(plat::PreferredLocales().empty());
  unsetenv("LANG");
  EXPECT_TRUE(plat::PreferredLocales().empty());
}

}  // namespace
