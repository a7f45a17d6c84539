// SDL's own software blitter over pixel memory of ours, as the peer our sprite and area drawing is
// measured against in the benchmarks. Not used by the engine or the game.
#pragma once
#include <cstdint>

namespace plat::peer {

struct Surface;

// Wraps existing pixel memory (not copied, not freed) as an SDL surface; depth 15 (5-5-5),
// 16 (5-6-5), 24 or 32. Null for another depth or when SDL refuses.
Surface* WrapPixels(void* pixels, int width, int height, int pitch, int depth);
// Colour key on or off, with SDL's run-length acceleration when `rle` is set.
bool SetColourKey(Surface* surface, bool on, uint32_t key, bool rle);
// Constant alpha (0..255) for blended blits; 255 turns blending off.
bool SetAlpha(Surface* surface, uint8_t alpha);
// Blits the whole source at (x, y) of the destination, clipped there. False on an SDL error.
bool Blit(Surface* source, Surface* destination, int x, int y);
// Blends the colour 0xRRGGBB with weight alpha / 255 over the rectangle (SDL's software
// renderer, blend mode BLEND), clipped to the surface. False on an SDL error.
bool FillBlend(Surface* surface, int x, int y, int w, int h, uint32_t rgb, uint8_t alpha);
void Free(Surface* surface);

}  // namespace plat::peer
