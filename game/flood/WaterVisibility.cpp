// WaterVisibility: the tile rule and the bitmap built from it.
#include "game/flood/WaterVisibility.h"

namespace {

bool Has(uint32_t word, uint32_t bits) { return (word & bits) != 0; }

}  // namespace

// q numbers the cell's quadrants from 0 top-left to 3 bottom-right. The result is 0 (left) or 16
// (right), plus 32 for the horizontal wall alone, 64 for the vertical alone and 96 for an outer
// corner, or -1 for none. For example, q = 3 with only WallBottom gives 48.
int WaterTileFor(const LevelData& level, int c, int r, int q) {
  const uint32_t w = level.Get(c, r);
  const bool top = q < 2;
  const bool left = (q & 1) == 0;
  const uint32_t horizontal = top ? WallTop : WallBottom;
  const uint32_t vertical = left ? WallLeft : WallRight;
  const int base = left ? 0 : 16;
  if (Has(w, horizontal) && Has(w, vertical)) return base;
  if (Has(w, horizontal)) return base + 32;
  if (Has(w, vertical)) return base + 64;
  // Outer corner: the diagonal neighbour's wall ends at this corner.
  const int dc = left ? -1 : 1;
  const int dr = top ? -1 : 1;
  const bool onBoard =
      (left ? c > 0 : c < LevelData::kColumns - 1) && (top ? r > 0 : r < LevelData::kRows - 1);
  if (!onBoard) return -1;
  // These are the diagonal neighbour's walls on the sides that face this corner; either one is
  // enough to make the corner.
  const uint32_t facing = (left ? WallRight : WallLeft) | (top ? WallBottom : WallTop);
  return Has(level.Get(c + dc, r + dr), facing) ? base + 96 : -1;
}

bool WaterVisibleAt(const LevelData& level, const MaskTileBits& tiles, int x, int y) {
  // Example: pixel (40, 20) gives q = 0 + 2 * 1 = 2, the bottom-left quadrant of cell (1, 0).
  const int q = (x % 32) / 16 + 2 * ((y % 32) / 16);
  const int tile = WaterTileFor(level, x / 32, y / 32, q);
  if (tile < 0) return true;
  const int tx = x % 16;
  const int ty = y % 16 + (q >= 2 ? 16 : 0);
  return (tiles.rows[size_t(tile / 16)][size_t(ty)] >> tx) & 1;
}

void WaterVisibilityMap::Refresh(const LevelData& level, const MaskTileBits& tiles,
                                 uint64_t tilesGeneration) {
  // The rebuild is skipped while the level object, its revision and the tile generation are all
  // unchanged.
  if (valid_ && level_ == &level && revision_ == level.Revision() &&
      tilesGeneration_ == tilesGeneration)
    return;
  Build(level, tiles);
  level_ = &level;
  revision_ = level.Revision();
  tilesGeneration_ = tilesGeneration;
  valid_ = true;
}

void WaterVisibilityMap::Build(const LevelData& level, const MaskTileBits& tiles) {
  // The 16 visibility bits of every quadrant row, then each tile's 8 x 8 share of them.
  std::array<int, LevelData::kCells * 4> choice{};
  for (int c = 0; c < LevelData::kColumns; ++c)
    for (int r = 0; r < LevelData::kRows; ++r)
      for (int q = 0; q < 4; ++q)
        choice[size_t((c * LevelData::kRows + r) * 4 + q)] = WaterTileFor(level, c, r, q);
  for (int y = 0; y < FloodMask::kHeight; ++y) {
    for (int x = 0; x < FloodMask::kWidth; x += 8) {
      const int q = (x % 32) / 16 + 2 * ((y % 32) / 16);
      const int tile = choice[size_t(((x / 32) * LevelData::kRows + y / 32) * 4 + q)];
      const uint32_t row =
          tile < 0 ? 0xFFFF : tiles.rows[size_t(tile / 16)][size_t(y % 16 + (q >= 2 ? 16 : 0))];
      // x steps by 8, so x % 16 is 0 or 8 and the byte is the low or high half of the 16-bit row;
      // quadrants with no tile give 0xFF, all visible.
      const uint64_t byte = (row >> (x % 16)) & 0xFF;
      uint64_t& word = bits_[FloodMask::TileOf(x, y)];
      const int shift = (y & 7) * 8;
      // Only row y % 8 of the tile word is replaced, as in FloodMask's layout; y = 13 writes bits
      // 40 to 47.
      word = (word & ~(uint64_t(0xFF) << shift)) | (byte << shift);
    }
  }
}
