// The platform's input state shared by both backends: keyboard by DirectInput key number, mouse,
// asynchronous keys, the button-swap setting and the joystick slots, and the window messages
// each recorded transition produces.
// Relies on: platform/input.h; the backend's device start-up through its service table.
#include <cstdlib>
#include <cstring>

#include "platform/input.h"
#include "platform/common/Services.h"

namespace plat {

namespace {

// A joystick slot; its state is only reported while present is true.
struct Joystick {
  bool present = false;
  JoystickState state;
};

// The one shared input state behind S(): keys and tapped are indexed by DirectInput key number,
// buttons by physical mouse button, and dx, dy and wheel build up until ReadMouse takes and clears
// them.
struct State {
  bool keys[256] = {};
  // Keys that went down since the keyboard state was last read: a tap shorter than the time
  // between two reads still shows as down once, as a held key would.
  bool tapped[256] = {};
  int x = 0, y = 0;
  int dx = 0, dy = 0;
  int wheel = 0;
  bool buttons[3] = {};
  // Buttons pressed since the mouse was last read: a click whose press and release both fall
  // between two reads still shows as down once (as quick key taps do).
  bool buttonTapped[3] = {};
  // swapped holds the button-swap setting once swapRead says it has been decided, either from the
  // environment or by SetMouseButtonsSwapped.
  bool swapped = false;
  bool swapRead = false;
  Joystick joysticks[kMaxJoysticks];
};

// A function-local static, so the state exists from the first input call of any kind.
State& S() {
  static State state;
  return state;
}

bool EitherDown(uint8_t a, uint8_t b) { return S().keys[a] || S().keys[b]; }

// The buttons are stored by physical button but the flags are logical: with the swap on, a held
// physical right button reports MK_LBUTTON.
uint32_t MouseKeyFlags() {
  const State& s = S();
  bool left = s.buttons[MouseButtonsSwapped() ? kMouseRight : kMouseLeft];
  bool right = s.buttons[MouseButtonsSwapped() ? kMouseLeft : kMouseRight];
  uint32_t flags = 0;
  if (left) flags |= MK_LBUTTON;
  if (right) flags |= MK_RBUTTON;
  if (s.buttons[kMouseMiddle]) flags |= MK_MBUTTON;
  if (AsyncKeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (AsyncKeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

// Each coordinate is cut to a signed 16-bit value before packing, so a position left of or above
// the client area, such as -1, becomes 0xFFFF rather than being lost.
uint32_t PackPosition(int x, int y) {
  return MakeLong(static_cast<uint16_t>(static_cast<int16_t>(x)),
                  static_cast<uint16_t>(static_cast<int16_t>(y)));
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kMaxJoysticks; }

}  // namespace

// The key is recorded before Alt is tested, so pressing an Alt key itself already counts as Alt
// held. Alt without Control makes a system message (Alt+X gives WM_SYSKEYDOWN, Ctrl+Alt+X gives
// WM_KEYDOWN); F10 always does. The repeat bit is set on a press only when the key was already
// down, and always on a release.
InputMessage NoteKey(const KeyInfo& key, bool down) {
  State& s = S();
  bool wasDown = s.keys[key.dik];
  s.keys[key.dik] = down;
  if (down) s.tapped[key.dik] = true;
  bool alt = EitherDown(DIK_LMENU, DIK_RMENU);
  bool control = EitherDown(DIK_LCONTROL, DIK_RCONTROL);
  bool system = key.vk == VK_F10 || (!control && (alt || key.vk == VK_MENU));
  InputMessage msg;
  msg.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  msg.wParam = key.vk;
  msg.lParam = KeyData(key, down, down ? wasDown : true, alt && !control);
  return msg;
}

InputMessage NoteMouseMove(int x, int y, int dx, int dy) {
  State& s = S();
  s.x = x;
  s.y = y;
  // Relative motion adds up across events until ReadMouse returns and clears it.
  s.dx += dx;
  s.dy += dy;
  return {WM_MOUSEMOVE, MouseKeyFlags(), PackPosition(x, y)};
}

InputMessage NoteMouseButton(MouseButton button, bool down) {
  State& s = S();
  // A button outside left..middle records nothing and returns a default-constructed message.
  if (button < kMouseLeft || button > kMouseMiddle) return {};
  s.buttons[button] = down;
  if (down) s.buttonTapped[button] = true;
  MouseButton logical = button;
  // Only left and right trade places under the swap; the message tables are indexed by the logical
  // button in the order left, right, middle.
  if (MouseButtonsSwapped() && button != kMouseMiddle) {
    logical = button == kMouseLeft ? kMouseRight : kMouseLeft;
  }
  static constexpr uint32_t kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr uint32_t kUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  return {down ? kDown[logical] : kUp[logical], MouseKeyFlags(), PackPosition(s.x, s.y)};
}

InputMessage NoteMouseWheel(int delta) {
  State& s = S();
  s.wheel += delta;
  // wParam carries the key flags in one 16-bit half and the signed delta in the other, so a delta
  // of -120 stays negative once unpacked.
  uint32_t wParam = MakeLong(static_cast<uint16_t>(MouseKeyFlags()),
                             static_cast<uint16_t>(static_cast<int16_t>(delta)));
  return {WM_MOUSEWHEEL, wParam, PackPosition(s.x, s.y)};
}

void NoteJoystickPresent(int slot, bool present, bool gamepad) {
  if (!ValidSlot(slot)) return;
  // The slot is cleared completely on every change, and it is a gamepad only while it is present.
  S().joysticks[slot] = Joystick{};
  S().joysticks[slot].present = present;
  S().joysticks[slot].state.gamepad = present && gamepad;
}

void NoteJoystickAxis(int slot, int axis, int value) {
  if (!ValidSlot(slot) || !S().joysticks[slot].present) return;
  // Axis values are clamped to 0..0xFFFF: 70000 is stored as 65535 and -5 as 0. Only axes 0 and 1
  // are kept; any other axis is ignored.
  if (value < 0) value = 0;
  if (value > 0xFFFF) value = 0xFFFF;
  if (axis == 0) S().joysticks[slot].state.x = value;
  if (axis == 1) S().joysticks[slot].state.y = value;
}

void NoteJoystickButton(int slot, int button, bool down) {
  if (!ValidSlot(slot) || !S().joysticks[slot].present) return;
  if (button < 0 || button >= kJoystickButtons) return;
  S().joysticks[slot].state.buttons[button] = down;
}

void NotePadAxis(int slot, int axis, int value) {
  if (!ValidSlot(slot) || !S().joysticks[slot].present) return;
  JoystickState& state = S().joysticks[slot].state;
  if (!state.gamepad || axis < 0 || axis >= kPadAxisCount) return;
  if (value < 0) value = 0;
  if (value > 0xFFFF) value = 0xFFFF;
  state.axes[axis] = value;
  // The left stick is copied into x and y as well, so code that reads only the plain joystick axes
  // still follows a gamepad.
  if (axis == kPadLeftX) state.x = value;
  if (axis == kPadLeftY) state.y = value;
}

// Clears held keys, taps, motion and buttons, but keeps the mouse position, the swap setting, and
// which joystick slots are present and which are gamepads; their axes and buttons go back to zero.
void ResetInputState() {
  State& s = S();
  std::memset(s.keys, 0, sizeof(s.keys));
  std::memset(s.tapped, 0, sizeof(s.tapped));
  s.dx = s.dy = s.wheel = 0;
  for (bool& b : s.buttons) b = false;
  for (bool& b : s.buttonTapped) b = false;
  for (Joystick& j : s.joysticks) {
    const bool present = j.present;
    const bool gamepad = j.state.gamepad;
    j = Joystick{};
    j.present = present;
    j.state.gamepad = gamepad;
  }
}

// Each key still down yields a key-up message, and NoteKey clears it as it does so.
void ReleaseHeldKeys(std::vector<InputMessage>& out) {
  for (const KeyInfo& key : KeyTable()) {
    if (IsKeyDown(key.dik)) out.push_back(NoteKey(key, false));
  }
}

// A key held now, or tapped since the last read, reads as 0x80. The taps are cleared afterwards,
// so a second read straight after shows only the keys still held.
void ReadKeyboardState(uint8_t state[256]) {
  State& s = S();
  for (int i = 0; i < 256; ++i) state[i] = (s.keys[i] || s.tapped[i]) ? 0x80 : 0;
  std::memset(s.tapped, 0, sizeof(s.tapped));
}

bool IsKeyDown(int dik) { return dik >= 0 && dik < 256 && S().keys[dik]; }

// Mouse buttons are answered by physical button, with no swap. The unsided Shift, Control and Menu
// codes mean either side; other codes fall back to the key table, which matches any row with that
// virtual-key code.
bool AsyncKeyDown(uint32_t vk) {
  const State& s = S();
  switch (vk) {
    case VK_LBUTTON: return s.buttons[kMouseLeft];
    case VK_RBUTTON: return s.buttons[kMouseRight];
    case VK_MBUTTON: return s.buttons[kMouseMiddle];
    case VK_SHIFT: return EitherDown(DIK_LSHIFT, DIK_RSHIFT);
    case VK_CONTROL: return EitherDown(DIK_LCONTROL, DIK_RCONTROL);
    case VK_MENU: return EitherDown(DIK_LMENU, DIK_RMENU);
    case VK_LSHIFT: return s.keys[DIK_LSHIFT];
    case VK_RSHIFT: return s.keys[DIK_RSHIFT];
    case VK_LCONTROL: return s.keys[DIK_LCONTROL];
    case VK_RCONTROL: return s.keys[DIK_RCONTROL];
    case VK_LMENU: return s.keys[DIK_LMENU];
    case VK_RMENU: return s.keys[DIK_RMENU];
    default: break;
  }
  for (const KeyInfo& key : KeyTable()) {
    if (key.vk == vk && s.keys[key.dik]) return true;
  }
  return false;
}

// Every read consumes the built-up motion, wheel and button taps, so only one reader should poll
// the mouse each frame.
MouseState ReadMouse() {
  State& s = S();
  MouseState m;
  m.x = s.x;
  m.y = s.y;
  m.dx = s.dx;
  m.dy = s.dy;
  m.wheel = s.wheel;
  for (int i = 0; i < 3; ++i) {
    m.buttons[i] = s.buttons[i] || s.buttonTapped[i];
    s.buttonTapped[i] = false;
  }
  s.dx = s.dy = s.wheel = 0;
  return m;
}

void GetClientMousePos(int& x, int& y) {
  x = S().x;
  y = S().y;
}

bool MouseButtonsSwapped() {
  State& s = S();
  // The environment is read once, on the first call; only the exact value "1" turns the swap on.
  if (!s.swapRead) {
    const char* env = std::getenv("RIVULON_SWAP_BUTTONS");
    s.swapped = env && std::strcmp(env, "1") == 0;
    s.swapRead = true;
  }
  return s.swapped;
}

void SetMouseButtonsSwapped(bool swapped) {
  S().swapped = swapped;
  // Marks the setting as decided, so the environment variable is never consulted afterwards.
  S().swapRead = true;
}

bool ReadJoystick(int slot, JoystickState& out) {
  if (!ValidSlot(slot) || !S().joysticks[slot].present) return false;
  out = S().joysticks[slot].state;
  return true;
}

int JoystickCount() {
  int n = 0;
  // Counts the slots marked present; a slot that was never set counts as absent.
  for (const Joystick& j : S().joysticks) n += j.present ? 1 : 0;
  return n;
}

int AttachVirtualPad() { return Services().attachVirtualPad(); }

bool SetVirtualPadButton(int handle, int button, bool down) {
  // Out-of-range buttons and axes are refused here, before the backend is asked.
  if (button < 0 || button >= kPadButtonCount) return false;
  return Services().setVirtualPadButton(handle, button, down);
}

bool SetVirtualPadAxis(int handle, int axis, int value) {
  if (axis < 0 || axis >= kPadAxisCount) return false;
  return Services().setVirtualPadAxis(handle, axis, value);
}

bool DetachVirtualPad(int handle) { return Services().detachVirtualPad(handle); }

bool OpenInputDevices() { return Services().openInputDevices(); }

void CloseInputDevices() { Services().closeInputDevices(); }

}  // namespace plat
