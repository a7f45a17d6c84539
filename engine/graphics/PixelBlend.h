// Bit-exact colour arithmetic shared by the surface routines and the sprite drawing: colour to
// pixel packing, channel expansion, and the spread-multiply-pack blends of 15- and 16-bit pixels.
// Alpha a is 0..32, the weight of the source; the destination gets 32 - a. Relies on nothing.
#pragma once

#include <cstdint>

namespace pix {

// 0x00RRGGBB to 5-5-5 and 5-6-5 words.
constexpr uint32_t RgbTo555(uint32_t rgb) {
  return ((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x3E0) | ((rgb >> 3) & 0x1F);
}
constexpr uint32_t RgbTo565(uint32_t rgb) {
  return ((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x7E0) | ((rgb >> 3) & 0x1F);
}
// Channel bytes to 5-5-5 / 5-6-5 by dropping low bits.
constexpr uint32_t Reduce555(uint32_t r, uint32_t g, uint32_t b) {
  return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}
constexpr uint32_t Reduce565(uint32_t r, uint32_t g, uint32_t b) {
  return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}
// Channel expansion c x 255 / 31 and c x 255 / 63 (integer division).
constexpr uint32_t Expand5(uint32_t c) { return c * 255 / 31; }
constexpr uint32_t Expand6(uint32_t c) { return c * 255 / 63; }
// 5-5-5 and 5-6-5 words to 0x00RRGGBB by expansion.
constexpr uint32_t Expand555(uint32_t p) {
  return Expand5((p >> 10) & 0x1F) << 16 | Expand5((p >> 5) & 0x1F) << 8 | Expand5(p & 0x1F);
}
constexpr uint32_t Expand565(uint32_t p) {
  return Expand5((p >> 11) & 0x1F) << 16 | Expand6((p >> 5) & 0x3F) << 8 | Expand5(p & 0x1F);
}

// 5-5-5 spread: red at bits 20-24, green at 10-14, blue at 0-4.
constexpr uint32_t Spread555(uint32_t p) {
  return (((p & 0x7C00) | ((p >> 5) & 0x1F)) << 10) | (p & 0x1F);
}
constexpr uint32_t Pack555(uint32_t r) {
  return ((r >> 15) & 0x7C00) | ((r >> 10) & 0x3E0) | ((r >> 5) & 0x1F);
}
// 5-6-5 spread: red at 20-24, the upper five green bits at 10-14, blue at 0-4.
constexpr uint32_t Spread565(uint32_t p) {
  return ((((p >> 11) << 16) | (p & 0x7C0)) << 4) | (p & 0x1F);
}
// Packs a 5-6-5 spread; the lowest green bit of the result is always 0.
constexpr uint32_t Pack565(uint32_t r) {
  return ((r >> 14) & 0xF800) | ((r >> 9) & 0x7C0) | ((r >> 5) & 0x1F);
}

constexpr uint32_t Blend555(uint32_t dst, uint32_t src, uint32_t a) {
  return Pack555(Spread555(dst) * (32 - a) + Spread555(src) * a);
}
constexpr uint32_t Blend565(uint32_t dst, uint32_t src, uint32_t a) {
  return Pack565(Spread565(dst) * (32 - a) + Spread565(src) * a);
}
// One colour byte: (dst x (32 - a) + src x a) >> 5.
constexpr uint8_t BlendByte(uint32_t dst, uint32_t src, uint32_t a) {
  return static_cast<uint8_t>((dst * (32 - a) + src * a) >> 5);
}

}  // namespace pix
