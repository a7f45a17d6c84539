// Internal to the SDL2 backend: the SDL window behind a platform window, for the other SDL2 code
// (the presenter draws into it). Relies on SDL2 and platform/window.h. Only platform/sdl2/
// includes this header.
#pragma once
#include <SDL.h>

#include "platform/window.h"

namespace plat::sdl {

// The SDL window of the first live platform window (the frame's); null when there is none.
SDL_Window* MainWindow();
// The SDL window behind `window`; null for a dead or headless window.
SDL_Window* NativeWindow(Window* window);
// The factor by which the SDL window is larger than the client area the engine sees (1..8).
// Changing it resizes the windows at once; the engine's client size stays the same.
void SetPixelScale(int scale);
int PixelScale();

}  // namespace plat::sdl
