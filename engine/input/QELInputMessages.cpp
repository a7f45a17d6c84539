// QELInput's handling of window messages: the message-mode keys (each key found once, in the
// platform's key table, by the scan code and extended flag of its key data; AltGr), typed
// characters and the mouse button flags. Works on plain message values, so it runs without a
// window.
// Relies on: platform/input.h (the key table), platform/messages.h.
#include "engine/input/QELInput.h"

namespace {

constexpr int kLeftControl = 29;
constexpr int kRightAlt = 184;
constexpr int kLastKeyboardCode = 211;  // the codes above are the mouse's and the joysticks'

// The input code of a key message: the DirectInput number of the key of the platform's table
// that sends this scan code and extended flag (so right Shift, the keypad's Enter and the right
// Control and Alt keys are told from their left twins, and the keypad's navigation keys, sent
// without the extended flag when Num Lock is off, from the arrow block); 0 for no such key.
int KeyCode(uint32_t keyData) {
  const plat::KeyInfo* key = plat::FindKeyByScan(static_cast<uint8_t>((keyData >> 16) & 0xFF),
                                                 (keyData & plat::KF_EXTENDED_BIT) != 0);
  return key && key->dik <= kLastKeyboardCode ? key->dik : 0;
}

// The input code the callback of a typed character carries: that of the key whose messages carry
// the character's value as their virtual-key code (letters and digits their own keys); 0 for none.
int CharacterCode(uint32_t c) {
  const plat::KeyInfo* key = plat::FindKeyByVk(c);
  return key && key->dik <= kLastKeyboardCode ? key->dik : 0;
}

}  // namespace

void QELInput::TranslateKeyDown(uint32_t keyData) {
  const int code = KeyCode(keyData);
  if (code == 0) return;
  // AltGr arrives as a left Control press followed by right Alt: undo that Control press unless
  // the player was holding left Control already.
  if (code == kRightAlt && altGrMarker_ && !controlWasDown_) SetKey(kLeftControl, false);
  altGrMarker_ = code == kLeftControl;
  if (altGrMarker_) controlWasDown_ = down_[kLeftControl];
  SetKey(code, true);
}

void QELInput::TranslateKeyUp(uint32_t keyData) {
  altGrMarker_ = false;
  const int code = KeyCode(keyData);
  if (code != 0) SetKey(code, false);
}

void QELInput::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  uint32_t keyData = static_cast<uint32_t>(lParam);
  switch (message) {
    case plat::WM_ACTIVATE:
      if (directInput_) acquired_ = wParam != 0;
      return;
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
      if (!directInput_ && wParam <= 239) TranslateKeyDown(keyData);
      return;
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP:
      if (!directInput_ && wParam <= 239) TranslateKeyUp(keyData);
      return;
    case plat::WM_CHAR:
      if (callback_) {
        uint32_t c = static_cast<uint32_t>(wParam);
        callback_(kCallbackChar, c < 240 ? CharacterCode(c) : 0, static_cast<int>(c));
      }
      return;
    default: break;
  }
  if (message >= plat::WM_MOUSEMOVE && message <= plat::WM_MBUTTONDBLCLK) {
    SetKey(kMouseLeftButton, (wParam & plat::MK_LBUTTON) != 0);
    SetKey(kMouseRightButton, (wParam & plat::MK_RBUTTON) != 0);
    SetKey(kMouseMiddleButton, (wParam & plat::MK_MBUTTON) != 0);
  }
}
