// WaterFront: the rim of the water and the step that grows it by one pixel vertically and two
// horizontally. Two interchangeable versions give identical results:
//   ReferenceFront - an ordered set of points visited by x, then y (the plain definition);
//   FastFront      - whole 64-pixel words of the rim at once (the one the game uses).
// Relies on FloodCanvas and WaterVisibility.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "game/FloodCanvas.h"
#include "game/WaterVisibility.h"

// Answers whether water shows at a pixel: per pixel for the reference, as a bitmap for the fast
// front. Both must agree.
class WaterVisibilitySource {
 public:
  virtual ~WaterVisibilitySource() = default;
  virtual bool IsWaterVisible(int x, int y) const = 0;
  virtual const VisibilityMap& VisibleMap() const = 0;
};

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

class ReferenceFront final : public WaterFront {
 public:
  void Clear() override { points_.clear(); }
  void Add(int x, int y) override { points_.insert({x, y}); }
  bool Empty() const override { return points_.empty(); }
  uint32_t Step(const FloodCanvas& canvas, const WaterVisibilitySource& visibility) override;
  size_t Size() const { return points_.size(); }

 private:
  std::set<std::pair<int32_t, int32_t>> points_;
};

class FastFront final : public WaterFront {
 public:
  FastFront();
  void Clear() override;
  void Add(int x, int y) override;
  bool Empty() const override { return !nonEmpty_; }
  uint32_t Step(const FloodCanvas& canvas, const WaterVisibilitySource& visibility) override;

 private:
  uint32_t FillOpenPoints(const FloodCanvas& canvas, const VisibilityMap& visible);
  void Queue(unsigned tile);
  void BuildNextFront(const FloodMask& mask);
  bool AnyPointLeaves(const FloodMask& mask) const;

  // The open part of the front (points on the board not yet set when added), one bit per pixel
  // in the flood mask's tile layout, with the list of tiles that may hold bits. Points off the
  // board or already set count only towards nonEmpty_.
  std::vector<uint64_t> open_, next_;
  std::vector<uint16_t> active_, nextActive_;
  std::vector<uint16_t> candidates_;  // the first candidateCount_ entries are this step's
  size_t candidateCount_ = 0;
  std::vector<uint8_t> queued_;  // per tile: already among the candidates of this step
  bool nonEmpty_ = false;
};
