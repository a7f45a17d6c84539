// Platform input state: key table, key messages with their key data, mouse messages with the
// swap setting, headless typing.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/QELInput.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/input.h"
#include "platform/platform.h"

namespace {

// The plat input state and the swap setting outlive each test, so both are cleared before and
// after it.
class PlatformInput : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResetInputState();
    plat::SetMouseButtonsSwapped(false);
  }
  void TearDown() override {
    plat::ResetInputState();
    plat::SetMouseButtonsSwapped(false);
  }
};

// Each key needs a unique positive DirectInput number and a unique name, and FindKey must return
// the table's own entry.
TEST(KeyTable, NamesAndNumbersAreUniqueAndScanCodesMatchDirectInput) {
  std::set<int> diks;
  std::set<std::string> names;
  for (const plat::KeyInfo& key : plat::KeyTable()) {
    EXPECT_TRUE(diks.insert(key.dik).second) << key.name;
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    EXPECT_GT(key.dik, 0) << key.name;
    // Pause and Num Lock are exempt from the scan code rule. For example, Left has scan 0x4B and
    // is extended, so its number is 0x4B | 0x80 = 0xCB, which is 203.
    if (key.dik != plat::DIK_PAUSE && key.dik != plat::DIK_NUMLOCK) {
      // A DirectInput number is the scan code with 0x80 for the extended keys.
      EXPECT_EQ(key.dik, key.scan | (key.extended ? 0x80 : 0)) << key.name;
    }
    EXPECT_EQ(plat::FindKey(key.name), &key);
  }
}

// Lower-case "return" and the aliases "Enter" and "AltGr" are found. Left and right Shift share
// VK_SHIFT but keep their own numbers, just as Return and KeypadEnter share VK_RETURN.
TEST(KeyTable, LookupByNameAliasAndCharacter) {
  struct Case {
    const char* name;
    uint32_t vk;
    int dik;
  } cases[] = {
      {"F11", plat::VK_F11, plat::DIK_F11},
      {"return", plat::VK_RETURN, plat::DIK_RETURN},
      {"Enter", plat::VK_RETURN, plat::DIK_RETURN},
      {"A", 'A', plat::DIK_A},
      {"Left", plat::VK_LEFT, plat::DIK_LEFT},
      {"LeftShift", plat::VK_SHIFT, plat::DIK_LSHIFT},
      {"RightShift", plat::VK_SHIFT, plat::DIK_RSHIFT},
      {"AltGr", plat::VK_MENU, plat::DIK_RMENU},
      {"KeypadEnter", plat::VK_RETURN, plat::DIK_NUMPADENTER},
  };
  for (const Case& c : cases) {
    const plat::KeyInfo* key = plat::FindKey(c.name);
    ASSERT_NE(key, nullptr) << c.name;
    EXPECT_EQ(key->vk, c.vk) << c.name;
    EXPECT_EQ(key->dik, c.dik) << c.name;
  }
  EXPECT_EQ(plat::FindKey("NoSuchKey"), nullptr);
  EXPECT_EQ(plat::FindKey(""), nullptr);

  // shift starts true to show that FindKeyForChar overwrites it: x needs no Shift, ? is Shift plus
  // the slash key, and a character with no key in the table yields nullptr.
  bool shift = true;
  EXPECT_EQ(plat::FindKeyForChar('x', &shift)->dik, plat::DIK_X);
  EXPECT_FALSE(shift);
  EXPECT_EQ(plat::FindKeyForChar('?', &shift)->dik, plat::DIK_SLASH);
  EXPECT_TRUE(shift);
  EXPECT_EQ(plat::FindKeyForChar('\xE9', &shift), nullptr);

  // With the first flag set, CharForKey gives the capital; with the second set, A gives 1. A key
  // without a character, such as F1, gives 0.
  const plat::KeyInfo& a = *plat::FindKey("A");
  EXPECT_EQ(plat::CharForKey(a, false, false), 'a');
  EXPECT_EQ(plat::CharForKey(a, true, false), 'A');
  EXPECT_EQ(plat::CharForKey(a, false, true), 1);
  EXPECT_EQ(plat::CharForKey(*plat::FindKey("F1"), false, false), 0);
  EXPECT_EQ(plat::CharForKey(*plat::FindKey("Return"), false, false), '\r');
}

// The key data follows the Windows layout: repeat count 1 in the low word, scan code 0x4B in bits
// 16 to 23, and the extended bit for this arrow key.
TEST_F(PlatformInput, KeyMessagesCarryScanCodeExtendedFlagAndRepeat) {
  const plat::KeyInfo& left = *plat::FindKey("Left");
  plat::InputMessage down = plat::NoteKey(left, true);
  EXPECT_EQ(down.message, plat::WM_KEYDOWN);
  EXPECT_EQ(down.wParam, plat::VK_LEFT);
  EXPECT_EQ(down.lParam, 1u | (0x4Bu << 16) | plat::KF_EXTENDED_BIT);
  EXPECT_TRUE(plat::IsKeyDown(plat::DIK_LEFT));

  // A second press while the key is held sets the repeat bit, which marks the key as already down.
  plat::InputMessage repeat = plat::NoteKey(left, true);
  EXPECT_NE(repeat.lParam & plat::KF_REPEAT_BIT, 0u);

  plat::InputMessage up = plat::NoteKey(left, false);
  EXPECT_EQ(up.message, plat::WM_KEYUP);
  EXPECT_EQ(up.lParam & (plat::KF_REPEAT_BIT | plat::KF_UP_BIT),
            plat::KF_REPEAT_BIT | plat::KF_UP_BIT);
  EXPECT_FALSE(plat::IsKeyDown(plat::DIK_LEFT));
}

// While Alt is held, each key message is a system one, Alt's own release included. After Alt is
// released, F10 alone still gives WM_SYSKEYDOWN.
TEST_F(PlatformInput, AltMakesSystemKeysUnlessControlIsHeld) {
  const plat::KeyInfo& alt = *plat::FindKey("LeftAlt");
  const plat::KeyInfo& ret = *plat::FindKey("Return");
  EXPECT_EQ(plat::NoteKey(alt, true).message, plat::WM_SYSKEYDOWN);
  plat::InputMessage enter = plat::NoteKey(ret, true);
  EXPECT_EQ(enter.message, plat::WM_SYSKEYDOWN);
  EXPECT_NE(enter.lParam & plat::KF_ALTDOWN_BIT, 0u);
  EXPECT_EQ(plat::NoteKey(ret, false).message, plat::WM_SYSKEYUP);
  EXPECT_EQ(plat::NoteKey(alt, false).message, plat::WM_SYSKEYUP);

  EXPECT_EQ(plat::NoteKey(*plat::FindKey("F10"), true).message, plat::WM_SYSKEYDOWN);
  // With left Control held, right Alt gives a plain WM_KEYDOWN. Left Control is never released
  // here, so AsyncKeyDown still reports it.
  plat::NoteKey(*plat::FindKey("LeftControl"), true);
  EXPECT_EQ(plat::NoteKey(*plat::FindKey("RightAlt"), true).message, plat::WM_KEYDOWN);
  EXPECT_TRUE(plat::AsyncKeyDown(plat::VK_MENU));
  EXPECT_TRUE(plat::AsyncKeyDown(plat::VK_CONTROL));
  EXPECT_FALSE(plat::AsyncKeyDown(plat::VK_SHIFT));
}

// The lParam packs the last position from NoteMouseMove: x 100 in the low word and y 50 in the
// high word.
TEST_F(PlatformInput, MouseMessagesFollowTheSwapSetting) {
  plat::NoteMouseMove(100, 50, 0, 0);
  plat::InputMessage msg = plat::NoteMouseButton(plat::kMouseLeft, true);
  EXPECT_EQ(msg.message, plat::WM_LBUTTONDOWN);
  EXPECT_EQ(msg.wParam, plat::MK_LBUTTON);
  EXPECT_EQ(msg.lParam, plat::MakeLong(100, 50));
  plat::NoteMouseButton(plat::kMouseLeft, false);

  // Swapping changes only the reported message: the physical left button sends WM_RBUTTONDOWN,
  // while AsyncKeyDown still reports VK_LBUTTON.
  plat::SetMouseButtonsSwapped(true);
  msg = plat::NoteMouseButton(plat::kMouseLeft, true);
  EXPECT_EQ(msg.message, plat::WM_RBUTTONDOWN);
  EXPECT_EQ(msg.wParam, plat::MK_RBUTTON);
  EXPECT_TRUE(plat::AsyncKeyDown(plat::VK_LBUTTON));  // the physical button

  // -240 is two notches of 120. The delta sits signed in the high word of wParam, and ReadMouse
  // hands the sum over once.
  msg = plat::NoteMouseWheel(-240);
  EXPECT_EQ(msg.message, plat::WM_MOUSEWHEEL);
  EXPECT_EQ(int16_t(plat::HiWord(msg.wParam)), -240);
  plat::MouseState state = plat::ReadMouse();
  EXPECT_EQ(state.wheel, -240);
  EXPECT_EQ(plat::ReadMouse().wheel, 0);  // consumed
}

// Typing "s X" gives three characters but four key downs, because X needs Shift pressed first;
// afterwards every key, Shift included, is up again.
TEST_F(PlatformInput, HeadlessTypingProducesKeysAndCharacters) {
  std::vector<plat::InputMessage> out;
  plat::headless::TypeText("s X", out);
  std::string chars;
  int keyDowns = 0;
  for (const plat::InputMessage& m : out) {
    if (m.message == plat::WM_CHAR) chars += char(m.wParam);
    if (m.message == plat::WM_KEYDOWN) ++keyDowns;
  }
  EXPECT_EQ(chars, "s X");
  EXPECT_EQ(keyDowns, 4);  // s, space, shift, x
  EXPECT_FALSE(plat::AsyncKeyDown(plat::VK_SHIFT));
  for (const plat::KeyInfo& key : plat::KeyTable())
    EXPECT_FALSE(plat::IsKeyDown(key.dik)) << key.name;

  out.clear();
  // A key with a character gives two messages, with the character second; an unknown name gives
  // false.
  EXPECT_TRUE(plat::headless::PressKey("Return", true, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].message, plat::WM_CHAR);
  EXPECT_EQ(out[1].wParam, uint32_t('\r'));
  EXPECT_FALSE(plat::headless::PressKey("Bogus", true, out));
}

// A press released before the read shows once as 0x80 and is cleared by the next read, so quick
// taps between polls are not lost.
TEST_F(PlatformInput, ATapBetweenTwoReadsShowsAsDownOnce) {
  const plat::KeyInfo* key = plat::FindKey("Return");
  ASSERT_NE(key, nullptr);
  uint8_t state[256];
  plat::NoteKey(*key, true);
  plat::NoteKey(*key, false);
  plat::ReadKeyboardState(state);
  EXPECT_EQ(state[key->dik], 0x80);  // pressed and released before the poll: seen once
  plat::ReadKeyboardState(state);
  EXPECT_EQ(state[key->dik], 0);
  plat::NoteKey(*key, true);
  plat::ReadKeyboardState(state);
  plat::ReadKeyboardState(state);
  EXPECT_EQ(state[key->dik], 0x80);  // held keys stay down
  plat::NoteKey(*key, false);
  plat::ReadKeyboardState(state);
  EXPECT_EQ(state[key->dik], 0);
}

// A click pressed and released between two reads (a touchpad tap, xdotool's click) shows as down
// once, in the platform's mouse state and in QELInput's message mode, which polls it.
TEST_F(PlatformInput, AClickBetweenTwoReadsShowsAsDownOnce) {
  plat::NoteMouseButton(plat::kMouseLeft, true);
  plat::NoteMouseButton(plat::kMouseLeft, false);
  EXPECT_TRUE(plat::ReadMouse().buttons[plat::kMouseLeft]);
  EXPECT_FALSE(plat::ReadMouse().buttons[plat::kMouseLeft]);
  plat::NoteMouseButton(plat::kMouseRight, true);
  plat::ReadMouse();
  EXPECT_TRUE(plat::ReadMouse().buttons[plat::kMouseRight]);  // held buttons stay down
  plat::NoteMouseButton(plat::kMouseRight, false);
  EXPECT_FALSE(plat::ReadMouse().buttons[plat::kMouseRight]);

  // Message mode, with the third Init argument false, on the headless backend gets the same latch
  // through Poll: the press shows in the first poll only.
  plat::SetBackend(plat::Backend::Headless);
  QELInput input;
  ASSERT_TRUE(input.Init(nullptr, nullptr, /*useDirectInput=*/false, false));
  for (const plat::InputMessage& m : {plat::NoteMouseButton(plat::kMouseLeft, true),
                                      plat::NoteMouseButton(plat::kMouseLeft, false)}) {
    input.HandleMessage(m.message, m.wParam, m.lParam);
  }
  input.Poll();
  EXPECT_TRUE(input.WasPressed(QELInput::kMouseLeftButton));
  input.Poll();
  EXPECT_FALSE(input.IsDown(QELInput::kMouseLeftButton));
}

// Slot 3 reads nothing until it is present. 70000 is clamped to 0xFFFF, the untouched y axis reads
// 0x8000, button 31 is the last one that counts, and slot 16 is refused, so only one joystick is
// counted.
TEST_F(PlatformInput, JoystickSlotsClampAndIgnoreBadInput) {
  plat::JoystickState state;
  EXPECT_FALSE(plat::ReadJoystick(3, state));
  plat::NoteJoystickPresent(3, true);
  plat::NoteJoystickAxis(3, 0, 70000);
  plat::NoteJoystickButton(3, 31, true);
  plat::NoteJoystickButton(3, 32, true);  // no such button
  plat::NoteJoystickPresent(16, true);    // no such slot
  ASSERT_TRUE(plat::ReadJoystick(3, state));
  EXPECT_EQ(state.x, 0xFFFF);
  EXPECT_EQ(state.y, 0x8000);
  EXPECT_TRUE(state.buttons[31]);
  EXPECT_EQ(plat::JoystickCount(), 1);
  plat::NoteJoystickPresent(3, false);
  EXPECT_EQ(plat::JoystickCount(), 0);
}

}  // namespace
