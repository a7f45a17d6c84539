// Virtual gamepads on SDL2: SDL's virtual joysticks of the game-controller type, with every
// standard button and axis in SDL's order, so SDL builds their mapping itself. They arrive as
// hot-plug events and are opened by the event pump like any pad (SdlInput.cpp); this file keeps
// its own handle of each to set its buttons and axes.
// Relies on: SDL2 (2.26: SDL_JoystickAttachVirtualEx), platform/sdl2/SdlInput.h.
#include "platform/sdl2/SdlInput.h"

namespace plat::sdl {
namespace {

constexpr int kMaxVirtualPads = 4;
SDL_Joystick* g_pads[kMaxVirtualPads] = {};

SDL_Joystick* Pad(int handle) {
  return handle >= 0 && handle < kMaxVirtualPads ? g_pads[handle] : nullptr;
}

}  // namespace

int AttachVirtualPad() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return -1;
  int handle = 0;
  while (handle < kMaxVirtualPads && g_pads[handle]) ++handle;
  if (handle == kMaxVirtualPads) return -1;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Rivulon virtual pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  if (device < 0) return -1;
  SDL_Joystick* joystick = SDL_JoystickOpen(device);
  if (!joystick) {
    SDL_JoystickDetachVirtual(device);
    return -1;
  }
  // A trigger's axis rests at its low end.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  g_pads[handle] = joystick;
  return handle;
}

bool SetVirtualPadButton(int handle, int button, bool down) {
  SDL_Joystick* pad = Pad(handle);
  return pad && SDL_JoystickSetVirtualButton(pad, button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool SetVirtualPadAxis(int handle, int axis, int value) {
  SDL_Joystick* pad = Pad(handle);
  // A trigger reports 0..32767 through the controller layer, which spreads the whole range of
  // the joystick's axis over it.
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
    value = value * 2 - 32768;
  if (value < -32768) value = -32768;
  if (value > 32767) value = 32767;
  return pad && SDL_JoystickSetVirtualAxis(pad, axis, Sint16(value)) == 0;
}

bool DetachVirtualPad(int handle) {
  SDL_Joystick* pad = Pad(handle);
  if (!pad) return false;
  const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
  SDL_JoystickClose(pad);
  g_pads[handle] = nullptr;
  // Detaching goes by device index, which moves as devices come and go.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return SDL_JoystickDetachVirtual(i) == 0;
  }
  return false;
}

void DetachVirtualPads() {
  for (int handle = 0; handle < kMaxVirtualPads; ++handle) DetachVirtualPad(handle);
}

}  // namespace plat::sdl
