// SDL's names of the gamepad buttons and axes, as input scripts and recordings write them.
// Relies on: platform/input.h.
#include <cctype>

#include "platform/input.h"

namespace plat {
namespace {

// A name's position in the table is its button number, both for PadButtonName and for
// FindPadButton.
constexpr const char* kButtonNames[kPadButtonCount] = {"a",
                                                       "b",
                                                       "x",
                                                       "y",
                                                       "back",
                                                       "guide",
                                                       "start",
                                                       "leftstick",
                                                       "rightstick",
                                                       "leftshoulder",
                                                       "rightshoulder",
                                                       "dpup",
                                                       "dpdown",
                                                       "dpleft",
                                                       "dpright",
                                                       "misc1",
                                                       "paddle1",
                                                       "paddle2",
                                                       "paddle3",
                                                       "paddle4",
                                                       "touchpad"};
// As with the buttons, a name's position is its axis number.
constexpr const char* kAxisNames[kPadAxisCount] = {"leftx",  "lefty",       "rightx",
                                                   "righty", "lefttrigger", "righttrigger"};

// Only `a` is lowered, so the match ignores case only because every table name is lower-case:
// "LeftX" matches "leftx". Sizes are compared first, so a prefix never matches.
bool SameName(std::string_view a, const char* b) {
  const std::string_view other(b);
  if (a.size() != other.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != other[i]) return false;
  }
  return true;
}

}  // namespace

// A number out of range gives nullptr, which callers must check before printing.
const char* PadButtonName(int button) {
  return button >= 0 && button < kPadButtonCount ? kButtonNames[button] : nullptr;
}

const char* PadAxisName(int axis) {
  return axis >= 0 && axis < kPadAxisCount ? kAxisNames[axis] : nullptr;
}

// A linear search; -1 when nothing matches, as for an empty name.
int FindPadButton(std::string_view name) {
  for (int i = 0; i < kPadButtonCount; ++i) {
    if (SameName(name, kButtonNames[i])) return i;
  }
  return -1;
}

int FindPadAxis(std::string_view name) {
  for (int i = 0; i < kPadAxisCount; ++i) {
    if (SameName(name, kAxisNames[i])) return i;
  }
  return -1;
}

}  // namespace plat
