// QELInput's handling of window messages: the message-mode key translation (right Shift,
// extended keys, the keypad's navigation keys, AltGr), typed characters and the mouse button
// flags. Works on plain message values, so it runs without a window.
// Relies on: engine/input/KeyTables.h, platform/messages.h.
#include "engine/input/KeyTables.h"
#include "engine/input/QELInput.h"

namespace {

constexpr int kLeftShift = 42;
constexpr int kRightShift = 54;
constexpr int kReturn = 28;
constexpr int kKeypadEnter = 156;
constexpr int kLeftControl = 29;
constexpr int kRightControl = 157;
constexpr int kLeftAlt = 56;
constexpr int kRightAlt = 184;

int ScanCode(uint32_t keyData) { return (keyData >> 16) & 0xFF; }
bool IsExtended(uint32_t keyData) { return (keyData & plat::KF_EXTENDED_BIT) != 0; }

int ExtendedCode(int code) {
  switch (code) {
    case kReturn: return kKeypadEnter;
    case kLeftControl: return kRightControl;
    case kLeftAlt: return kRightAlt;
    default: return code;
  }
}

// Without the extended flag the navigation keys are the keypad's (Num Lock off).
int KeypadCode(int code) {
  switch (code) {
    case 199: return 71;
    case 200: return 72;
    case 201: return 73;
    case 203: return 75;
    case 205: return 77;
    case 207: return 79;
    case 208: return 80;
    case 209: return 81;
    case 210: return 82;
    case 211: return 83;
    default: return code;
  }
}

// Steps shared by press and release: table lookup and right Shift; 0 when not translated.
int BaseCode(uint32_t vk, uint32_t keyData) {
  int code = keytables::TranslateVirtualKey(vk);
  if (code == kLeftShift && ScanCode(keyData) == 0x36) code = kRightShift;
  return code;
}

}  // namespace

void QELInput::TranslateKeyDown(uint32_t vk, uint32_t keyData) {
  int code = BaseCode(vk, keyData);
  if (code == 0) return;
  bool markerSet = false;
  if (IsExtended(keyData)) {
    code = ExtendedCode(code);
    // AltGr arrives as a left Control press followed by right Alt: undo that Control press
    // unless the player was holding left Control already.
    if (code == kRightAlt && altGrMarker_ && !controlWasDown_) SetKey(kLeftControl, false);
  } else {
    code = KeypadCode(code);
    if (code == kLeftControl) {
      controlWasDown_ = down_[kLeftControl];
      altGrMarker_ = true;
      markerSet = true;
    }
  }
  if (!markerSet) altGrMarker_ = false;
  SetKey(code, true);
}

void QELInput::TranslateKeyUp(uint32_t vk, uint32_t keyData) {
  altGrMarker_ = false;
  int code = BaseCode(vk, keyData);
  if (code == 0) return;
  code = IsExtended(keyData) ? ExtendedCode(code) : KeypadCode(code);
  SetKey(code, false);
}

void QELInput::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  uint32_t keyData = static_cast<uint32_t>(lParam);
  switch (message) {
    case plat::WM_ACTIVATE:
      if (directInput_) acquired_ = wParam != 0;
      return;
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
      if (!directInput_ && wParam <= 239) TranslateKeyDown(static_cast<uint32_t>(wParam), keyData);
      return;
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP:
      if (!directInput_ && wParam <= 239) TranslateKeyUp(static_cast<uint32_t>(wParam), keyData);
      return;
    case plat::WM_CHAR:
      if (callback_) {
        uint32_t c = static_cast<uint32_t>(wParam);
        callback_(kCallbackChar, keytables::TranslateVirtualKey(c), static_cast<int>(c));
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
