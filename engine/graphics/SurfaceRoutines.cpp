// The per-depth routines of CContextDescriptor: pixel stores, span fills, colour reads, plain,
// keyed and blended row copies, the mask-weighted stretch and the translucent fill. Templates
// over the pixel size generate one tight loop per depth.
// Relies on PixelBlend.h for the bit-exact colour arithmetic.
#include "engine/graphics/SurfaceRoutines.h"

#include <cstring>

#include "engine/graphics/BlitKernels.h"
#include "engine/graphics/PixelBlend.h"

namespace {

// ---- pixel access by size (little-endian, unaligned) ----

template <int Bytes>
struct Px;

// Every Load returns the pixel value in the low bits of a uint32_t, and every Store writes only as
// many low bits as the pixel has.
template <>
struct Px<1> {
  static uint32_t Load(const uint8_t* p) { return *p; }
  static void Store(uint8_t* p, uint32_t v) { *p = static_cast<uint8_t>(v); }
};
// memcpy is used because a pixel in a row at any byte offset need not be 2-byte aligned.
template <>
struct Px<2> {
  static uint32_t Load(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  static void Store(uint8_t* p, uint32_t v) {
    uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
  }
};
// The value is built low byte first: bytes 0x11 0x22 0x33 load as 0x332211. Store drops bits
// 24-31.
template <>
struct Px<3> {
  static uint32_t Load(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16; }
  static void Store(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
  }
};
// The whole dword is loaded, so for 32-bit formats the fourth byte lands in bits 24-31.
template <>
struct Px<4> {
  static uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  static void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
};

// Sub-byte pixels: column 0 in bit 7 (1 bit); even column in the high nibble (4 bits).
uint32_t LoadBit(const uint8_t* row, int32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }
// Column x lives in byte x>>3 under mask 0x80>>(x&7). For example, x = 10 is byte 1, mask 0x20.
// Any non-zero v sets the bit.
void StoreBit(uint8_t* row, int32_t x, uint32_t v) {
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  if (v) row[x >> 3] |= bit;
  else row[x >> 3] &= static_cast<uint8_t>(~bit);
}
// Column 3 is the low nibble of byte 1, and column 2 is its high nibble.
uint32_t LoadNibble(const uint8_t* row, int32_t x) {
  uint8_t b = row[x >> 1];
  return (x & 1) ? (b & 0x0F) : (b >> 4);
}
// Only the low four bits of v are kept, and the neighbouring nibble in the same byte is preserved.
void StoreNibble(uint8_t* row, int32_t x, uint32_t v) {
  uint8_t& b = row[x >> 1];
  if (x & 1) b = static_cast<uint8_t>((b & 0xF0) | (v & 0x0F));
  else b = static_cast<uint8_t>((b & 0x0F) | ((v & 0x0F) << 4));
}

// The index is masked to 8 bits. Without a palette the index itself becomes a grey, so 0x40 gives
// 0x404040. Palette entries are red, green, blue and become 0xRRGGBB.
uint32_t PaletteRgb(const uint8_t* palette, uint32_t index) {
  index &= 0xFF;
  if (!palette) return index << 16 | index << 8 | index;
  const uint8_t* e = palette + index * 3;
  return static_cast<uint32_t>(e[0]) << 16 | e[1] << 8 | e[2];
}

// ---- store pixel ----

template <int B>
void StorePixel(uint8_t* row, int32_t x, uint32_t v) {
  // x is scaled by the pixel size B, so for 3 bytes per pixel column 5 starts at byte 15.
  Px<B>::Store(row + x * B, v);
}
void StorePixel1(uint8_t* row, int32_t x, uint32_t v) { StoreBit(row, x, v); }
void StorePixel4(uint8_t* row, int32_t x, uint32_t v) { StoreNibble(row, x, v); }

// ---- span fills ----

void Span8(uint8_t* row, int32_t x1, int32_t x2, uint32_t v) {
  // The span is inclusive, so x1 == x2 writes one byte.
  std::memset(row + x1, static_cast<uint8_t>(v), static_cast<size_t>(x2 - x1 + 1));
}
void Span16(uint8_t* row, int32_t x1, int32_t x2, uint32_t v) {
  uint16_t w = static_cast<uint16_t>(v);
  uint8_t* p = row + x1 * 2;
  for (int32_t i = 0, n = x2 - x1 + 1; i < n; ++i) std::memcpy(p + i * 2, &w, 2);
}
void Span24(uint8_t* row, int32_t x1, int32_t x2, uint32_t v) {
  // Four pixels make three 32-bit words.
  uint8_t group[12];
  // The 12-byte group is built once and copied four pixels at a time, with the remainder stored
  // singly. For example, 10 pixels take two group copies and then two single stores.
  for (int i = 0; i < 4; ++i) Px<3>::Store(group + i * 3, v);
  uint8_t* p = row + x1 * 3;
  int32_t n = x2 - x1 + 1;
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(p + i * 3, group, 12);
  for (; i < n; ++i) Px<3>::Store(p + i * 3, v);
}
void Span32(uint8_t* row, int32_t x1, int32_t x2, uint32_t v) {
  uint8_t* p = row + x1 * 4;
  for (int32_t i = 0, n = x2 - x1 + 1; i < n; ++i) std::memcpy(p + i * 4, &v, 4);
}
// Partial bytes pixel by pixel, whole bytes between filled with 0x00 or 0xFF (bit 0 of v).
void Span1(uint8_t* row, int32_t x1, int32_t x2, uint32_t v) {
  while (x1 <= x2 && (x1 & 7)) StoreBit(row, x1++, v);
  while (x2 >= x1 && (x2 & 7) != 7) StoreBit(row, x2--, v);
  // After the two trims above, x1 starts a byte and x2 ends one, so (x2-x1+1)>>3 whole bytes
  // remain. For example, x1 = 3, x2 = 20 stores bits 3-7 and 16-20 singly, then memsets byte 1.
  if (x1 <= x2)
    std::memset(row + (x1 >> 3), (v & 1) ? 0xFF : 0x00, static_cast<size_t>((x2 - x1 + 1) >> 3));
}
// An odd first and an even last pixel alone, whole bytes between filled with v x 17.
void Span4(uint8_t* row, int32_t x1, int32_t x2, uint32_t v) {
  // An odd x1 is the low nibble of its byte and an even x2 the high nibble, so after these two
  // steps only whole bytes are left. Multiplying by 17 repeats the nibble: 0x5 becomes 0x55. For
  // example, x1 = 1, x2 = 6 stores pixels 1 and 6, then fills bytes 1 and 2.
  if (x1 & 1) StoreNibble(row, x1++, v);
  if (x2 >= x1 && !(x2 & 1)) StoreNibble(row, x2--, v);
  if (x1 <= x2)
    std::memset(row + (x1 >> 1), static_cast<int>((v & 0x0F) * 17),
                static_cast<size_t>((x2 - x1 + 1) >> 1));
}

// ---- colour reads ----

uint32_t Rgb1(const uint8_t* row, int32_t x, const uint8_t* pal) {
  // A 1-bit pixel can only select palette entries 0 and 1.
  return PaletteRgb(pal, LoadBit(row, x));
}
uint32_t Rgb4(const uint8_t* row, int32_t x, const uint8_t* pal) {
  return PaletteRgb(pal, LoadNibble(row, x));
}
uint32_t Rgb8(const uint8_t* row, int32_t x, const uint8_t* pal) { return PaletteRgb(pal, row[x]); }
// The 16-bit value is widened by pix::Expand555. Rgb16 below uses Expand565 the same way.
uint32_t Rgb15(const uint8_t* row, int32_t x, const uint8_t*) {
  return pix::Expand555(Px<2>::Load(row + x * 2));
}
uint32_t Rgb16(const uint8_t* row, int32_t x, const uint8_t*) {
  return pix::Expand565(Px<2>::Load(row + x * 2));
}
// Bytes blue, green, red load as 0xRRGGBB through Px<3>. Rgb32 loads the fourth byte too, in bits
// 24-31.
uint32_t Rgb24(const uint8_t* row, int32_t x, const uint8_t*) { return Px<3>::Load(row + x * 3); }
uint32_t Rgb32(const uint8_t* row, int32_t x, const uint8_t*) { return Px<4>::Load(row + x * 4); }

// ---- plain and keyed row copies ----

template <int B>
void RowCopy(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n) {
  // memmove, not memcpy, so a row may be copied onto an overlapping part of itself.
  std::memmove(dst + dx * B, src + sx * B, static_cast<size_t>(n) * B);
}

// Sub-byte rows pixel by pixel; walking backwards when a row is copied onto itself to the right.
template <uint32_t (*Load)(const uint8_t*, int32_t), void (*Store)(uint8_t*, int32_t, uint32_t)>
void RowCopySub(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n) {
  // Walking forward with sx = 0 and dx = 1 on the same row would copy pixel 0 into every column.
  // Walking backward reads each source pixel before it is overwritten.
  if (src == dst && dx > sx) {
    for (int32_t i = n - 1; i >= 0; --i) Store(dst, dx + i, Load(src, sx + i));
  } else {
    for (int32_t i = 0; i < n; ++i) Store(dst, dx + i, Load(src, sx + i));
  }
}

template <int B>
void KeyedRowCopy(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                  uint32_t key) {
  // The whole loaded value is compared with the key, so for one byte the key is a palette index
  // and for three bytes it is 0xRRGGBB.
  const uint8_t* s = src + sx * B;
  uint8_t* d = dst + dx * B;
  // Written as a select so that the loop vectorizes; key pixels store the destination back.
  for (int32_t i = 0; i < n; ++i, s += B, d += B) {
    uint32_t p = Px<B>::Load(s);
    Px<B>::Store(d, p != key ? p : Px<B>::Load(d));
  }
}
// A nibble is 0-15, so a key above 15 never matches and every pixel is copied.
void KeyedRowCopy4(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                   uint32_t key) {
  for (int32_t i = 0; i < n; ++i) {
    uint32_t p = LoadNibble(src, sx + i);
    if (p != key) StoreNibble(dst, dx + i, p);
  }
}

// ---- blends ----

// 15 and 16 bits: spread, one multiply per pixel and operand, pack.
template <uint32_t (*Blend)(uint32_t, uint32_t, uint32_t)>
void AlphaRow16(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n, uint32_t a) {
  // The destination pixel is passed to Blend first and the source second, with the weight a passed
  // through unchanged.
  const uint8_t* s = src + sx * 2;
  uint8_t* d = dst + dx * 2;
  for (int32_t i = 0; i < n; ++i, s += 2, d += 2)
    Px<2>::Store(d, Blend(Px<2>::Load(d), Px<2>::Load(s), a));
}
// 24 and 32 bits: bytes 0-2 of each pixel; a fourth byte is never changed.
template <int B>
inline void BlendBytes(const uint8_t* s, uint8_t* d, uint32_t a) {
  // Only bytes 0-2 are blended, so in 32 bits the fourth byte keeps the destination's value.
  d[0] = pix::BlendByte(d[0], s[0], a);
  d[1] = pix::BlendByte(d[1], s[1], a);
  d[2] = pix::BlendByte(d[2], s[2], a);
}
template <int B>
void AlphaRowBytes(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                   uint32_t a) {
  const uint8_t* s = src + sx * B;
  uint8_t* d = dst + dx * B;
  for (int32_t i = 0; i < n; ++i, s += B, d += B) BlendBytes<B>(s, d, a);
}

// A pixel equal to the key stores the destination back unchanged. Any other pixel is blended.
template <uint32_t (*Blend)(uint32_t, uint32_t, uint32_t)>
void AlphaKeyedRow16(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                     uint32_t a, uint32_t key) {
  const uint8_t* s = src + sx * 2;
  uint8_t* d = dst + dx * 2;
  for (int32_t i = 0; i < n; ++i, s += 2, d += 2) {
    uint32_t p = Px<2>::Load(s), q = Px<2>::Load(d);
    Px<2>::Store(d, p != key ? Blend(q, p, a) : q);
  }
}
// 24 bits compare the low three bytes with the key, 32 bits the whole dword.
template <int B>
void AlphaKeyedRowBytes(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                        uint32_t a, uint32_t key) {
  const uint8_t* s = src + sx * B;
  uint8_t* d = dst + dx * B;
  for (int32_t i = 0; i < n; ++i, s += B, d += B)
    if (Px<B>::Load(s) != key) BlendBytes<B>(s, d, a);
}

// The mask is indexed from 0, so it lines up with the first copied pixel, not with column sx. The
// weight is a*m/255: a = 200 with m = 128 gives 100, m = 255 gives a, and m = 0 leaves the pixel
// untouched.
void AlphaMaskRow15(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n, uint32_t a,
                    const uint8_t* mask) {
  const uint8_t* s = src + sx * 2;
  uint8_t* d = dst + dx * 2;
  for (int32_t i = 0; i < n; ++i, s += 2, d += 2) {
    uint32_t m = mask[i], q = Px<2>::Load(d);
    Px<2>::Store(d, m ? pix::Blend555(q, Px<2>::Load(s), a * m / 255) : q);
  }
}
template <int B>
void AlphaMaskRowBytes(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                       uint32_t a, const uint8_t* mask) {
  const uint8_t* s = src + sx * B;
  uint8_t* d = dst + dx * B;
  // The same mask weighting applies, over bytes 0-2 of each 24- or 32-bit pixel.
  for (int32_t i = 0; i < n; ++i, s += B, d += B) {
    uint32_t m = mask[i];
    if (m) BlendBytes<B>(s, d, a * m / 255);
  }
}

inline void BlendPixel15(const uint8_t* s, uint8_t* d, uint32_t w) {
  Px<2>::Store(d, pix::Blend555(Px<2>::Load(d), Px<2>::Load(s), w));
}
template <int B>
inline void BlendPixelBytes(const uint8_t* s, uint8_t* d, uint32_t w) {
  BlendBytes<B>(s, d, w);
}

template <int B, void (*BlendPixel)(const uint8_t*, uint8_t*, uint32_t)>
void StretchAlphaMask(const StretchJob& job) {
  // u and v are 16.16 fixed-point source coordinates stepped once per destination column and row.
  // For example, v0 = 0 with stepY = 0x8000 reads source rows 0, 0, 1, 1, doubling the height. The
  // ranges firstRow..lastRow and firstCol..lastCol are inclusive.
  int64_t v = job.v0;
  for (int32_t y = job.firstRow; y <= job.lastRow; ++y, v += job.stepY) {
    int64_t sv = v >> 16;
    // A destination row whose source row falls outside the image is skipped and keeps its pixels.
    // Columns outside the source are skipped the same way below.
    if (sv < 0 || sv >= job.srcHeight) continue;
    const uint8_t* srcRow = job.src + sv * job.srcPitch;
    const uint8_t* maskRow = job.mask + sv * job.maskPitch;
    // The product is taken in 64 bits so that a large y times pitch cannot overflow 32-bit
    // arithmetic.
    uint8_t* dstRow = job.dst + static_cast<int64_t>(y) * job.dstPitch;
    int64_t u = job.u0;
    for (int32_t x = job.firstCol; x <= job.lastCol; ++x, u += job.stepX) {
      int64_t su = u >> 16;
      if (su < 0 || su >= job.srcWidth) continue;
      // The mask at the sampled source pixel scales the job's alpha, and a zero weight leaves the
      // destination pixel as it was.
      uint32_t w = job.alpha * maskRow[su] / 255;
      if (w) BlendPixel(srcRow + su * B, dstRow + static_cast<int64_t>(x) * B, w);
    }
  }
}

// ---- 15 and 16 bits through the row kernels (scalar, SSE2 or AVX2) ----

// A row copied onto an overlapping part of itself, or a key outside 16 bits, keeps the plain
// loops above: their results there depend on the pixel order.
void KeyedRowCopy16(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                    uint32_t key) {
  const uint8_t* s = src + sx * 2;
  uint8_t* d = dst + dx * 2;
  // The kernel takes a 16-bit key. A wider key would be truncated and could match pixels, while
  // the plain loop compares it unchanged and never matches. Overlap is tested over the n*2 bytes
  // of both spans.
  if (key > 0xFFFF || blit::Overlap(s, d, n * 2)) return KeyedRowCopy<2>(src, sx, dst, dx, n, key);
  blit::Active().keyed16(s, d, n, static_cast<uint16_t>(key));
}

template <bool Is555>
void AlphaRowFast(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n, uint32_t a) {
  const uint8_t* s = src + sx * 2;
  uint8_t* d = dst + dx * 2;
  // Is555 selects the 555 or 565 blend both for the overlapping fallback and for the kernel call.
  if (blit::Overlap(s, d, n * 2))
    return AlphaRow16<(Is555 ? pix::Blend555 : pix::Blend565)>(src, sx, dst, dx, n, a);
  (Is555 ? blit::Active().alpha555 : blit::Active().alpha565)(s, d, n, a);
}

template <bool Is555>
void AlphaKeyedRowFast(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n,
                       uint32_t a, uint32_t key) {
  const uint8_t* s = src + sx * 2;
  uint8_t* d = dst + dx * 2;
  // The same two fallbacks as KeyedRowCopy16 apply: a key above 0xFFFF, or spans that overlap.
  if (key > 0xFFFF || blit::Overlap(s, d, n * 2))
    return AlphaKeyedRow16<(Is555 ? pix::Blend555 : pix::Blend565)>(src, sx, dst, dx, n, a, key);
  (Is555 ? blit::Active().alphaKeyed555 : blit::Active().alphaKeyed565)(s, d, n, a,
                                                                        static_cast<uint16_t>(key));
}

void FillAlphaRow555(uint8_t* row, int32_t x, int32_t n, uint32_t colourTimesAlpha, uint32_t a) {
  // A fill has no source row, so the kernel is called directly with no overlap test.
  blit::Active().fill555(row + x * 2, n, colourTimesAlpha, a);
}
void FillAlphaRow565(uint8_t* row, int32_t x, int32_t n, uint32_t colourTimesAlpha, uint32_t a) {
  blit::Active().fill565(row + x * 2, n, colourTimesAlpha, a);
}

// ---- the tables ----

const SurfaceRoutines kDepth1 = {
    StorePixel1, Span1,   Rgb1,    nullptr, RowCopySub<LoadBit, StoreBit>,
    nullptr,     nullptr, nullptr, nullptr, nullptr};
// Null slots mark routines a depth does not have. The 1-bit table has no keyed row copy, while
// this 4-bit table has one.
const SurfaceRoutines kDepth4 = {
    StorePixel4, Span4,   Rgb4,    KeyedRowCopy4, RowCopySub<LoadNibble, StoreNibble>,
    nullptr,     nullptr, nullptr, nullptr,       nullptr};
const SurfaceRoutines kDepth8 = {StorePixel<1>, Span8,   Rgb8,    KeyedRowCopy<1>, RowCopy<1>,
                                 nullptr,       nullptr, nullptr, nullptr,         nullptr};
const SurfaceRoutines kDepth15 = {
    StorePixel<2>,           Span16,         Rgb15,
    KeyedRowCopy16,          RowCopy<2>,     AlphaRowFast<true>,
    AlphaKeyedRowFast<true>, AlphaMaskRow15, StretchAlphaMask<2, BlendPixel15>,
    FillAlphaRow555};
// Unlike the 15-bit table, this one has no mask row and no stretch, so those slots are null.
const SurfaceRoutines kDepth16 = {StorePixel<2>,
                                  Span16,
                                  Rgb16,
                                  KeyedRowCopy16,
                                  RowCopy<2>,
                                  AlphaRowFast<false>,
                                  AlphaKeyedRowFast<false>,
                                  nullptr,
                                  nullptr,
                                  FillAlphaRow565};
// The 24- and 32-bit tables have no translucent fill routine.
const SurfaceRoutines kDepth24 = {StorePixel<3>,
                                  Span24,
                                  Rgb24,
                                  KeyedRowCopy<3>,
                                  RowCopy<3>,
                                  AlphaRowBytes<3>,
                                  AlphaKeyedRowBytes<3>,
                                  AlphaMaskRowBytes<3>,
                                  StretchAlphaMask<3, BlendPixelBytes<3>>,
                                  nullptr};
const SurfaceRoutines kDepth32 = {StorePixel<4>,
                                  Span32,
                                  Rgb32,
                                  KeyedRowCopy<4>,
                                  RowCopy<4>,
                                  AlphaRowBytes<4>,
                                  AlphaKeyedRowBytes<4>,
                                  AlphaMaskRowBytes<4>,
                                  StretchAlphaMask<4, BlendPixelBytes<4>>,
                                  nullptr};

// ---- colour through a map ----

void BlendColorRow555(const uint8_t* map, uint8_t* dst, int32_t dx, int32_t n, uint32_t colour) {
  blit::Active().mapColour555(map, dst + dx * 2, n, colour);
}
void BlendColorRow565(const uint8_t* map, uint8_t* dst, int32_t dx, int32_t n, uint32_t colour) {
  blit::Active().mapColour565(map, dst + dx * 2, n, colour);
}
template <int B>
void BlendColorRowBytes(const uint8_t* map, uint8_t* dst, int32_t dx, int32_t n, uint32_t colour) {
  // The colour is split low byte first, so 0xRRGGBB becomes blue, green, red, matching the pixel
  // byte order. The map is indexed from 0, and map[i]*32/255 gives a weight of 0-32: 255 becomes
  // 32 and 128 becomes 16.
  dst += dx * B;
  uint8_t c[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                  static_cast<uint8_t>(colour >> 16)};
  for (int32_t i = 0; i < n; ++i, dst += B) BlendBytes<B>(c, dst, map[i] * 32u / 255);
}

}  // namespace

// Only depths 1, 4, 8, 15, 16, 24 and 32 have routines. Any other depth, such as 2, gives null.
const SurfaceRoutines* RoutinesForDepth(int32_t depth) {
  switch (depth) {
    case 1: return &kDepth1;
    case 4: return &kDepth4;
    case 8: return &kDepth8;
    case 15: return &kDepth15;
    case 16: return &kDepth16;
    case 24: return &kDepth24;
    case 32: return &kDepth32;
    default: return nullptr;
  }
}

// Only depths 15, 16, 24 and 32 can blend a colour through a map. Indexed depths give null.
BlendColorRowFn BlendColorRowFor(int32_t depth) {
  switch (depth) {
    case 15: return BlendColorRow555;
    case 16: return BlendColorRow565;
    case 24: return BlendColorRowBytes<3>;
    case 32: return BlendColorRowBytes<4>;
    default: return nullptr;
  }
}
