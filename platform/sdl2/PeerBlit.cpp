// SDL's software blitter as a benchmark peer: thin wrappers around SDL surfaces.
#include "platform/peer_blit.h"

#include <SDL.h>

namespace plat::peer {

// Wraps the caller's pixels in an SDL surface without copying them, so the pixels must outlive the
// Surface; the software renderer is kept for later fills, and Free destroys both.
struct Surface {
  SDL_Surface* sdl = nullptr;
  SDL_Renderer* renderer = nullptr;  // made at the first FillBlend
};

Surface* WrapPixels(void* pixels, int width, int height, int pitch, int depth) {
  Uint32 format;
  // Depth 15 is 5-5-5 stored in 16-bit units, which is why the bits passed below become 16; depth
  // 8 and any other depth give null.
  switch (depth) {
    case 15: format = SDL_PIXELFORMAT_RGB555; break;
    case 16: format = SDL_PIXELFORMAT_RGB565; break;
    case 24: format = SDL_PIXELFORMAT_BGR24; break;
    case 32: format = SDL_PIXELFORMAT_RGB888; break;
    default: return nullptr;
  }
  const int bits = depth == 15 ? 16 : depth;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, bits, pitch, format);
  if (!s) return nullptr;
  return new Surface{s};
}

// The key is a pixel value in the surface's own format; colour key and RLE are set in turn, and a
// failure of either returns false.
bool SetColourKey(Surface* surface, bool on, uint32_t key, bool rle) {
  if (!surface) return false;
  if (SDL_SetColorKey(surface->sdl, on ? SDL_TRUE : SDL_FALSE, key) != 0) return false;
  return SDL_SetSurfaceRLE(surface->sdl, rle ? 1 : 0) == 0;
}

// At alpha 255 blending is switched off so the blit is a plain copy; any lower value blends with
// the alpha modulation.
bool SetAlpha(Surface* surface, uint8_t alpha) {
  if (!surface) return false;
  if (SDL_SetSurfaceAlphaMod(surface->sdl, alpha) != 0) return false;
  return SDL_SetSurfaceBlendMode(surface->sdl,
                                 alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND) == 0;
}

// The whole source goes to (x, y) and SDL clips it against the destination.
bool Blit(Surface* source, Surface* destination, int x, int y) {
  if (!source || !destination) return false;
  SDL_Rect dst{x, y, source->sdl->w, source->sdl->h};
  return SDL_BlitSurface(source->sdl, nullptr, destination->sdl, &dst) == 0;
}

bool FillBlend(Surface* surface, int x, int y, int w, int h, uint32_t rgb, uint8_t alpha) {
  if (!surface) return false;
  // The renderer is made once and reused; if creating it fails, the next call tries again.
  if (!surface->renderer) {
    surface->renderer = SDL_CreateSoftwareRenderer(surface->sdl);
    if (!surface->renderer ||
        SDL_SetRenderDrawBlendMode(surface->renderer, SDL_BLENDMODE_BLEND) != 0)
      return false;
  }
  SDL_Rect rect{x, y, w, h};
  // rgb is 0xRRGGBB: 0x336699 gives red 0x33, green 0x66, blue 0x99. The flush writes the fill
  // into the pixels before returning.
  return SDL_SetRenderDrawColor(surface->renderer, static_cast<Uint8>(rgb >> 16),
                                static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                                alpha) == 0 &&
         SDL_RenderFillRect(surface->renderer, &rect) == 0 &&
         SDL_RenderFlush(surface->renderer) == 0;
}

void Free(Surface* surface) {
  if (!surface) return;
  // The renderer draws into the surface, so it goes first.
  if (surface->renderer) SDL_DestroyRenderer(surface->renderer);
  SDL_FreeSurface(surface->sdl);
  delete surface;
}

}  // namespace plat::peer
