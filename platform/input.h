// Keyboard, mouse and joystick state of the platform, shared by both backends.
// Owns: the key table (name -> virtual key, scan code, DirectInput key number), the keyboard
// state by DirectInput key number, the mouse (client position, physical buttons, relative motion
// and wheel gathered since the last read), the asynchronous key state, the mouse-button swap
// setting and 16 joystick slots. The backends feed it: the SDL2 event pump through
// platform/sdl2/SdlInput.h, the headless input script through the Note* calls below. Each Note*
// call also returns the window message the transition produces, so the caller can queue it.
// Relies on: keycodes.h, messages.h, dik.h. One thread; nothing is locked.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dik.h"
#include "platform/keycodes.h"
#include "platform/messages.h"

namespace plat {

// One physical key: its name for input scripts, the virtual-key code its key messages carry in
// wParam, its set-1 scan code and extended flag (the key-data bits of lParam) and its
// DirectInput key number.
struct KeyInfo {
  const char* name;
  uint32_t vk;
  uint8_t scan;
  bool extended;
  uint8_t dik;
};

// Every key of the table, in DirectInput key order.
std::span<const KeyInfo> KeyTable();
// The key of that name ("F11", "Return", "A", "Left", "LeftShift"; aliases such as "Enter",
// "Esc", "Shift", "Ctrl", "Alt"), compared without regard to case; null when unknown.
const KeyInfo* FindKey(std::string_view name);
// The key with that DirectInput key number; null when no key has it.
const KeyInfo* FindKeyByDik(int dik);
// The key whose messages carry that scan code and extended flag (bits 16..24 of the key data);
// null when no key does.
const KeyInfo* FindKeyByScan(uint8_t scan, bool extended);
// The first key of the table (in DirectInput key order) whose messages carry that virtual-key
// code, so the left or main-block key of a pair; null when no key does.
const KeyInfo* FindKeyByVk(uint32_t vk);
// The key that types `c` on a US layout and whether Shift is needed; null for other characters.
const KeyInfo* FindKeyForChar(char c, bool* needsShift);
// The character a key types on a US layout with the given modifiers (Control+letter gives the
// control characters 1..26; Back 8, Tab 9, Return 13, Escape 27); 0 when it types none.
uint8_t CharForKey(const KeyInfo& key, bool shift, bool control);

// The key-data word of lParam for a key message: repeat count 1, scan code, extended flag,
// Alt-held context bit, previous state and transition bits.
uint32_t KeyData(const KeyInfo& key, bool down, bool wasDown, bool altHeld);

// A window message as the platform hands it to the window procedure.
struct InputMessage {
  uint32_t message = WM_NULL;  // WM_NULL: nothing to send
  uint32_t wParam = 0;
  uint32_t lParam = 0;
};

// Physical mouse buttons.
enum MouseButton : int { kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2 };

// --- Feeding the state (backends and input scripts) ---------------------------------------

// Records a key press or release. Returns WM_KEYDOWN/WM_KEYUP, or WM_SYSKEYDOWN/WM_SYSKEYUP for
// F10, Alt itself and keys pressed with Alt but without Control; a press of a held key is an
// auto-repeat (previous-state bit set).
InputMessage NoteKey(const KeyInfo& key, bool down);
// Records the cursor at client position (x, y) that moved by (dx, dy); returns WM_MOUSEMOVE.
InputMessage NoteMouseMove(int x, int y, int dx, int dy);
// Records a physical button transition; returns the button message of the logical button (the
// swap setting exchanges left and right), wParam holding the MK_ flags, lParam the position.
InputMessage NoteMouseButton(MouseButton button, bool down);
// Records wheel motion, 120 per notch, positive away from the user; returns WM_MOUSEWHEEL.
InputMessage NoteMouseWheel(int delta);
// Puts a joystick into a slot (0..15) or takes it out; a new one is centred with no button down.
// `gamepad`: it reports the standard layout (NotePadAxis, buttons by PadButton).
void NoteJoystickPresent(int slot, bool present, bool gamepad = false);
// Sets an axis (0 x, 1 y; 0..65535, centre 0x8000) or a button (0..31) of a present joystick.
void NoteJoystickAxis(int slot, int axis, int value);
void NoteJoystickButton(int slot, int button, bool down);
// Sets an axis of a gamepad (PadAxis; 0..65535, centre 0x8000); the left stick also sets x, y.
void NotePadAxis(int slot, int axis, int value);
// Releases every key and button and clears motion (a fresh script run).
void ResetInputState();
// The window lost the focus: releases every held key and appends its key-up message, which the
// backend posts before the WM_ACTIVATE, so the engine sees no key stay down.
void ReleaseHeldKeys(std::vector<InputMessage>& out);

// --- Reading the state (the engine's input devices and widgets) ----------------------------

// Writes the keyboard state by DirectInput key number: bit 0x80 set for a key that is down, or
// that went down since the last read (so quick taps are not lost between two polls).
void ReadKeyboardState(uint8_t state[256]);
bool IsKeyDown(int dik);
// The asynchronous state of a virtual key: VK_SHIFT/VK_CONTROL/VK_MENU are either side,
// VK_LBUTTON/VK_RBUTTON/VK_MBUTTON the physical mouse buttons.
bool AsyncKeyDown(uint32_t vk);

struct MouseState {
  int x = 0, y = 0;                         // cursor in client coordinates
  int dx = 0, dy = 0;                       // motion since the previous ReadMouse
  int wheel = 0;                            // wheel since the previous ReadMouse, 120 per notch
  bool buttons[3] = {false, false, false};  // physical left, right, middle
};
// The mouse state; motion and wheel are consumed by the read. A button pressed since the last read
// shows as down even when it was released again (a quick click between two polls).
MouseState ReadMouse();
// The last mouse position in client coordinates, without consuming anything.
void GetClientMousePos(int& x, int& y);

// The system's mouse-button swap setting (false unless set; RIVULON_SWAP_BUTTONS=1 sets it).
bool MouseButtonsSwapped();
void SetMouseButtonsSwapped(bool swapped);

constexpr int kMaxJoysticks = 16;
constexpr int kJoystickButtons = 32;

// Gamepads: joysticks in the standard layout of SDL's game-controller layer (a pad SDL has a
// mapping for, or a pad of the input script). Buttons and axes are numbered as SDL numbers them.
enum PadButton : int {
  kPadA,
  kPadB,
  kPadX,
  kPadY,
  kPadBack,
  kPadGuide,
  kPadStart,
  kPadLeftStick,
  kPadRightStick,
  kPadLeftShoulder,
  kPadRightShoulder,
  kPadDpadUp,
  kPadDpadDown,
  kPadDpadLeft,
  kPadDpadRight,
  kPadMisc1,
  kPadPaddle1,
  kPadPaddle2,
  kPadPaddle3,
  kPadPaddle4,
  kPadTouchpad,
  kPadButtonCount
};
enum PadAxis : int {
  kPadLeftX,
  kPadLeftY,
  kPadRightX,
  kPadRightY,
  kPadLeftTrigger,
  kPadRightTrigger,
  kPadAxisCount
};
// SDL's names of the buttons and axes ("a", "dpleft", "leftshoulder"; "leftx", "lefttrigger"),
// used by input scripts; null outside the range.
const char* PadButtonName(int button);
const char* PadAxisName(int axis);
// The button or axis of that name, compared without regard to case; -1 when unknown.
int FindPadButton(std::string_view name);
int FindPadAxis(std::string_view name);

struct JoystickState {
  int x = 0x8000, y = 0x8000;  // 0..65535; a gamepad's left stick
  bool buttons[kJoystickButtons] = {};
  // A gamepad: buttons[] by PadButton, and every axis by PadAxis (0..65535, centre 0x8000; a
  // trigger rests at 0x8000 and is fully pulled at 0xFFFF).
  bool gamepad = false;
  int axes[kPadAxisCount] = {0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000};
};
// True and the state when a joystick is in the slot; false for an empty or invalid slot.
bool ReadJoystick(int slot, JoystickState& out);
// Number of joysticks plugged in.
int JoystickCount();

// A gamepad the program plugs in itself, for trying the game without one and for tests of the
// real device path: on SDL2 one of SDL's virtual joysticks, which reaches the game through SDL's
// game-controller layer as a plugged-in pad would (hot-plug events, mapping, button events); on
// the headless backend a pad of the input state, as the script's `pad` commands make one.
// Returns a handle (>= 0), or -1 when the backend cannot make one. The pad takes the first free
// joystick slot once the backend has seen it arrive.
int AttachVirtualPad();
// Presses or releases a button (PadButton) or moves an axis (PadAxis, SDL's range: a stick
// -32768..32767 with 0 the centre, a trigger 0 at rest to 32767) of the virtual pad; false for an
// unknown handle, button or axis.
bool SetVirtualPadButton(int handle, int button, bool down);
bool SetVirtualPadAxis(int handle, int axis, int value);
// Unplugs it; false for an unknown handle.
bool DetachVirtualPad(int handle);

// Starts the backend's input devices (SDL: the game-controller subsystem); false only when the
// backend cannot deliver keyboard and mouse at all. Joysticks missing is not a failure.
bool OpenInputDevices();
void CloseInputDevices();

}  // namespace plat
