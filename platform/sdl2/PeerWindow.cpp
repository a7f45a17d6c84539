// SDL alone: a window, one frame, quit (the start-up floor of the benchmarks).
#include <SDL.h>

#include "platform/peer_window.h"

namespace plat::peer {

int ShowOneFrame(int width, int height) {
  // As the game's window: SDL's window surface without a GL renderer behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  int code = 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        width, height, SDL_WINDOW_SHOWN);
  if (window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface && SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 64, 128)) == 0 &&
        SDL_UpdateWindowSurface(window) == 0)
      code = 0;
    SDL_PumpEvents();
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  return code;
}

}  // namespace plat::peer
