// FloodCanvas: the pixels one flood step works on (mask, board picture, fill image) and the
// 15/16-bit alpha blend that puts water onto the picture. Relies on FloodMask only, so the flood
// can be run and measured without the graphics layer.
#pragma once

#include <cstdint>

#include "game/flood/FloodMask.h"

// Blends src over dst with weight alpha (0..32) for src, in 15-bit (5-5-5) or 16-bit (5-6-5)
// pixels, exactly as the engine's CopyAreaAlpha does. Other depths return dst unchanged.
inline uint16_t BlendWaterPixel(uint16_t dst, uint16_t src, int alpha, int depth) {
  uint32_t a = uint32_t(alpha), b = 32u - uint32_t(alpha);
  if (depth == 15) {
    auto spread = [](uint32_t p) { return ((p & 0x7C00) | ((p >> 5) & 0x1F)) << 10 | (p & 0x1F); };
    uint32_t r = spread(dst) * b + spread(src) * a;
    return uint16_t(((r >> 15) & 0x7C00) | ((r >> 10) & 0x3E0) | ((r >> 5) & 0x1F));
  }
  if (depth == 16) {
    auto spread = [](uint32_t p) { return ((p >> 11) << 16 | (p & 0x7C0)) << 4 | (p & 0x1F); };
    uint32_t r = spread(dst) * b + spread(src) * a;
    return uint16_t(((r >> 14) & 0xF800) | ((r >> 9) & 0x7C0) | ((r >> 5) & 0x1F));
  }
  return dst;
}

// Where a flood step writes. The picture and the fill image are optional (null: the mask alone
// is flooded); a fill pixel outside the fill image, or a depth mismatch, draws nothing.
struct FloodCanvas {
  FloodMask* mask = nullptr;
  uint16_t* picture = nullptr;     // 640 x 480 board picture
  int picturePitch = 0;            // in pixels
  int pictureDepth = 16;           // 15 or 16
  const uint16_t* fill = nullptr;  // water or bonus image, addressed by screen position
  int fillPitch = 0;               // in pixels
  int fillWidth = 0;
  int fillHeight = 0;
  int fillDepth = 16;
  int alpha = 16;

  bool CanBlend() const {
    return picture != nullptr && fill != nullptr && fillDepth == pictureDepth &&
           (pictureDepth == 15 || pictureDepth == 16);
  }
  // Blends the fill pixel at (x, y) onto the picture; (x, y) must lie on the board.
  void BlendAt(int x, int y) const {
    if (!CanBlend() || x >= fillWidth || y >= fillHeight) return;
    uint16_t& dst = picture[y * picturePitch + x];
    dst = BlendWaterPixel(dst, fill[y * fillPitch + x], alpha, pictureDepth);
  }
};
