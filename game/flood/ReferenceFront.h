// ReferenceFront: the water front as an ordered set of points visited by x, then y: the plain
// definition the fast front is checked and measured against.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "game/flood/WaterFront.h"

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
