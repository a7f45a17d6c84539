// FloodMask: the 640 x 480 one-bit-per-pixel map of wall lines and wet (or dry-filled) pixels.
// Stored as 8 x 8 pixel tiles of one 64-bit word each, 80 tiles across and 60 down: bit
// 8 * (y mod 8) + (x mod 8) of tile (x / 8, y / 8), at index 128 * (y / 8) + x / 8 (the tiles
// beyond the 80th of a row are always 0). Tiles keep the water's rim in few words whichever way it
// runs. Relies on nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class FloodMask {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kTilesAcross = kWidth / 8;
  static constexpr int kTilesDown = kHeight / 8;
  static constexpr int kTileStride = 128;  // index distance between vertically adjacent tiles
  static constexpr int kTiles = kTileStride * kTilesDown;

  FloodMask() { Clear(); }

  // Sets every pixel to 0.
  void Clear() { tiles_.fill(0); }

  // The pixel at (x, y); 0 outside the mask.
  bool Get(int x, int y) const {
    if (!Inside(x, y)) return false;
    return (tiles_[TileOf(x, y)] >> BitOf(x, y)) & 1;
  }
  // Sets the pixel at (x, y) to 1; ignored outside the mask.
  void Set(int x, int y) {
    if (!Inside(x, y)) return;
    tiles_[TileOf(x, y)] |= uint64_t(1) << BitOf(x, y);
  }
  // Sets pixels x0..x1 of row y (inclusive, clipped to the mask).
  void SetRow(int y, int x0, int x1);
  // Sets pixels y0..y1 of column x (inclusive, clipped to the mask).
  void SetColumn(int x, int y0, int y1);

  // Number of pixels that are 1.
  size_t Count() const;

  uint64_t* Tiles() { return tiles_.data(); }
  const uint64_t* Tiles() const { return tiles_.data(); }

  static bool Inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
  // Tile index and bit of an on-board pixel.
  static size_t TileOf(int x, int y) { return size_t(y >> 3) * kTileStride + size_t(x >> 3); }
  static int BitOf(int x, int y) { return ((y & 7) << 3) | (x & 7); }

  bool operator==(const FloodMask& other) const { return tiles_ == other.tiles_; }

 private:
  std::array<uint64_t, kTiles> tiles_;
};
