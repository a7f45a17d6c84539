// FloodMask: the 640 x 480 one-bit-per-pixel map of wall lines and wet (or dry-filled) pixels.
// Rows are ten 64-bit words; bit i of word w is pixel x = 64 w + i. Relies on nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class FloodMask {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kWordsPerRow = kWidth / 64;
  static constexpr int kWords = kWordsPerRow * kHeight;

  FloodMask() { Clear(); }

  // Sets every pixel to 0.
  void Clear() { bits_.fill(0); }

  // The pixel at (x, y); 0 outside the mask.
  bool Get(int x, int y) const {
    if (!Inside(x, y)) return false;
    return (bits_[size_t(y) * kWordsPerRow + (x >> 6)] >> (x & 63)) & 1;
  }
  // Sets the pixel at (x, y) to 1; ignored outside the mask.
  void Set(int x, int y) {
    if (!Inside(x, y)) return;
    bits_[size_t(y) * kWordsPerRow + (x >> 6)] |= uint64_t(1) << (x & 63);
  }
  // Sets pixels x0..x1 of row y (inclusive, clipped to the mask).
  void SetRow(int y, int x0, int x1);
  // Sets pixels y0..y1 of column x (inclusive, clipped to the mask).
  void SetColumn(int x, int y0, int y1);

  // Number of pixels that are 1.
  size_t Count() const;

  uint64_t* Row(int y) { return &bits_[size_t(y) * kWordsPerRow]; }
  const uint64_t* Row(int y) const { return &bits_[size_t(y) * kWordsPerRow]; }

  static bool Inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

  bool operator==(const FloodMask& other) const { return bits_ == other.bits_; }

 private:
  std::array<uint64_t, kWords> bits_;
};
