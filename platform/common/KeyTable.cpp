// The platform's key table: every key with its script name, virtual-key code, set-1 scan code,
// extended flag and DirectInput key number, plus the US-layout characters the keys type.
// Relies on: platform/input.h.
#include <array>
#include <cctype>

#include "platform/input.h"

namespace plat {
namespace {

// Each row is name, virtual-key code, set-1 scan code, extended flag and DirectInput key number.
// The lookups return the first matching row, so where codes repeat the earlier row wins:
// VK_CONTROL finds LeftControl, VK_SHIFT LeftShift, VK_MENU LeftAlt and VK_RETURN Return. Rows
// that share a scan code, such as Keypad8 and Up at 0x48, or NumLock and Pause at 0x45, differ
// only in the extended flag.
constexpr KeyInfo kKeys[] = {
    {"Escape", VK_ESCAPE, 0x01, false, DIK_ESCAPE},
    {"1", '1', 0x02, false, DIK_1},
    {"2", '2', 0x03, false, DIK_2},
    {"3", '3', 0x04, false, DIK_3},
    {"4", '4', 0x05, false, DIK_4},
    {"5", '5', 0x06, false, DIK_5},
    {"6", '6', 0x07, false, DIK_6},
    {"7", '7', 0x08, false, DIK_7},
    {"8", '8', 0x09, false, DIK_8},
    {"9", '9', 0x0A, false, DIK_9},
    {"0", '0', 0x0B, false, DIK_0},
    {"Minus", VK_OEM_MINUS, 0x0C, false, DIK_MINUS},
    {"Equals", VK_OEM_PLUS, 0x0D, false, DIK_EQUALS},
    {"Back", VK_BACK, 0x0E, false, DIK_BACK},
    {"Tab", VK_TAB, 0x0F, false, DIK_TAB},
    {"Q", 'Q', 0x10, false, DIK_Q},
    {"W", 'W', 0x11, false, DIK_W},
    {"E", 'E', 0x12, false, DIK_E},
    {"R", 'R', 0x13, false, DIK_R},
    {"T", 'T', 0x14, false, DIK_T},
    {"Y", 'Y', 0x15, false, DIK_Y},
    {"U", 'U', 0x16, false, DIK_U},
    {"I", 'I', 0x17, false, DIK_I},
    {"O", 'O', 0x18, false, DIK_O},
    {"P", 'P', 0x19, false, DIK_P},
    {"LeftBracket", VK_OEM_4, 0x1A, false, DIK_LBRACKET},
    {"RightBracket", VK_OEM_6, 0x1B, false, DIK_RBRACKET},
    {"Return", VK_RETURN, 0x1C, false, DIK_RETURN},
    {"LeftControl", VK_CONTROL, 0x1D, false, DIK_LCONTROL},
    {"A", 'A', 0x1E, false, DIK_A},
    {"S", 'S', 0x1F, false, DIK_S},
    {"D", 'D', 0x20, false, DIK_D},
    {"F", 'F', 0x21, false, DIK_F},
    {"G", 'G', 0x22, false, DIK_G},
    {"H", 'H', 0x23, false, DIK_H},
    {"J", 'J', 0x24, false, DIK_J},
    {"K", 'K', 0x25, false, DIK_K},
    {"L", 'L', 0x26, false, DIK_L},
    {"Semicolon", VK_OEM_1, 0x27, false, DIK_SEMICOLON},
    {"Apostrophe", VK_OEM_7, 0x28, false, DIK_APOSTROPHE},
    {"Grave", VK_OEM_3, 0x29, false, DIK_GRAVE},
    {"LeftShift", VK_SHIFT, 0x2A, false, DIK_LSHIFT},
    {"Backslash", VK_OEM_5, 0x2B, false, DIK_BACKSLASH},
    {"Z", 'Z', 0x2C, false, DIK_Z},
    {"X", 'X', 0x2D, false, DIK_X},
    {"C", 'C', 0x2E, false, DIK_C},
    {"V", 'V', 0x2F, false, DIK_V},
    {"B", 'B', 0x30, false, DIK_B},
    {"N", 'N', 0x31, false, DIK_N},
    {"M", 'M', 0x32, false, DIK_M},
    {"Comma", VK_OEM_COMMA, 0x33, false, DIK_COMMA},
    {"Period", VK_OEM_PERIOD, 0x34, false, DIK_PERIOD},
    {"Slash", VK_OEM_2, 0x35, false, DIK_SLASH},
    {"RightShift", VK_SHIFT, 0x36, false, DIK_RSHIFT},
    {"KeypadMultiply", VK_MULTIPLY, 0x37, false, DIK_MULTIPLY},
    {"LeftAlt", VK_MENU, 0x38, false, DIK_LMENU},
    {"Space", VK_SPACE, 0x39, false, DIK_SPACE},
    {"CapsLock", VK_CAPITAL, 0x3A, false, DIK_CAPITAL},
    {"F1", VK_F1, 0x3B, false, DIK_F1},
    {"F2", VK_F2, 0x3C, false, DIK_F2},
    {"F3", VK_F3, 0x3D, false, DIK_F3},
    {"F4", VK_F4, 0x3E, false, DIK_F4},
    {"F5", VK_F5, 0x3F, false, DIK_F5},
    {"F6", VK_F6, 0x40, false, DIK_F6},
    {"F7", VK_F7, 0x41, false, DIK_F7},
    {"F8", VK_F8, 0x42, false, DIK_F8},
    {"F9", VK_F9, 0x43, false, DIK_F9},
    {"F10", VK_F10, 0x44, false, DIK_F10},
    {"NumLock", VK_NUMLOCK, 0x45, true, DIK_NUMLOCK},
    {"ScrollLock", VK_SCROLL, 0x46, false, DIK_SCROLL},
    {"Keypad7", VK_NUMPAD0 + 7, 0x47, false, DIK_NUMPAD7},
    {"Keypad8", VK_NUMPAD0 + 8, 0x48, false, DIK_NUMPAD8},
    {"Keypad9", VK_NUMPAD0 + 9, 0x49, false, DIK_NUMPAD9},
    {"KeypadMinus", VK_SUBTRACT, 0x4A, false, DIK_SUBTRACT},
    {"Keypad4", VK_NUMPAD0 + 4, 0x4B, false, DIK_NUMPAD4},
    {"Keypad5", VK_NUMPAD0 + 5, 0x4C, false, DIK_NUMPAD5},
    {"Keypad6", VK_NUMPAD0 + 6, 0x4D, false, DIK_NUMPAD6},
    {"KeypadPlus", VK_ADD, 0x4E, false, DIK_ADD},
    {"Keypad1", VK_NUMPAD0 + 1, 0x4F, false, DIK_NUMPAD1},
    {"Keypad2", VK_NUMPAD0 + 2, 0x50, false, DIK_NUMPAD2},
    {"Keypad3", VK_NUMPAD0 + 3, 0x51, false, DIK_NUMPAD3},
    {"Keypad0", VK_NUMPAD0 + 0, 0x52, false, DIK_NUMPAD0},
    {"KeypadPeriod", VK_DECIMAL, 0x53, false, DIK_DECIMAL},
    {"Oem102", VK_OEM_102, 0x56, false, DIK_OEM_102},
    {"F11", VK_F11, 0x57, false, DIK_F11},
    {"F12", VK_F12, 0x58, false, DIK_F12},
    {"KeypadEnter", VK_RETURN, 0x1C, true, DIK_NUMPADENTER},
    {"RightControl", VK_CONTROL, 0x1D, true, DIK_RCONTROL},
    {"KeypadDivide", VK_DIVIDE, 0x35, true, DIK_DIVIDE},
    {"PrintScreen", VK_SNAPSHOT, 0x37, true, DIK_SYSRQ},
    {"RightAlt", VK_MENU, 0x38, true, DIK_RMENU},
    {"Pause", VK_PAUSE, 0x45, false, DIK_PAUSE},
    {"Home", VK_HOME, 0x47, true, DIK_HOME},
    {"Up", VK_UP, 0x48, true, DIK_UP},
    {"PageUp", VK_PRIOR, 0x49, true, DIK_PRIOR},
    {"Left", VK_LEFT, 0x4B, true, DIK_LEFT},
    {"Right", VK_RIGHT, 0x4D, true, DIK_RIGHT},
    {"End", VK_END, 0x4F, true, DIK_END},
    {"Down", VK_DOWN, 0x50, true, DIK_DOWN},
    {"PageDown", VK_NEXT, 0x51, true, DIK_NEXT},
    {"Insert", VK_INSERT, 0x52, true, DIK_INSERT},
    {"Delete", VK_DELETE, 0x53, true, DIK_DELETE},
    {"LeftWin", VK_LWIN, 0x5B, true, DIK_LWIN},
    {"RightWin", VK_RWIN, 0x5C, true, DIK_RWIN},
    {"Apps", VK_APPS, 0x5D, true, DIK_APPS},
};

// A second spelling of a key; name must be a name that appears in kKeys.
struct Alias {
  const char* alias;
  const char* name;
};
// Aliases are tried only after no key name matches; "Shift" and "Ctrl" resolve to the left-hand
// keys, and "AltGr" to RightAlt.
constexpr Alias kAliases[] = {
    {"Enter", "Return"},         {"Esc", "Escape"},
    {"BackSpace", "Back"},       {"Shift", "LeftShift"},
    {"LShift", "LeftShift"},     {"RShift", "RightShift"},
    {"Control", "LeftControl"},  {"Ctrl", "LeftControl"},
    {"LControl", "LeftControl"}, {"RControl", "RightControl"},
    {"Alt", "LeftAlt"},          {"LAlt", "LeftAlt"},
    {"RAlt", "RightAlt"},        {"AltGr", "RightAlt"},
    {"PageDn", "PageDown"},      {"PgUp", "PageUp"},
    {"PgDn", "PageDown"},        {"Ins", "Insert"},
    {"Del", "Delete"},
};

// Case-insensitive ASCII comparison; the lengths are checked first, and each char goes through
// unsigned char so that tolower never receives a negative value. "pgup" equals "PgUp".
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Characters typed by the keys of a US layout without and with Shift, by DirectInput number.
struct CharPair {
  uint8_t dik;
  char plain;
  char shifted;
};
// Letters are absent because CharForKey derives them from the virtual-key code. Keypad keys type
// the same characters as the main block; Return, KeypadEnter, Back and Escape give the control
// characters 13, 13, 8 and 27.
constexpr CharPair kChars[] = {
    {DIK_1, '1', '!'},
    {DIK_2, '2', '@'},
    {DIK_3, '3', '#'},
    {DIK_4, '4', '$'},
    {DIK_5, '5', '%'},
    {DIK_6, '6', '^'},
    {DIK_7, '7', '&'},
    {DIK_8, '8', '*'},
    {DIK_9, '9', '('},
    {DIK_0, '0', ')'},
    {DIK_MINUS, '-', '_'},
    {DIK_EQUALS, '=', '+'},
    {DIK_LBRACKET, '[', '{'},
    {DIK_RBRACKET, ']', '}'},
    {DIK_SEMICOLON, ';', ':'},
    {DIK_APOSTROPHE, '\'', '"'},
    {DIK_GRAVE, '`', '~'},
    {DIK_BACKSLASH, '\\', '|'},
    {DIK_COMMA, ',', '<'},
    {DIK_PERIOD, '.', '>'},
    {DIK_SLASH, '/', '?'},
    {DIK_SPACE, ' ', ' '},
    {DIK_MULTIPLY, '*', '*'},
    {DIK_SUBTRACT, '-', '-'},
    {DIK_ADD, '+', '+'},
    {DIK_DIVIDE, '/', '/'},
    {DIK_TAB, '\t', '\t'},
    {DIK_RETURN, '\r', '\r'},
    {DIK_NUMPADENTER, '\r', '\r'},
    {DIK_BACK, '\b', '\b'},
    {DIK_ESCAPE, 27, 27},
};

}  // namespace

// A view of the static table; its pointers stay valid for the whole run.
std::span<const KeyInfo> KeyTable() { return kKeys; }

// Names are matched before aliases, and an alias is looked up again by its target name. A letter
// in either case finds its key, since "q" matches "Q". Returns nullptr for a name that matches
// nothing.
const KeyInfo* FindKey(std::string_view name) {
  for (const KeyInfo& key : kKeys) {
    if (SameName(name, key.name)) return &key;
  }
  for (const Alias& alias : kAliases) {
    if (SameName(name, alias.alias)) return FindKey(alias.name);
  }
  return nullptr;
}

const KeyInfo* FindKeyByDik(int dik) {
  for (const KeyInfo& key : kKeys) {
    if (key.dik == dik) return &key;
  }
  return nullptr;
}

// Both the scan code and the extended flag must match: scan 0x48 finds Keypad8 when not extended
// and Up when extended.
const KeyInfo* FindKeyByScan(uint8_t scan, bool extended) {
  for (const KeyInfo& key : kKeys) {
    if (key.scan == scan && key.extended == extended) return &key;
  }
  return nullptr;
}

// Returns the first row with the code, so the left-hand or main-block key for codes that two keys
// share.
const KeyInfo* FindKeyByVk(uint32_t vk) {
  for (const KeyInfo& key : kKeys) {
    if (key.vk == vk) return &key;
  }
  return nullptr;
}

// Lowercase letters need no Shift and uppercase ones do. Other characters are searched in kChars
// with the keypad rows skipped, so '+' resolves to Shift+Equals and '*' to Shift+8 rather than to
// keypad keys. In each row the plain character is tested before the shifted one. needsShift is
// false whenever nothing is found.
const KeyInfo* FindKeyForChar(char c, bool* needsShift) {
  bool shift = false;
  const KeyInfo* found = nullptr;
  if (c >= 'a' && c <= 'z') {
    found = FindKey(std::string_view(&c, 1));
  } else if (c >= 'A' && c <= 'Z') {
    found = FindKey(std::string_view(&c, 1));
    shift = true;
  } else {
    for (const CharPair& pair : kChars) {
      if (pair.dik == DIK_NUMPADENTER || pair.dik == DIK_MULTIPLY || pair.dik == DIK_SUBTRACT ||
          pair.dik == DIK_ADD || pair.dik == DIK_DIVIDE) {
        continue;  // keypad keys: the main block types these characters too
      }
      if (pair.plain == c) {
        found = FindKeyByDik(pair.dik);
        break;
      }
      if (pair.shifted == c) {
        found = FindKeyByDik(pair.dik);
        shift = true;
        break;
      }
    }
  }
  if (needsShift) *needsShift = found ? shift : false;
  return found;
}

// Letters come from the virtual-key code: Control gives 1..26 (Ctrl+C on 'C' gives 3), otherwise
// Shift picks upper case. With Control held, any other key types nothing except Return,
// KeypadEnter, Back and Escape. Keys without a row in kChars, such as the F-keys, give 0.
uint8_t CharForKey(const KeyInfo& key, bool shift, bool control) {
  if (key.vk >= 'A' && key.vk <= 'Z') {
    if (control) return static_cast<uint8_t>(key.vk - 'A' + 1);
    return static_cast<uint8_t>(shift ? key.vk : key.vk - 'A' + 'a');
  }
  if (control && key.dik != DIK_RETURN && key.dik != DIK_NUMPADENTER && key.dik != DIK_BACK &&
      key.dik != DIK_ESCAPE) {
    return 0;
  }
  for (const CharPair& pair : kChars) {
    if (pair.dik == key.dik) return static_cast<uint8_t>(shift ? pair.shifted : pair.plain);
  }
  return 0;
}

// The low bits hold a repeat count of 1 and bits 16..23 the scan code, with the flag bits added on
// top: a first press of Up gives 0x00480001 with the extended bit set.
uint32_t KeyData(const KeyInfo& key, bool down, bool wasDown, bool altHeld) {
  uint32_t data = 1u | (uint32_t(key.scan) << 16);
  if (key.extended) data |= KF_EXTENDED_BIT;
  if (altHeld) data |= KF_ALTDOWN_BIT;
  if (wasDown) data |= KF_REPEAT_BIT;
  if (!down) data |= KF_UP_BIT;
  return data;
}

}  // namespace plat
