// Pixel-format codes of the software renderer and the size rules that follow from them.
// Owns: SurfaceFormat, BitsPerPixel, BytesPerPixel, RowBytes. Relies on nothing.
#pragma once

#include <cstdint>

// The numbers are fixed: surfaces store them and conversion messages print them.
enum SurfaceFormat : int32_t {
  FMT_NONE = 0,
  FMT_INDEX8 = 1,    // palette index, 1 byte
  FMT_ARGB1555 = 2,  // bit 15 = opaque, red 10-14, green 5-9, blue 0-4
  FMT_RGB555 = 3,    // red 10-14, green 5-9, blue 0-4, bit 15 zero
  FMT_RGB565 = 4,    // red 11-15, green 5-10, blue 0-4
  FMT_BGR24 = 5,     // bytes blue, green, red
  FMT_BGRX32 = 6,    // bytes blue, green, red, ignored
  FMT_BGRA32 = 7,    // bytes blue, green, red, alpha (255 = opaque)
  FMT_ALPHA8 = 8,    // coverage 0..255
  FMT_ARGB4444 = 9,  // alpha 12-15, red 8-11, green 4-7, blue 0-3
  FMT_INDEX4 = 11,   // two indices per byte, even column in the high nibble
  FMT_INDEX1 = 12,   // eight pixels per byte, column 0 in bit 7
  FMT_INDEX2 = 13,   // declared only: no storage
};

// Bits per pixel of a format; 0 for unknown codes.
constexpr int32_t BitsPerPixel(int32_t format) {
  switch (format) {
    case FMT_INDEX8:
    case FMT_ALPHA8: return 8;
    case FMT_ARGB1555:
    case FMT_RGB565:
    case FMT_ARGB4444: return 16;
    case FMT_RGB555: return 15;
    case FMT_BGR24: return 24;
    case FMT_BGRX32:
    case FMT_BGRA32: return 32;
    case FMT_INDEX4: return 4;
    case FMT_INDEX1: return 1;
    case FMT_INDEX2: return 2;
    default: return 0;
  }
}

// Whole bytes per pixel; 0 for formats below 8 bits and for unknown codes.
constexpr int32_t BytesPerPixel(int32_t format) {
  switch (format) {
    case FMT_INDEX8:
    case FMT_ALPHA8: return 1;
    case FMT_ARGB1555:
    case FMT_RGB555:
    case FMT_RGB565:
    case FMT_ARGB4444: return 2;
    case FMT_BGR24: return 3;
    case FMT_BGRX32:
    case FMT_BGRA32: return 4;
    default: return 0;
  }
}

// Whole bytes per pixel of a depth in bits (8, 15, 16, 24, 32); 0 for depths below 8 and others.
constexpr int DepthBytes(int depth) {
  switch (depth) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}

// Minimal bytes of one row of `width` pixels; 0 for FMT_INDEX2, unknown codes and width <= 0.
constexpr int32_t RowBytes(int32_t format, int32_t width) {
  if (width <= 0) return 0;
  switch (format) {
    case FMT_INDEX4: return (width + 1) / 2;
    case FMT_INDEX1: return (width + 7) / 8;
    default: return BytesPerPixel(format) * width;
  }
}

// The format a drawing descriptor keeps for a depth (1, 4, 8, 15, 16, 24, 32); FMT_NONE otherwise.
constexpr int32_t NativeFormatForDepth(int32_t depth) {
  switch (depth) {
    case 1: return FMT_INDEX1;
    case 4: return FMT_INDEX4;
    case 8: return FMT_INDEX8;
    case 15: return FMT_RGB555;
    case 16: return FMT_RGB565;
    case 24: return FMT_BGR24;
    case 32: return FMT_BGRX32;
    default: return FMT_NONE;
  }
}
