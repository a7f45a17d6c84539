// Internal to the SDL2 backend: the SDL window behind a platform window, for the other SDL2 code
// (the presenter draws into it). Relies on SDL2 and platform/window.h. Only platform/sdl2/
// includes this header.
#pragma once
#include <SDL.h>

#include "platform/window.h"

namespace plat {
struct WindowBackend;
}

namespace plat::sdl {

// The SDL window of the first live platform window (the frame's); null when there is none.
SDL_Window* MainWindow();
// The SDL window behind `window`; null for a dead or headless window.
SDL_Window* NativeWindow(Window* window);
// Resizes the main SDL window to its client size times the new window scale (the presenter owns
// the scale); the engine's client size stays the same.
void ApplyWindowScale(int scale);
// The SDL window hooks of the window table (common/WindowCore.h).
const WindowBackend& WindowHooks();

}  // namespace plat::sdl
