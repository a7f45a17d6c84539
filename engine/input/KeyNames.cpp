// The built-in key names: a German keyboard's, the fallback the player's language replaces.
// Relies on: engine/input/KeyNames.h.
#include "engine/input/KeyNames.h"

#include <array>

namespace keytables {
namespace {

// One named input code. The code is used directly as an index into the 240-row table, so it must
// stay below kNameRows.
struct NamedCode {
  int code;
  const char* name;
};

// The German keyboard's keys. Latin-1 text: 0xDC is "Ü", 0xD6 "Ö", 0xC4 "Ä".
constexpr NamedCode kNames[] = {
    {1, "Escape"},
    {2, "1"},
    {3, "2"},
    {4, "3"},
    {5, "4"},
    {6, "5"},
    {7, "6"},
    {8, "7"},
    {9, "8"},
    {10, "9"},
    {11, "0"},
    {12, "Minus"},
    {13, "="},
    {14, "Back-Space"},
    {15, "Tab"},
    {16, "Q"},
    {17, "W"},
    {18, "E"},
    {19, "R"},
    {20, "T"},
    {21, "Y"},
    {22, "U"},
    {23, "I"},
    {24, "O"},
    {25, "P"},
    {26, "\xDC"},
    {27, "Plus"},
    {28, "Enter"},
    {29, "LControl"},
    {30, "A"},
    {31, "S"},
    {32, "D"},
    {33, "F"},
    {34, "G"},
    {35, "H"},
    {36, "J"},
    {37, "K"},
    {38, "L"},
    {39, "\xD6"},
    {40, "\xC4"},
    {41, "^"},
    {42, "LShift"},
    {43, "Backslash"},
    {44, "Z"},
    {45, "X"},
    {46, "C"},
    {47, "V"},
    {48, "B"},
    {49, "N"},
    {50, "M"},
    {51, "Komma"},
    {52, "Punkt"},
    {53, "Slash"},
    {54, "RShift"},
    {55, "Numpad Multiply"},
    {56, "LAlt"},
    {57, "Space"},
    {58, "Caps-Lock"},
    {59, "F1"},
    {60, "F2"},
    {61, "F3"},
    {62, "F4"},
    {63, "F5"},
    {64, "F6"},
    {65, "F7"},
    {66, "F8"},
    {67, "F9"},
    {68, "F10"},
    {69, "Num-Lock"},
    {70, "Scroll-Lock"},
    {71, "Numpad 7"},
    {72, "Numpad 8"},
    {73, "Numpad 9"},
    {74, "Numpad Minus"},
    {75, "Numpad 4"},
    {76, "Numpad 5"},
    {77, "Numpad 6"},
    {78, "Numpad Plus"},
    {79, "Numpad 1"},
    {80, "Numpad 2"},
    {81, "Numpad 3"},
    {82, "Numpad 0"},
    {83, "Numpad Komma"},
    {86, "Greater"},
    {87, "F11"},
    {88, "F12"},
    {156, "Numpad Enter"},
    {157, "RControl"},
    {158, "nax"},
    {160, "naz"},
    {181, "Numpad Divide"},
    {184, "RAlt"},
    {199, "Home"},
    {200, "Up"},
    {201, "PageUp"},
    {203, "Left"},
    {205, "Right"},
    {207, "End"},
    {208, "Down"},
    {209, "PageDown"},
    {210, "Insert"},
    {211, "Delete"},
    {212, "Mouse Left"},
    {213, "Mouse Right"},
    {214, "Mouse Up"},
    {215, "Mouse Down"},
    {216, "Mouse Left Button"},
    {217, "Mouse Right Button"},
    {218, "Mouse Middle Button"},
};

using NameTable = std::array<const char*, kNameRows>;

// The table is built once, on the first call, and kept until the program ends, so the returned
// name pointers stay valid.
const NameTable& Names() {
  static const NameTable table = [] {
    NameTable t{};
    // Rows 0 to 218 default to "na" and the rows above to an empty name, so every row holds a
    // string even where no key is listed.
    for (int i = 0; i < kNameRows; ++i) t[i] = i <= 218 ? "na" : "";
    // Listed names overwrite the defaults, and a code listed twice keeps its last name. Example:
    // code 84 is not listed and stays "na", while code 59 gets "F1".
    for (const NamedCode& n : kNames) t[n.code] = n.name;
    return t;
  }();
  return table;
}

}  // namespace

const char* BuiltInName(int code) {
  // Codes outside the table are rejected before indexing: -1 and 240 give null, and 239 gives an
  // empty name.
  if (code < 0 || code >= kNameRows) return nullptr;
  return Names()[code];
}

}  // namespace keytables
