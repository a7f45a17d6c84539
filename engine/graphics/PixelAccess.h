// Unaligned-safe loads and stores of 16-, 24- and 32-bit little-endian pixels, shared by the
// page primitives and the image blitters. Header-only; relies on nothing but the standard library.
#pragma once
#include <cstdint>
#include <cstring>

inline uint16_t LoadPixel16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void StorePixel16(uint8_t* p, uint32_t v) {
  uint16_t w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}
inline uint32_t LoadPixel24(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16;
}
inline void StorePixel24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
}
inline uint32_t LoadPixel32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void StorePixel32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Fills n pixels of 8 to 32 bits (bytesPerPixel 1 to 4) starting at p with value.
inline void FillPixels(uint8_t* p, int n, int bytesPerPixel, uint32_t value) {
  switch (bytesPerPixel) {
    case 1: std::memset(p, static_cast<int>(value & 0xFF), static_cast<size_t>(n)); break;
    case 2:
      for (int i = 0; i < n; ++i) StorePixel16(p + 2 * i, value);
      break;
    case 3:
      for (int i = 0; i < n; ++i) StorePixel24(p + 3 * i, value);
      break;
    case 4:
      for (int i = 0; i < n; ++i) StorePixel32(p + 4 * i, value);
      break;
    default: break;
  }
}
