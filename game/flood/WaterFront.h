// WaterFront: the rim of the water and the step that grows it by one pixel vertically and two
// horizontally. Two interchangeable versions give identical results:
//   ReferenceFront (ReferenceFront.h) - an ordered set of points visited by x, then y (the plain
//                                       definition);
//   FastFront (FastFront.h)           - whole 64-pixel words of the rim at once (the one the game
//                                       uses).
// Relies on FloodCanvas and WaterVisibility.
#pragma once

#include <cstdint>

#include "game/flood/FloodCanvas.h"
#include "game/flood/WaterVisibility.h"

class WaterFront {
 public:
  virtual ~WaterFront() = default;
  // Empties the front.
  virtual void Clear() = 0;
  // Inserts the point (x, y), also off the board or on a set pixel; a point is held once.
  virtual void Add(int x, int y) = 0;
  // True when the front holds no point at all.
  virtual bool Empty() const = 0;
  // One step: every held point on the board whose mask pixel is 0 is set in the mask and blended
  // onto the picture where water is visible; the neighbours whose mask is 0 at that moment form
  // the new front. Returns the number of pixels set.
  virtual uint32_t Step(const FloodCanvas& canvas, const WaterVisibilitySource& visibility) = 0;
};
