// QELInput: device life cycle, polling, code state, queries, bindings and key names.
// Relies on: platform/input.h for the device state; the window hook is in QELInputWindow.cpp and
// the message translation in QELInputMessages.cpp.
#include "engine/input/QELInput.h"

#include <cstdio>
#include <cstring>

#include "engine/input/KeyNames.h"

namespace {
// The object Instance returns: every constructor overwrites it, and a destructor clears it only
// while it still points at that object, so the window procedure always reaches the most recently
// constructed live object.
QELInput* g_input = nullptr;
}

QELInput::QELInput() {
  g_input = this;
  // The default argument picks the German set, so a new object has German names until a game calls
  // SetKeyName or UseBuiltInNames with other names.
  UseBuiltInNames();
  ResetCodes();
}

void QELInput::UseBuiltInNames() {
  // BuiltInName gives a non-null string for every code 0..239, so each of the 240 rows is written:
  // "na" up to 218 and "" from 219 on.
  for (int i = 0; i < keytables::kNameRows; ++i) SetKeyName(i, keytables::BuiltInName(i));
}

QELInput::~QELInput() {
  // Release runs first, so the old window procedure is put back while g_input still points here.
  Release();
  if (g_input == this) g_input = nullptr;
}

QELInput* QELInput::Instance() { return g_input; }

void QELInput::ResetCodes() {
  down_.fill(false);
  // Every code starts armed, so the first press after a reset is reported once by WasPressed.
  armed_.fill(true);
  joystickPresent_.fill(false);
  mouseDx_ = mouseDy_ = 0;
  joyX_ = joyY_ = kJoystickCenter;
  altGrMarker_ = controlWasDown_ = false;
}

bool QELInput::Init(void* /*instance*/, plat::Window* window, bool useDirectInput, bool exclusive) {
  // A second Init keeps the first window and mode; only Release lets a new window or mode take
  // effect.
  if (initialised_) return true;
  exclusive_ = exclusive;
  buttonsSwapped_ = plat::MouseButtonsSwapped();
  window_ = window;
  joystickId_ = kNoJoystick;
  // On failure the object stays uninitialised, although window_, exclusive_, buttonsSwapped_ and
  // joystickId_ are already set.
  if (!plat::OpenInputDevices()) return false;
  directInput_ = useDirectInput;
  if (!directInput_) {
    // The one joystick of message mode: 0 when plugged in, else 1, chosen now.
    plat::JoystickState state;
    // The joystick is picked only here, so in message mode a pad plugged in after Init is not seen
    // until Release and a new Init.
    if (plat::JoystickCount() > 0) {
      if (plat::ReadJoystick(0, state)) joystickId_ = 0;
      else if (plat::ReadJoystick(1, state)) joystickId_ = 1;
    }
  }
  // The platform reports no names of its own for the keyboard's keys, so the built-in names (or
  // those a game gave with SetKeyName) stay in both modes.
  HookWindow();
  // The reset comes after the hook and before the flags are set, so codes and AltGr state from any
  // earlier session are dropped.
  ResetCodes();
  int x = 0, y = 0;
  plat::GetClientMousePos(x, y);
  // The last cursor position starts at the current one, so the first message-mode poll sees zero
  // motion instead of a jump from (0,0).
  lastCursorX_ = mouseX_ = x;
  lastCursorY_ = mouseY_ = y;
  acquired_ = true;
  initialised_ = true;
  return true;
}

bool QELInput::Release() {
  if (!initialised_) return true;
  // Code states, bindings and names stay; IsDown and WasPressed return false only because
  // initialised_ is cleared.
  acquired_ = false;
  plat::CloseInputDevices();
  UnhookWindow();
  window_ = nullptr;
  initialised_ = false;
  return true;
}

void QELInput::Poll() {
  if (!initialised_) return;
  plat::GetClientMousePos(mouseX_, mouseY_);
  if (directInput_) {
    // While unacquired, no device is read, so every code keeps the state of the last poll; only
    // the cursor position moves.
    if (!acquired_) return;  // devices unacquired while the window is inactive
    PollKeyboard();
    PollJoysticks();
    PollMouseDirect();
  } else {
    PollMessageMode();
  }
}

void QELInput::PollKeyboard() {
  uint8_t state[256];
  plat::ReadKeyboardState(state);
  // Only bytes 0..211 are copied, because codes from 212 are the mouse's and joysticks' and must
  // not be overwritten; bit 0x80 of a byte marks the key down.
  for (int i = 0; i <= 211; ++i) SetKey(i, (state[i] & 0x80) != 0);
}

void QELInput::ApplyJoystick(int index, const plat::JoystickState& state, int buttons) {
  const int base = PadCode(index, 0);
  // With centre 0x8000 (32768) and dead zone 16000, an axis counts as low below 16768 and high
  // above 48768; for example x = 10000 sets left down and right up.
  const auto low = [](int value) { return value < kJoystickCenter - kJoystickDeadZone; };
  const auto high = [](int value) { return value > kJoystickCenter + kJoystickDeadZone; };
  if (!state.gamepad) {
    SetKey(base + 0, low(state.x));
    SetKey(base + 1, high(state.x));
    SetKey(base + 2, low(state.y));
    SetKey(base + 3, high(state.y));
    // `buttons` is plat::kJoystickButtons in DirectInput mode and 2 in message mode.
    for (int b = 0; b < buttons; ++b) SetKey(base + 4 + b, state.buttons[b]);
    return;
  }
  const int* axes = state.axes;
  // Each direction is down when either the left stick or the matching D-pad button says so.
  SetKey(base + kPadLeft, low(axes[plat::kPadLeftX]) || state.buttons[plat::kPadDpadLeft]);
  SetKey(base + kPadRight, high(axes[plat::kPadLeftX]) || state.buttons[plat::kPadDpadRight]);
  SetKey(base + kPadUp, low(axes[plat::kPadLeftY]) || state.buttons[plat::kPadDpadUp]);
  SetKey(base + kPadDown, high(axes[plat::kPadLeftY]) || state.buttons[plat::kPadDpadDown]);
  for (int b = 0; b < plat::kPadButtonCount; ++b)
    SetKey(base + kPadFirstButton + b, state.buttons[b]);
  SetKey(base + kPadRightStick + 0, low(axes[plat::kPadRightX]));
  SetKey(base + kPadRightStick + 1, high(axes[plat::kPadRightX]));
  SetKey(base + kPadRightStick + 2, low(axes[plat::kPadRightY]));
  SetKey(base + kPadRightStick + 3, high(axes[plat::kPadRightY]));
  // Triggers use only `high`, so a trigger counts as down only above 48768.
  SetKey(base + kPadLeftTrigger, high(axes[plat::kPadLeftTrigger]));
  SetKey(base + kPadRightTrigger, high(axes[plat::kPadRightTrigger]));
}

void QELInput::PollJoysticks() {
  for (int j = 0; j < plat::kMaxJoysticks; ++j) {
    plat::JoystickState state;
    bool present = plat::ReadJoystick(j, state);
    if (present) {
      ApplyJoystick(j, state, plat::kJoystickButtons);
      // Only joystick 0's raw axes are kept in joyX_ and joyY_.
      if (j == 0) {
        joyX_ = state.x;
        joyY_ = state.y;
      }
    } else if (joystickPresent_[j]) {
      // Unplugged: nothing holds its codes down any more, and the owner hears of it (a game
      // pauses).
      ApplyJoystick(j, plat::JoystickState{}, plat::kJoystickButtons);
      // The callback's second argument is the slot that disappeared.
      if (callback_) callback_(kCallbackPadRemoved, j, 0);
    }
    // Presence is remembered per slot, so the removal callback fires once per unplug and not on
    // every later poll.
    joystickPresent_[j] = present;
  }
}

void QELInput::ApplyMouseMotion(int dx, int dy) {
  mouseDx_ = dx;
  mouseDy_ = dy;
  // The threshold is 5: dx = -6 sets move-left, while dx = -5 leaves it up. All four codes are
  // rewritten on each call, so they are released once the motion stops.
  SetKey(kMouseMoveLeft, dx < -kMouseThreshold);
  SetKey(kMouseMoveRight, dx > kMouseThreshold);
  SetKey(kMouseMoveUp, dy < -kMouseThreshold);
  SetKey(kMouseMoveDown, dy > kMouseThreshold);
}

void QELInput::PollMouseDirect() {
  plat::MouseState mouse = plat::ReadMouse();
  // Partial notches are dropped, not carried over: a reading of 2.5 notches gives 2 callbacks, and
  // -2.5 gives -2.
  int notches = mouse.wheel / plat::WHEEL_DELTA;  // truncated toward zero
  if (callback_) {
    // Negative notch counts go to WheelToward, positive ones to WheelAway, one callback per notch.
    for (int i = notches; i < 0; ++i) callback_(kCallbackWheelToward, 0, 0);
    for (int i = 0; i < notches; ++i) callback_(kCallbackWheelAway, 0, 0);
  }
  ApplyMouseMotion(mouse.dx, mouse.dy);
  // Codes 216..218 are the logical buttons, as the mouse messages report them.
  bool left = mouse.buttons[buttonsSwapped_ ? plat::kMouseRight : plat::kMouseLeft];
  bool right = mouse.buttons[buttonsSwapped_ ? plat::kMouseLeft : plat::kMouseRight];
  SetKey(kMouseLeftButton, left);
  SetKey(kMouseRightButton, right);
  SetKey(kMouseMiddleButton, mouse.buttons[plat::kMouseMiddle]);
}

void QELInput::PollMessageMode() {
  plat::JoystickState state;
  // Whatever the joystick's id, its state goes into slot 0's codes with two buttons. If the read
  // fails, those codes keep their last state.
  if (joystickId_ != kNoJoystick && plat::ReadJoystick(joystickId_, state)) {
    ApplyJoystick(0, state, 2);
    joyX_ = state.x;
    joyY_ = state.y;
  }
  // The physical buttons, with a click pressed and released since the last poll as down once;
  // the relative motion and wheel of the read are not used here.
  const plat::MouseState mouse = plat::ReadMouse();
  // The physical button decides the target code, giving the same logical mapping as
  // PollMouseDirect.
  SetKey(buttonsSwapped_ ? kMouseRightButton : kMouseLeftButton, mouse.buttons[plat::kMouseLeft]);
  SetKey(buttonsSwapped_ ? kMouseLeftButton : kMouseRightButton, mouse.buttons[plat::kMouseRight]);
  SetKey(kMouseMiddleButton, mouse.buttons[plat::kMouseMiddle]);
  // Motion is the cursor delta since the last poll: a move from x = 100 to x = 108 gives dx = 8,
  // which is above 5, so move-right goes down.
  ApplyMouseMotion(mouseX_ - lastCursorX_, mouseY_ - lastCursorY_);
  lastCursorX_ = mouseX_;
  lastCursorY_ = mouseY_;
}

void QELInput::SetKey(int code, bool down) {
  if (code < 0 || code > kLastCode) return;
  // A down report never touches armed_, so holding a key does not re-arm it; only a release (the
  // else branch) does.
  if (down) {
    down_[code] = true;
  } else {
    down_[code] = false;
    armed_[code] = true;
  }
}

bool QELInput::IsDown(int code) const {
  if (!initialised_ || code < 0 || code > kLastCode) return false;
  return down_[code];
}

bool QELInput::WasPressed(int code) {
  if (!initialised_ || code < 0 || code > kLastCode) return false;
  // The armed flag is shared by every caller. After one WasPressed returns true, further calls
  // return false until a release and a new press, including calls made through kBindPressed
  // bindings.
  if (!down_[code] || !armed_[code]) return false;
  armed_[code] = false;
  return true;
}

int QELInput::FirstKeyDown() const {
  if (!initialised_) return 0;
  // The scan starts at 1 so that 0 can mean "none". Mouse-motion and joystick codes count here.
  for (int code = 1; code <= kLastCode; ++code) {
    if (down_[code]) return code;
  }
  return 0;
}

int QELInput::FirstCaptureKey() const {
  if (!initialised_) return 0;
  // This covers 1..211, skipping code 0; the second loop adds 216..218, leaving out mouse motion
  // 212..215 and all joysticks.
  for (int code = 1; code < kMouseMoveLeft; ++code) {
    if (down_[code]) return code;
  }
  for (int code = kMouseLeftButton; code <= kMouseMiddleButton; ++code) {
    if (down_[code]) return code;
  }
  return 0;
}

int QELInput::FirstPadInputDown() const {
  if (!initialised_) return -1;
  // Inputs form the outer loop, so the lowest input wins across all pads, not the lowest pad. The
  // result is the input, not the code.
  for (int input = 0; input < kJoystickStride; ++input) {
    for (int pad = 0; pad < plat::kMaxJoysticks; ++pad) {
      if (down_[PadCode(pad, input)]) return input;
    }
  }
  return -1;
}

int QELInput::PadInputOf(int code) {
  if (code < kJoystickBase || code > kLastCode) return -1;
  // Example: code 300 gives (300 - 219) % 36 = 9, input 9 of slot 2.
  return (code - kJoystickBase) % kJoystickStride;
}

const char* QELInput::PadInputName(int input) {
  // Entries follow the kPad constants: 0..3 directions, 4..24 buttons, 25..28 right stick, 29 and
  // 30 triggers, and 31..35 empty.
  static const char* const kNames[kJoystickStride] = {"Left",
                                                      "Right",
                                                      "Up",
                                                      "Down",
                                                      "A",
                                                      "B",
                                                      "X",
                                                      "Y",
                                                      "Back",
                                                      "Guide",
                                                      "Start",
                                                      "Left Stick",
                                                      "Right Stick",
                                                      "Left Shoulder",
                                                      "Right Shoulder",
                                                      "D-pad Up",
                                                      "D-pad Down",
                                                      "D-pad Left",
                                                      "D-pad Right",
                                                      "Misc",
                                                      "Paddle 1",
                                                      "Paddle 2",
                                                      "Paddle 3",
                                                      "Paddle 4",
                                                      "Touchpad",
                                                      "Right Stick Left",
                                                      "Right Stick Right",
                                                      "Right Stick Up",
                                                      "Right Stick Down",
                                                      "Left Trigger",
                                                      "Right Trigger",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      ""};
  return input >= 0 && input < kJoystickStride ? kNames[input] : "";
}

unsigned QELInput::MouseButtons() const {
  unsigned bits = 0;
  // Because IsDown is used, the result is 0 before Init.
  if (IsDown(kMouseLeftButton)) bits |= 1;
  if (IsDown(kMouseRightButton)) bits |= 2;
  if (IsDown(kMouseMiddleButton)) bits |= 4;
  return bits;
}

void QELInput::Bind(const std::string& name, int code, int mode) {
  // The multimap keeps duplicates and puts each new binding at the end of its name's equal range,
  // which gives IsAction its insertion order.
  bindings_.emplace(name, Binding{code, mode});
}

void QELInput::BindAnyPad(const std::string& name, int input, int mode) {
  if (input < 0 || input >= kJoystickStride) return;
  // This adds one binding per slot, kMaxJoysticks in all; Unbind removes them together with the
  // name's other bindings.
  for (int pad = 0; pad < plat::kMaxJoysticks; ++pad) Bind(name, PadCode(pad, input), mode);
}

void QELInput::Unbind(const std::string& name) { bindings_.erase(name); }

bool QELInput::IsAction(const std::string& name) {
  if (!initialised_) return false;
  auto range = bindings_.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) {
    const Binding& b = it->second;
    bool satisfied = false;
    switch (b.mode) {
      case kBindDown: satisfied = IsDown(b.code); break;
      case kBindUp: satisfied = !IsDown(b.code); break;
      case kBindPressed: satisfied = WasPressed(b.code); break;
      default: break;
    }
    // The scan stops at the first satisfied binding. kBindPressed bindings checked before it have
    // already consumed their press; later ones keep theirs. A mode other than 0..2 is never
    // satisfied.
    if (satisfied) return true;
  }
  return false;
}

void QELInput::SetKeyName(int code, const char* name) {
  if (code < 0 || code >= keytables::kNameRows || !name) return;
  // strncpy copies at most 24 characters and does not terminate a longer name, so row byte 24 is
  // set explicitly; a 26-character name keeps its first 24.
  std::strncpy(names_[code].data(), name, keytables::kNameLength);
  names_[code][keytables::kNameLength] = '\0';
}

const char* QELInput::KeyName(int code) {
  // The unsigned cast turns negative codes into large values, so they fall through to "na".
  unsigned c = static_cast<unsigned>(code);
  if (c <= 218) {
    // An unnamed row is shown with its code, for example code 100 as "na100", in the buffer shared
    // with later calls.
    if (std::strcmp(names_[c].data(), "na") == 0) {
      std::snprintf(nameBuffer_, sizeof(nameBuffer_), "na%d", code);
      return nameBuffer_;
    }
    return names_[c].data();
  }
  // Codes 219..794 are always named from their slot and input, never from names_, even for rows
  // 219..239.
  if (c <= static_cast<unsigned>(kLastCode)) {
    unsigned j = (c - kJoystickBase) / kJoystickStride;
    unsigned k = (c - kJoystickBase) % kJoystickStride;
    static const char* const kDirections[4] = {"Left", "Right", "Up", "Down"};
    if (k < 4) {
      // Example: code 219 gives j = 0, k = 0, "Joystick 0 Left".
      std::snprintf(nameBuffer_, sizeof(nameBuffer_), "Joystick %u %s", j, kDirections[k]);
    } else {
      // Input 4 becomes Button 1. Example: code 300 gives j = 2, k = 9, "Joystick 2 Button 6".
      std::snprintf(nameBuffer_, sizeof(nameBuffer_), "Joystick %u Button %u", j, k - 3);
    }
    return nameBuffer_;
  }
  return "na";
}
