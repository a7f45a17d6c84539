// Key names: the German built-in rows, "na%d" for unnamed keys, joystick names, names given in
// their place (a device's, a language's) cut to 24 characters until the built-in ones come back.
#include <gtest/gtest.h>

#include <utility>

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

TEST(KeyName, GivenNamesReplaceRowsCutTo24CharactersUntilTheBuiltInOnesReturn) {
  QELInput input;
  input.SetKeyName(28, "A very long key name that goes on");
  EXPECT_STREQ(input.KeyName(28), "A very long key name tha");
  input.SetKeyName(84, "Sys Req");
  EXPECT_STREQ(input.KeyName(84), "Sys Req");
  input.SetKeyName(240, "ignored");
  EXPECT_STREQ(input.KeyName(240), "Joystick 0 Button 18");
  input.SetKeyName(51, "Comma");
  EXPECT_STREQ(input.KeyName(51), "Comma");
  input.UseBuiltInNames();
  for (const auto& [code, name] : {std::pair{28, "Enter"}, {84, "na84"}, {51, "Komma"}})
    EXPECT_STREQ(input.KeyName(code), name) << code;
}

}  // namespace
