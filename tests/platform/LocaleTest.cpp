// The preferred language: the locale the environment names (LC_ALL, LC_MESSAGES, LANG, then the
// list LANGUAGE, as gettext reads them), its language code, and the headless backend's answer.
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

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
    const char* locale;
    const char* language;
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
      {{{"LANGUAGE", "de:en"}, {"LANG", "en_US.UTF-8"}}, "de", "de"},
      {{{"LANGUAGE", "en_GB:de"}, {"LC_ALL", "de_DE"}}, "en_GB", "en"},
      {{{"LANGUAGE", "de"}, {"LANG", "C"}}, "", ""},
      {{{"LANGUAGE", "de"}}, "", ""},
      {{{"LANGUAGE", ":de"}, {"LANG", "en_US"}}, "de", "de"},
  };
  for (const auto& c : cases) {
    g_env = &c.env;
    const std::string locale = plat::LocaleFromEnvironment(FakeEnv);
    std::string shown;
    for (const auto& [name, value] : c.env) shown += name + "=" + value + " ";
    EXPECT_EQ(locale, c.locale) << shown;
    EXPECT_EQ(plat::LanguageOfLocale(locale), c.language) << shown;
  }
  EXPECT_EQ(plat::LanguageOfLocale("DE-at"), "de");
  EXPECT_EQ(plat::LanguageOfLocale("pt_BR@euro"), "pt");
}

// The headless backend has no system to ask: the process's variables decide.
TEST(Locale, HeadlessBackendReadsTheVariables) {
  plat::SetBackend(plat::Backend::Headless);
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
  setenv("LANG", "de_AT.UTF-8", 1);
  EXPECT_EQ(plat::PreferredLocale(), "de_AT.UTF-8");
  setenv("LANG", "C", 1);
  EXPECT_EQ(plat::PreferredLocale(), "");
  unsetenv("LANG");
  EXPECT_EQ(plat::PreferredLocale(), "");
}

}  // namespace
