// ReferenceFront: the flood step written plainly over an ordered set of points. Kept as the
// definition that FastFront is checked and measured against.
#include "game/flood/ReferenceFront.h"

uint32_t ReferenceFront::Step(const FloodCanvas& canvas, const WaterVisibilitySource& visibility) {
  FloodMask& mask = *canvas.mask;
  std::set<std::pair<int32_t, int32_t>> next;
  // Adds a neighbour whose mask pixel is 0 now (pixels off the board read 0).
  auto add = [&](int x, int y) {
    if (mask.Get(x, y)) return false;
    next.insert({x, y});
    return true;
  };
  uint32_t filled = 0;
  for (const auto& [x, y] : points_) {
    if (!FloodMask::Inside(x, y) || mask.Get(x, y)) continue;
    mask.Set(x, y);
    if (visibility.IsWaterVisible(x, y)) canvas.BlendAt(x, y);
    ++filled;
    add(x, y - 1);
    add(x, y + 1);
    if (add(x - 1, y)) add(x - 2, y);
    if (add(x + 1, y)) add(x + 2, y);
  }
  points_.swap(next);
  return filled;
}
