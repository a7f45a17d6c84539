// WaterVisibility: which pixels of a cell show water, chosen by the mask tiles from the cell's
// walls and the walls of its diagonal neighbours. Holds the per-pixel rule shared by everyone and
// a cached bitmap of it for the fast flood. Relies on LevelData.
#pragma once

#include <array>
#include <cstdint>

#include "game/flood/FloodMask.h"
#include "game/model/LevelData.h"

// The mask tiles reduced to bits: 8 tiles of 16 x 32, bit tx of rows[t][ty] set where the tile
// image's pixel (16 t + tx, ty) is non-zero.
struct MaskTileBits {
  std::array<std::array<uint16_t, 32>, 8> rows{};
  bool operator==(const MaskTileBits&) const = default;
};

// The x offset (0, 16, ... 112) of the tile that quadrant q (0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right) of cell (c, r) uses, or -1 when no rule applies (water fully
// visible). Cells are read through LevelData::Get.
int WaterTileFor(const LevelData& level, int c, int r, int q);

// Whether water shows at pixel (x, y) of the board, read straight from the cells and tile bits.
bool WaterVisibleAt(const LevelData& level, const MaskTileBits& tiles, int x, int y);

// Per-pixel visibility of the whole board, rebuilt when the cells or the tiles change.
class WaterVisibilityMap {
 public:
  // Rebuilds the map when the level's revision or the tiles' generation (which the owner of the
  // tiles changes with them) differ from the last build.
  void Refresh(const LevelData& level, const MaskTileBits& tiles, uint64_t tilesGeneration);
  // Forces the next Refresh to rebuild.
  void Invalidate() { valid_ = false; }
  // The visibility of the pixels of one tile, laid out like the flood mask's tiles.
  uint64_t Tile(size_t index) const { return bits_[index]; }

 private:
  void Build(const LevelData& level, const MaskTileBits& tiles);

  std::array<uint64_t, FloodMask::kTiles> bits_{};
  uint64_t tilesGeneration_ = 0;
  const LevelData* level_ = nullptr;
  uint64_t revision_ = 0;
  bool valid_ = false;
};

// Answers whether water shows at a pixel: per pixel for the reference, as a bitmap for the fast
// front. Both must agree.
class WaterVisibilitySource {
 public:
  virtual ~WaterVisibilitySource() = default;
  virtual bool IsWaterVisible(int x, int y) const = 0;
  virtual const WaterVisibilityMap& VisibleMap() const = 0;
};
