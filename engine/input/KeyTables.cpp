// Built-in key names and the virtual-key translation table.
// Relies on: engine/input/KeyTables.h.
#include "engine/input/KeyTables.h"

#include <array>
#include <cstddef>

namespace keytables {
namespace {

// One named input code. It indexes a 240-row name table directly, so each listed code must stay
// below kNameRows; the largest listed is 218.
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

// The keys of a US English keyboard, in English; codes the German table names only for its own
// keys ("nax", "naz") stay unnamed.
constexpr NamedCode kEnglishNames[] = {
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
    {13, "Equals"},
    {14, "Backspace"},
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
    {26, "Left Bracket"},
    {27, "Right Bracket"},
    {28, "Enter"},
    {29, "Left Ctrl"},
    {30, "A"},
    {31, "S"},
    {32, "D"},
    {33, "F"},
    {34, "G"},
    {35, "H"},
    {36, "J"},
    {37, "K"},
    {38, "L"},
    {39, "Semicolon"},
    {40, "Apostrophe"},
    {41, "Grave Accent"},
    {42, "Left Shift"},
    {43, "Backslash"},
    {44, "Z"},
    {45, "X"},
    {46, "C"},
    {47, "V"},
    {48, "B"},
    {49, "N"},
    {50, "M"},
    {51, "Comma"},
    {52, "Period"},
    {53, "Slash"},
    {54, "Right Shift"},
    {55, "Numpad Multiply"},
    {56, "Left Alt"},
    {57, "Space"},
    {58, "Caps Lock"},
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
    {69, "Num Lock"},
    {70, "Scroll Lock"},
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
    {83, "Numpad Period"},
    {86, "Extra Backslash"},
    {87, "F11"},
    {88, "F12"},
    {156, "Numpad Enter"},
    {157, "Right Ctrl"},
    {181, "Numpad Divide"},
    {184, "Right Alt"},
    {199, "Home"},
    {200, "Up"},
    {201, "Page Up"},
    {203, "Left"},
    {205, "Right"},
    {207, "End"},
    {208, "Down"},
    {209, "Page Down"},
    {210, "Insert"},
    {211, "Delete"},
    {212, "Mouse Left"},
    {213, "Mouse Right"},
    {214, "Mouse Up"},
    {215, "Mouse Down"},
    {216, "Left Mouse Button"},
    {217, "Right Mouse Button"},
    {218, "Middle Mouse Button"},
};

// One translation pair. The virtual-key code indexes the 240-entry lookup array, so it must stay
// below kNameRows, and the input code is a row of the name tables.
struct VkCode {
  uint8_t vk;
  uint8_t code;
};

// Entries are sorted by virtual-key code and each key appears once, but several keys may share an
// input code (0x6E and 0xBE both give 52). The largest key, 0xE2 (226), fits the 240-entry array.
constexpr VkCode kTranslation[] = {
    {0x08, 14},  {0x09, 15},  {0x0D, 28},  {0x10, 42},  {0x11, 29},  {0x12, 56},  {0x1B, 1},
    {0x20, 57},  {0x21, 201}, {0x22, 209}, {0x23, 207}, {0x24, 199}, {0x25, 203}, {0x26, 200},
    {0x27, 205}, {0x28, 208}, {0x2D, 210}, {0x2E, 211}, {0x30, 11},  {0x31, 2},   {0x32, 3},
    {0x33, 4},   {0x34, 5},   {0x35, 6},   {0x36, 7},   {0x37, 8},   {0x38, 9},   {0x39, 10},
    {0x41, 30},  {0x42, 48},  {0x43, 46},  {0x44, 32},  {0x45, 18},  {0x46, 33},  {0x47, 34},
    {0x48, 35},  {0x49, 23},  {0x4A, 36},  {0x4B, 37},  {0x4C, 38},  {0x4D, 50},  {0x4E, 49},
    {0x4F, 24},  {0x50, 25},  {0x51, 16},  {0x52, 19},  {0x53, 31},  {0x54, 20},  {0x55, 22},
    {0x56, 47},  {0x57, 17},  {0x58, 45},  {0x59, 44},  {0x5A, 21},  {0x60, 82},  {0x61, 79},
    {0x62, 80},  {0x63, 81},  {0x64, 75},  {0x65, 76},  {0x66, 77},  {0x67, 71},  {0x68, 72},
    {0x69, 73},  {0x6A, 55},  {0x6B, 78},  {0x6D, 74},  {0x6E, 52},  {0x6F, 181}, {0x70, 59},
    {0x71, 60},  {0x72, 61},  {0x73, 62},  {0x74, 63},  {0x75, 64},  {0x76, 65},  {0x77, 66},
    {0x78, 67},  {0x79, 68},  {0x7A, 87},  {0x7B, 88},  {0x90, 69},  {0x91, 70},  {0xBA, 26},
    {0xBB, 27},  {0xBC, 51},  {0xBD, 53},  {0xBE, 52},  {0xBF, 43},  {0xC0, 39},  {0xDB, 12},
    {0xDC, 41},  {0xDD, 13},  {0xDE, 40},  {0xE2, 86},
};

using NameTable = std::array<const char*, kNameRows>;

// Builds one name table from a list whose length the template takes from the array, so the German
// and English lists are built the same way.
template <std::size_t N>
NameTable MakeNameTable(const NamedCode (&names)[N]) {
  NameTable t{};
  // Rows 0 to 218 start as "na" and the rest as an empty name, so codes a list leaves out still
  // get a string.
  for (int i = 0; i < kNameRows; ++i) t[i] = i <= 218 ? "na" : "";
  // Listed names overwrite the defaults, and a code listed twice keeps its last name. Example: the
  // English list has no 158, so that row stays "na".
  for (const NamedCode& n : names) t[n.code] = n.name;
  return t;
}

const NameTable& Names(NameSet set) {
  // Both tables are function-local statics. Both are built on the first call, whichever set is
  // asked for, and kept until the program ends, so the returned name pointers stay valid.
  static const NameTable german = MakeNameTable(kNames);
  static const NameTable english = MakeNameTable(kEnglishNames);
  // Any set other than NameSet::English gets the German names.
  return set == NameSet::English ? english : german;
}

// Built once on the first call from kTranslation and indexed by virtual-key code; each entry holds
// an input code.
const std::array<uint8_t, kNameRows>& VkTable() {
  static const std::array<uint8_t, kNameRows> table = [] {
    // The array starts zeroed, so any virtual-key code missing from kTranslation translates to 0,
    // whose row in the name tables is "na".
    std::array<uint8_t, kNameRows> t{};
    // A key listed twice would keep its last input code; the sorted list has none.
    for (const VkCode& e : kTranslation) t[e.vk] = e.code;
    return t;
  }();
  return table;
}

}  // namespace

const char* BuiltInName(int code, NameSet set) {
  // The same range check as the name tables: codes outside 0..239 give null instead of reading
  // past the array.
  if (code < 0 || code >= kNameRows) return nullptr;
  return Names(set)[code];
}

uint8_t TranslateVirtualKey(uint32_t vk) {
  // The argument is unsigned, so one test covers every out-of-range value; 240 and above give 0,
  // just like an unmapped key. Example: 0x41 gives 30, and 0xFF gives 0.
  if (vk >= uint32_t(kNameRows)) return 0;
  return VkTable()[vk];
}

}  // namespace keytables
