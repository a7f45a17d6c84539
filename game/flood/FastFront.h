// FastFront: the water front the game uses, stepping whole 64-pixel words of the rim at once in
// the flood mask's tile layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/flood/WaterFront.h"

class FastFront final : public WaterFront {
 public:
  FastFront();
  void Clear() override;
  void Add(int x, int y) override;
  bool Empty() const override { return !nonEmpty_; }
  uint32_t Step(const FloodCanvas& canvas, const WaterVisibilitySource& visibility) override;

 private:
  uint32_t FillOpenPoints(const FloodCanvas& canvas, const WaterVisibilityMap& visible);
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
