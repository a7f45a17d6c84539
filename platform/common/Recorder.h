// Internal to the platform layer: the session recorder behind "--record=FILE". The SDL2 backend
// reports each input event here as it translates it; the recorder writes it as an input-script
// line (README, "Input scripts"), preceded by a wait for the milliseconds since the line before,
// so that the headless backend replays the session on its virtual clock. Does nothing while no
// recording runs. Relies on platform/input.h and platform/clock.h.
#pragma once
#include <cstdint>

#include "platform/input.h"

namespace plat::record {

bool Active();
// A key went down or up (auto-repeats are not reported).
void Key(const KeyInfo& key, bool down);
// A character typed that no key of the US layout types (it replays as a lone character).
void Char(uint8_t c);
// The pointer moved to (x, y) in page pixels.
void Move(int x, int y);
void Button(MouseButton button, bool down);
void Wheel(int notches);
void Focus(bool gained);
void Close();
// A gamepad was plugged into or pulled from a slot; one of its buttons or axes (SDL's range).
void Pad(int slot, bool present);
void PadButton(int slot, int button, bool down);
void PadAxis(int slot, int axis, int value);

}  // namespace plat::record
