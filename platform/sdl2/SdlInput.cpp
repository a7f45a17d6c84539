// SDL2 input events to the shared input state and to window messages; joystick and gamepad
// hot-plug. Relies on: SDL2 (events, joysticks, game controllers), platform/input.h.
#include "platform/sdl2/SdlInput.h"

#include "platform/common/Recorder.h"

namespace plat::sdl {
namespace {

// A joystick in one of the 16 slots: a game controller when SDL has a mapping for it (its
// joystick events are then ignored in favour of the controller's), else a plain joystick.
struct Slot {
  SDL_Joystick* joystick = nullptr;
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
};
Slot g_slots[kMaxJoysticks];
bool g_joystickStarted = false;

// Our pad numbering is SDL's.
static_assert(int(kPadA) == SDL_CONTROLLER_BUTTON_A &&
              int(kPadStart) == SDL_CONTROLLER_BUTTON_START);
static_assert(int(kPadDpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(int(kPadButtonCount) == SDL_CONTROLLER_BUTTON_MAX);
static_assert(int(kPadRightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(int(kPadAxisCount) == SDL_CONTROLLER_AXIS_MAX);

int SlotOf(SDL_JoystickID id) {
  for (int i = 0; i < kMaxJoysticks; ++i) {
    if (g_slots[i].joystick && g_slots[i].id == id) return i;
  }
  return -1;
}

bool IsController(int slot) { return slot >= 0 && g_slots[slot].controller != nullptr; }

void AddJoystick(int deviceIndex) {
  for (int i = 0; i < kMaxJoysticks; ++i) {
    if (g_slots[i].joystick) continue;
    if (SlotOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;  // already open
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    if (SDL_IsGameController(deviceIndex)) {
      controller = SDL_GameControllerOpen(deviceIndex);
      if (controller) joystick = SDL_GameControllerGetJoystick(controller);
    }
    if (!joystick) joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    if (SlotOf(id) >= 0) {  // already open: SDL reports devices present at start-up twice
      if (controller) {
        SDL_GameControllerClose(controller);
      } else {
        SDL_JoystickClose(joystick);
      }
      return;
    }
    g_slots[i] = {joystick, controller, id};
    NoteJoystickPresent(i, true, controller != nullptr);
    if (controller) record::Pad(i, true);
    return;
  }
  // More than 16 joysticks: the rest are ignored.
}

void CloseSlot(int slot) {
  if (g_slots[slot].controller) {
    SDL_GameControllerClose(g_slots[slot].controller);
  } else if (g_slots[slot].joystick) {
    SDL_JoystickClose(g_slots[slot].joystick);
  }
  g_slots[slot] = Slot{};
  NoteJoystickPresent(slot, false);
}

void RemoveJoystick(SDL_JoystickID id) {
  int slot = SlotOf(id);
  if (slot < 0) return;
  if (IsController(slot)) record::Pad(slot, false);
  CloseSlot(slot);
}

// SDL axes run -32768..32767; the engine's run 0..65535 with the centre at 0x8000.
int AxisValue(int16_t value) { return int(value) + 0x8000; }

// Appends one UTF-8 text as WM_CHAR messages of Latin-1 characters; others are dropped.
int AppendText(const char* text, InputMessage out[], int count) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p && count < kMaxMessagesPerEvent) {
    uint32_t cp;
    int len;
    if (*p < 0x80) {
      cp = *p;
      len = 1;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      len = 2;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      len = 3;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07;
      len = 4;
    } else {
      ++p;
      continue;
    }
    int i = 1;
    for (; i < len && (p[i] & 0xC0) == 0x80; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    p += i;
    if (i != len || cp > 0xFF) continue;
    // A replayed key press types its own character; only the others go into a recording.
    bool shift = false;
    if (!FindKeyForChar(char(cp), &shift)) record::Char(uint8_t(cp));
    out[count++] = {WM_CHAR, cp, 1};
  }
  return count;
}

int TranslateKey(const SDL_KeyboardEvent& key, InputMessage out[]) {
  const KeyInfo* info = KeyForScancode(key.keysym.scancode);
  if (!info) return 0;
  bool down = key.type == SDL_KEYDOWN;
  if (!key.repeat) record::Key(*info, down);
  InputMessage msg = NoteKey(*info, down);
  msg.wParam = VirtualKeyFor(key.keysym);
  if (msg.wParam == 0) msg.wParam = info->vk;
  int count = 0;
  out[count++] = msg;
  if (down) {
    // Text events carry printable characters; control characters come from the key itself.
    bool control = AsyncKeyDown(VK_CONTROL) && !AsyncKeyDown(VK_MENU);
    uint8_t c = 0;
    if (control && msg.wParam >= 'A' && msg.wParam <= 'Z') {
      c = uint8_t(msg.wParam - 'A' + 1);
    } else if (info->dik == DIK_BACK || info->dik == DIK_TAB || info->dik == DIK_RETURN ||
               info->dik == DIK_NUMPADENTER || info->dik == DIK_ESCAPE) {
      c = CharForKey(*info, false, false);
    }
    if (c) out[count++] = {msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, c, msg.lParam};
  }
  return count;
}

int TranslateButton(const SDL_MouseButtonEvent& button, InputMessage out[]) {
  MouseButton which;
  switch (button.button) {
    case SDL_BUTTON_LEFT: which = kMouseLeft; break;
    case SDL_BUTTON_RIGHT: which = kMouseRight; break;
    case SDL_BUTTON_MIDDLE: which = kMouseMiddle; break;
    default: return 0;
  }
  int x, y;
  GetClientMousePos(x, y);
  int count = 0;
  if (button.x != x || button.y != y)
    out[count++] = NoteMouseMove(button.x, button.y, button.x - x, button.y - y);
  record::Move(button.x, button.y);
  record::Button(which, button.state == SDL_PRESSED);
  out[count++] = NoteMouseButton(which, button.state == SDL_PRESSED);
  return count;
}

int TranslateWheel(const SDL_MouseWheelEvent& wheel, InputMessage out[]) {
  int notches = wheel.y;
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  if (notches == 0) return 0;
  record::Wheel(notches);
  out[0] = NoteMouseWheel(notches * WHEEL_DELTA);
  return 1;
}

}  // namespace

int TranslateInputEvent(const SDL_Event& event, InputMessage out[kMaxMessagesPerEvent]) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(event.key, out);
    case SDL_TEXTINPUT: return AppendText(event.text.text, out, 0);
    case SDL_MOUSEMOTION:
      record::Move(event.motion.x, event.motion.y);
      out[0] = NoteMouseMove(event.motion.x, event.motion.y, event.motion.xrel, event.motion.yrel);
      return 1;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return TranslateButton(event.button, out);
    case SDL_MOUSEWHEEL: return TranslateWheel(event.wheel, out);
    case SDL_JOYDEVICEADDED: AddJoystick(event.jdevice.which); return 0;
    case SDL_JOYDEVICEREMOVED: RemoveJoystick(event.jdevice.which); return 0;
    case SDL_JOYAXISMOTION: {
      int slot = SlotOf(event.jaxis.which);
      if (slot >= 0 && !IsController(slot) && event.jaxis.axis < 2)
        NoteJoystickAxis(slot, event.jaxis.axis, AxisValue(event.jaxis.value));
      return 0;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      int slot = SlotOf(event.jbutton.which);
      if (slot >= 0 && !IsController(slot))
        NoteJoystickButton(slot, event.jbutton.button, event.jbutton.state == SDL_PRESSED);
      return 0;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int slot = SlotOf(event.caxis.which);
      if (IsController(slot)) {
        NotePadAxis(slot, event.caxis.axis, AxisValue(event.caxis.value));
        record::PadAxis(slot, event.caxis.axis, event.caxis.value);
      }
      return 0;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int slot = SlotOf(event.cbutton.which);
      if (IsController(slot)) {
        const bool down = event.cbutton.state == SDL_PRESSED;
        NoteJoystickButton(slot, event.cbutton.button, down);
        record::PadButton(slot, event.cbutton.button, down);
      }
      return 0;
    }
    default: return 0;
  }
}

bool OpenInputDevices() {
  if (!g_joystickStarted) {
    // Without joystick support the keyboard and mouse still work. The game-controller layer
    // reads SDL's built-in mappings and those of SDL_GAMECONTROLLERCONFIG as it starts.
    g_joystickStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (g_joystickStarted) {
      SDL_JoystickEventState(SDL_ENABLE);
      SDL_GameControllerEventState(SDL_ENABLE);
    }
  }
  return true;
}

void CloseInputDevices() {
  DetachVirtualPads();
  for (int i = 0; i < kMaxJoysticks; ++i) CloseSlot(i);
  if (g_joystickStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_joystickStarted = false;
}

}  // namespace plat::sdl
