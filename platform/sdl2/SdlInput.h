// SDL2 side of the platform input: turns SDL keyboard, text, mouse, joystick and game-controller
// events into the shared input state (platform/input.h) and the window messages Windows would
// send for them.
// The event pump calls TranslateInputEvent for every event it takes from SDL.
// Relies on: SDL2, platform/input.h. Only platform/sdl2/ includes this header.
#pragma once
#include <SDL.h>

#include "platform/input.h"

namespace plat::sdl {

// The DirectInput key number of an SDL scan code; 0 for keys the engine does not know.
uint8_t ScancodeToDik(SDL_Scancode scancode);
// The table key of an SDL scan code; null for keys the engine does not know.
const KeyInfo* KeyForScancode(SDL_Scancode scancode);
// The virtual-key code of a key event: letters and digits follow the keyboard layout (the SDL
// key code), every other key its position; 0 for unknown keys.
uint32_t VirtualKeyFor(const SDL_Keysym& keysym);

// Up to this many messages come from one event.
constexpr int kMaxMessagesPerEvent = 32;
// Records the event in the input state and writes the messages it produces (key down/up with
// key data, WM_CHAR for typed text and for Back, Tab, Return, Escape and Control+letter, the
// mouse messages); returns how many were written (0 for events that are not input, and for
// joystick events, which change state only). Never fails.
int TranslateInputEvent(const SDL_Event& event, InputMessage out[kMaxMessagesPerEvent]);

// Starts the game-controller subsystem (hot-plug arrives as events); true even without joysticks.
// Pads SDL knows (built-in mappings, SDL_GAMECONTROLLERCONFIG) are opened as game controllers
// and report the standard layout; other joysticks report their raw first two axes and buttons.
bool OpenInputDevices();
// Closes every joystick and detaches the virtual pads.
void CloseInputDevices();

// Virtual pads (platform/input.h, AttachVirtualPad): SdlVirtualPad.cpp.
int AttachVirtualPad();
bool SetVirtualPadButton(int handle, int button, bool down);
bool SetVirtualPadAxis(int handle, int axis, int value);
bool DetachVirtualPad(int handle);
void DetachVirtualPads();

}  // namespace plat::sdl
