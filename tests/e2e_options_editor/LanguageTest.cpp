// The language end to end: the options screen's "Language" row switches every text at once (on
// the options screen itself), the choice is saved and outlives a restart on a desktop of another
// language; a settings file from before the row existed loads and is saved back unchanged; and
// the options and editor screens in German.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/e2e_options_editor/GameCopy.h"
#include "game/app/GameSettings.h"

namespace {

const std::string kOpenOptions = "wait 300\n" + ClickAt(kTitleOptions) + "wait 300\n";
const std::string kLanguageArrow = "click 570 220\nwait 100\n";
const std::string kRest = "move 620 250\nwait 300\n";
const std::string kBack = "click 560 445\nwait 300\n";

using LanguageTest = GameCopyTest;

TEST_F(LanguageTest, OptionsRowSwitchesAtOnceAndTheChoiceOutlivesARestart) {
  // An English desktop: English until the arrow, German at once after it.
  ASSERT_EQ(Run(kOpenOptions + kRest + "capture @/before.png\n" + kLanguageArrow + kRest +
                "capture @/after.png\n" + kBack + "move 320 20\nwait 300\ncapture @/title.png\n"),
            0)
      << Output();
  ExpectReference(Path("before.png"), "options-language.png");
  ExpectReference(Path("after.png"), "de/options-language.png");
  ExpectReference(Path("title.png"), "de/title.png");
  EXPECT_EQ(Settings().GetValue("Language"), "de");

  // Restarted on the English desktop: still German; the arrow goes back to English, saved too.
  ASSERT_EQ(Run("wait 300\nmove 320 20\nwait 300\ncapture @/restart.png\n" + kOpenOptions +
                kLanguageArrow + kBack + "move 320 20\nwait 300\ncapture @/english.png\n"),
            0)
      << Output();
  // The water strip moves with the time; below it (y 140 to the buttons, whose focus ring is on
  // Play after a start and on Options after the options) the title is the German one.
  EXPECT_TRUE(
      SameArea(ReadCapture(Path("restart.png")), ReadCapture(Path("title.png")), 0, 140, 640, 290));
  ExpectReference(Path("english.png"), "title.png");
  EXPECT_EQ(Settings().GetValue("Language"), "en");

  // A German desktop does not override the English choice.
  SetLocale("de_DE.UTF-8");
  ASSERT_EQ(Run("wait 300\nmove 320 20\nwait 300\ncapture @/chosen.png\n"), 0) << Output();
  EXPECT_TRUE(SameArea(ReadCapture(Path("chosen.png")), ReadCapture(Path("english.png")), 0, 140,
                       640, 290));
}

// A settings file as the game wrote it before it had languages: every variable comes back as it
// was, no "Language" is added (the desktop keeps deciding), and the screen shows the values.
TEST_F(LanguageTest, AnOldSettingsFileLoadsUnchanged) {
  const std::map<std::string, std::string> old = {
      {"ControlLeft", "30"},      {"ControlRight", "32"},
      {"ControlUp", "17"},        {"ControlDown", "31"},
      {"ControlAction", "57"},    {"Volume", "70"},
      {GameSettings::kLook, "0"}, {GameSettings::kDifficulty, "2"},
      {"ShowIndicator", "1"},     {GameSettings::kHighestReachedLevel, "7"}};
  VariableStore store;
  for (const auto& [name, value] : old) store.SetValue(name, value);
  ASSERT_TRUE(game_.SaveSettings(store));
  ASSERT_EQ(Run(kOpenOptions + kRest + "capture @/old.png\n"), 0) << Output();
  ExpectReference(Path("old.png"), "options-old-settings.png");
  const VariableStore saved = Settings();
  for (const auto& [name, value] : old) EXPECT_EQ(saved.GetValue(name), value) << name;
  EXPECT_FALSE(saved.Has("Language"));
}

// The options screen (with a tool tip), a key being chosen, and the editor, in German.
TEST_F(LanguageTest, OptionsAndEditorInGerman) {
  SetLocale("de_DE.UTF-8");
  ASSERT_EQ(Run(kOpenOptions + "move 560 445\nwait 1500\ncapture @/options.png\n" +
                "click 200 301\nwait 100\nclick 200 301\nwait 50\ncapture @/choose.png\n" +
                "key Escape\nwait 300\nkey Escape\nwait 300\n" + ClickAt(kTitleEditor) +
                "wait 300\nmove 600 400\nwait 300\ncapture @/editor.png\n"),
            0)
      << Output();
  ExpectReference(Path("options.png"), "de/options.png");
  ExpectReference(Path("choose.png"), "de/options-choose-key.png");
  ExpectReference(Path("editor.png"), "de/editor.png");
}

}  // namespace
