// QELInput: keyboard, mouse and up to 16 joysticks as one space of 795 input codes that are down
// or up, with "held" and "newly pressed" queries, named bindings, the mouse position and a
// callback for typed characters, wheel notches and unplugged joysticks. Gamepads fill their
// joystick's 36 codes with the standard layout (kPadLeft and after). Two modes: DirectInput mode
// reads the platform's device state by DirectInput key number; message mode takes the keyboard from
// the window's key messages (the key data's scan code names the key of the platform's key table,
// whose DirectInput number is the input code), the mouse from the cursor and the asynchronous
// button state, and one joystick.
// Relies on: platform/input.h (device state and key table), platform/window.h (window procedure
// hook), engine/input/KeyNames.h (built-in key names).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/input/KeyNames.h"
#include "platform/input.h"
#include "platform/window.h"

class QELInput {
 public:
  // Input code space.
  static constexpr int kCodeCount = 795;
  static constexpr int kLastCode = 794;
  static constexpr int kMouseMoveLeft = 212;
  static constexpr int kMouseMoveRight = 213;
  static constexpr int kMouseMoveUp = 214;
  static constexpr int kMouseMoveDown = 215;
  static constexpr int kMouseLeftButton = 216;
  static constexpr int kMouseRightButton = 217;
  static constexpr int kMouseMiddleButton = 218;
  static constexpr int kJoystickBase = 219;
  static constexpr int kJoystickStride = 36;
  static constexpr int kJoystickCenter = 0x8000;
  static constexpr int kJoystickDeadZone = 16000;
  static constexpr int kMouseThreshold = 5;
  static constexpr int kNoJoystick = 255;

  // The 36 inputs of a joystick j (codes kJoystickBase + kJoystickStride * j + input). A plain
  // joystick: 0..3 its first two axes past the dead zone (left, right, up, down), 4..35 its
  // buttons 1..32. A gamepad (the standard layout of platform/input.h) fills them so:
  static constexpr int kPadLeft = 0;  // 0..3: the left stick past the dead zone, or the D-pad
  static constexpr int kPadRight = 1;
  static constexpr int kPadUp = 2;
  static constexpr int kPadDown = 3;
  static constexpr int kPadFirstButton = 4;  // 4..24: the buttons by plat::PadButton (A = 4)
  static constexpr int kPadRightStick = 25;  // 25..28: the right stick left, right, up, down
  static constexpr int kPadLeftTrigger = 29;
  static constexpr int kPadRightTrigger = 30;  // 31..35 unused
  // The input code of input `input` (0..35) of joystick `pad` (0..15).
  static constexpr int PadCode(int pad, int input) {
    return kJoystickBase + kJoystickStride * pad + input;
  }
  // The input (0..35) of a joystick code, -1 for codes that are no joystick's.
  static int PadInputOf(int code);
  // The name of a gamepad input 0..35 ("A", "D-pad Left", "Left Trigger"; "Left" for the stick
  // or D-pad direction), "" for an unused one or a value out of range.
  static const char* PadInputName(int input);

  // Callback kinds.
  static constexpr int kCallbackChar = 1;
  static constexpr int kCallbackWheelAway = 2;
  static constexpr int kCallbackWheelToward = 3;
  // A joystick was unplugged (a = its slot 0..15); polled in DirectInput mode.
  static constexpr int kCallbackPadRemoved = 4;

  // Binding modes.
  static constexpr int kBindDown = 0;
  static constexpr int kBindUp = 1;
  static constexpr int kBindPressed = 2;

  using Callback = void (*)(int kind, int a, int b);

  // Sets the global input pointer to this object.
  QELInput();
  ~QELInput();
  QELInput(const QELInput&) = delete;
  QELInput& operator=(const QELInput&) = delete;

  // Starts the devices for `window` and hooks its window procedure (the previous one is kept and
  // always called after ours). True without effect when already initialised. False when the
  // platform's input devices cannot start, or in message mode when no joystick interface exists
  // (the platform always has one).
  bool Init(void* instance, plat::Window* window, bool useDirectInput, bool exclusive);
  // Stops the devices and puts the old window procedure back; bindings survive. Always true.
  bool Release();
  // Samples every device once; does nothing before Init.
  void Poll();

  // False for codes outside 0..794 and before Init.
  bool IsDown(int code) const;
  // True once per press: when the code is down and armed; clears armed. False outside 0..794 and
  // before Init.
  bool WasPressed(int code);
  // Lowest code 1..794 that is down; 0 when none.
  int FirstKeyDown() const;
  // For capturing a key binding: the lowest keyboard key (1..211) or mouse button (216..218)
  // that is down, 0 when none. Mouse motion and joysticks do not count.
  int FirstCaptureKey() const;
  // For capturing a pad binding: the lowest input 0..35 that is down on any joystick, -1 when
  // none.
  int FirstPadInputDown() const;
  int MouseX() const { return initialised_ ? mouseX_ : 0; }
  int MouseY() const { return initialised_ ? mouseY_ : 0; }
  // Bits: 1 left (216), 2 right (217), 4 middle (218).
  unsigned MouseButtons() const;
  void SetCallback(Callback callback) { callback_ = callback; }

  // Adds a binding (duplicates allowed). Modes: 0 down, 1 up, 2 newly pressed.
  void Bind(const std::string& name, int code, int mode);
  // Binds input 0..35 of every joystick slot to `name`, so that any pad plugged in plays.
  void BindAnyPad(const std::string& name, int input, int mode);
  // Removes every binding of `name`.
  void Unbind(const std::string& name);
  // True at the first binding of `name` (in insertion order) that is satisfied; false when none
  // is, or before Init.
  bool IsAction(const std::string& name);

  // Display name of an input code; valid until the next call. Never null.
  const char* KeyName(int code);
  // Replaces the name of a keyboard code below 240, cut to 24 characters (the names a device
  // reports, or those of the player's language that a game gives).
  void SetKeyName(int code, const char* name);
  // Puts the built-in names back in every row (keytables::BuiltInName), dropping names given with
  // SetKeyName: a game calls it before it gives the names of another language.
  void UseBuiltInNames();

  // Records a transition: down sets down; up clears down and re-arms. Ignores codes out of range.
  void SetKey(int code, bool down);

  // What the hooked window procedure does with a message before passing it on: key messages in
  // message mode, WM_CHAR to the callback, the mouse button flags of mouse messages, WM_ACTIVATE
  // acquiring the devices in DirectInput mode. Usable without a window.
  void HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

  bool IsInitialised() const { return initialised_; }
  bool UsesDirectInput() const { return directInput_; }
  bool ButtonsSwapped() const { return buttonsSwapped_; }
  int JoystickId() const { return joystickId_; }

  // The input object the window procedure reaches (the last one constructed).
  static QELInput* Instance();
  // The window procedure Init replaced (null before Init or without a window).
  plat::WindowProc PreviousWindowProc() const { return oldProc_; }

 private:
  struct Binding {
    int code;
    int mode;
  };

  void ResetCodes();
  void PollKeyboard();
  void PollJoysticks();
  void PollMouseDirect();
  void PollMessageMode();
  void ApplyJoystick(int index, const plat::JoystickState& state, int buttons);
  void ApplyMouseMotion(int dx, int dy);
  void TranslateKeyDown(uint32_t keyData);
  void TranslateKeyUp(uint32_t keyData);
  void HookWindow();
  void UnhookWindow();

  bool initialised_ = false;
  bool directInput_ = false;
  bool exclusive_ = false;
  bool buttonsSwapped_ = false;
  bool acquired_ = false;
  plat::Window* window_ = nullptr;
  plat::WindowProc oldProc_ = nullptr;
  std::array<bool, kCodeCount> down_{};
  std::array<bool, kCodeCount> armed_{};
  int mouseX_ = 0, mouseY_ = 0;
  int mouseDx_ = 0, mouseDy_ = 0;
  int lastCursorX_ = 0, lastCursorY_ = 0;
  int joyX_ = kJoystickCenter, joyY_ = kJoystickCenter;
  std::array<bool, plat::kMaxJoysticks> joystickPresent_{};
  int joystickId_ = kNoJoystick;
  Callback callback_ = nullptr;
  std::multimap<std::string, Binding> bindings_;
  // AltGr translation state: the marker and whether left Control was down before its press.
  bool altGrMarker_ = false;
  bool controlWasDown_ = false;
  std::array<std::array<char, 25>, 240> names_;
  char nameBuffer_[48] = {};
};
