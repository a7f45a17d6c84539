// FloodMask: line setting and counting over the packed rows.
#include "game/flood/FloodMask.h"

#include <algorithm>
#include <bit>

void FloodMask::SetRow(int y, int x0, int x1) {
  // Rows off the mask set nothing; a span lying wholly off one side ends up with x0 > x1 after
  // clamping, so the loop runs zero times (x0 = 700 against x1 = 639).
  if (y < 0 || y >= kHeight) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kWidth - 1);
  for (int x = x0; x <= x1; ++x) Set(x, y);
}

void FloodMask::SetColumn(int x, int y0, int y1) {
  if (x < 0 || x >= kWidth) return;
  y0 = std::max(y0, 0);
  y1 = std::min(y1, kHeight - 1);
  for (int y = y0; y <= y1; ++y) Set(x, y);
}

size_t FloodMask::Count() const {
  size_t n = 0;
  for (uint64_t word : tiles_) n += size_t(std::popcount(word));
  return n;
}
