// Key names: the German built-in rows, the English set in their place, "na%d" for unnamed keys,
// joystick names, device names cut to 24 characters.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/QELInput.h"

namespace {

TEST(KeyName, BuiltInJoystickAndOutOfRangeNames) {
  QELInput input;
  struct Case {
    int code;
    const char* name;
  } cases[] = {
      {1, "Escape"},
      {84, "na84"},
      {0, "na0"},
      {158, "nax"},
      {160, "naz"},
      {26, "\xDC"},
      {39, "\xD6"},
      {40, "\xC4"},
      {51, "Komma"},
      {52, "Punkt"},
      {156, "Numpad Enter"},
      {184, "RAlt"},
      {218, "Mouse Middle Button"},
      {219, "Joystick 0 Left"},
      {222, "Joystick 0 Down"},
      {223, "Joystick 0 Button 1"},
      {255, "Joystick 1 Left"},
      {794, "Joystick 15 Button 32"},
      {795, "na"},
      {-1, "na"},
  };
  for (const Case& c : cases) EXPECT_STREQ(input.KeyName(c.code), c.name) << c.code;
}

// The English set names the keys of a US keyboard in English (plain ASCII, at most 24
// characters); switching back restores the German names.
TEST(KeyName, EnglishSetReplacesTheGermanNamesAndBack) {
  QELInput input;
  input.UseBuiltInNames(keytables::NameSet::English);
  struct Case {
    int code;
    const char* english;
    const char* german;
  } cases[] = {
      {51, "Comma", "Komma"},
      {52, "Period", "Punkt"},
      {26, "Left Bracket", "\xDC"},
      {39, "Semicolon", "\xD6"},
      {40, "Apostrophe", "\xC4"},
      {42, "Left Shift", "LShift"},
      {83, "Numpad Period", "Numpad Komma"},
      {158, "na158", "nax"},
      {57, "Space", "Space"},
      {218, "Middle Mouse Button", "Mouse Middle Button"},
      {219, "Joystick 0 Left", "Joystick 0 Left"},
  };
  for (const Case& c : cases) EXPECT_STREQ(input.KeyName(c.code), c.english) << c.code;
  for (int code = 0; code < keytables::kNameRows; ++code) {
    const std::string english = keytables::BuiltInName(code, keytables::NameSet::English);
    EXPECT_LE(english.size(), size_t(keytables::kNameLength)) << code;
    for (char c : english) EXPECT_LT(uint8_t(c), 0x80) << "not plain English: " << english;
  }
  input.UseBuiltInNames(keytables::NameSet::German);
  for (const Case& c : cases) EXPECT_STREQ(input.KeyName(c.code), c.german) << c.code;
}

TEST(KeyName, DeviceNamesReplaceRowsCutTo24Characters) {
  QELInput input;
  input.SetKeyName(28, "A very long key name that goes on");
  EXPECT_STREQ(input.KeyName(28), "A very long key name tha");
  input.SetKeyName(84, "Sys Req");
  EXPECT_STREQ(input.KeyName(84), "Sys Req");
  input.SetKeyName(240, "ignored");
  EXPECT_STREQ(input.KeyName(240), "Joystick 0 Button 18");
}

}  // namespace
