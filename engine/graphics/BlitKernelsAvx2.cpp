// AVX2 row kernels, sixteen pixels per step, the same channel arithmetic as the SSE2 kernels.
// Only these functions carry the AVX2 target (no compiler option for the whole file), so the
// program runs on processors without AVX2; BlitKernels.cpp hands them out only where the
// processor reports AVX2. The last pixels of a row (fewer than sixteen) go to the SSE2 kernels.
#include "engine/graphics/BlitKernels.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && defined(__SSE2__)
#include <immintrin.h>

// Only functions carrying this attribute may use AVX2 instructions; everything else keeps the
// baseline instruction set.
#define RIVULON_AVX2 __attribute__((target("avx2")))
// Helpers are always inlined, so that no 32-byte vector is ever passed through the stack (also
// in unoptimized builds).
#define RIVULON_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace blit {
namespace {

using V = __m256i;
// Sixteen 16-bit pixels fill one 256-bit register.
constexpr int32_t kLanes = 16;

// Loads and stores are unaligned because rows may start at any byte.
RIVULON_AVX2_INLINE V Ld(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
}
RIVULON_AVX2_INLINE void St(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
// Broadcasts the low 16 bits of v to all sixteen lanes. The cast keeps only the bit pattern, so
// keys above 0x7FFF compare correctly too.
RIVULON_AVX2_INLINE V Set(uint32_t v) { return _mm256_set1_epi16(static_cast<int16_t>(v)); }

template <int Shift>
RIVULON_AVX2_INLINE V Channel(V p) {
  // Shifting down and masking to five bits keeps, for 5-6-5 green at bit 6, the upper five of its
  // six bits, so the lowest green bit comes back as zero.
  return _mm256_and_si256(_mm256_srli_epi16(p, Shift), _mm256_set1_epi16(31));
}
// The largest sum is 31 x (keep + a) = 31 x 32 = 992, below 1024, so 16-bit lanes never overflow,
// and >> 5 returns a value in 0..31.
RIVULON_AVX2_INLINE V Mix(V d, V keep, V s, V a) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(d, keep), _mm256_mullo_epi16(s, a)),
                           5);
}
template <int R, int G>
RIVULON_AVX2_INLINE V Blend(V d, V s, V a, V keep) {
  const V r = Mix(Channel<R>(d), keep, Channel<R>(s), a);
  const V g = Mix(Channel<G>(d), keep, Channel<G>(s), a);
  const V b = Mix(Channel<0>(d), keep, Channel<0>(s), a);
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, R), _mm256_slli_epi16(g, G)), b);
}
// Bitwise select: lanes where keepMask is all ones take kept, and the rest take other.
// _mm256_cmpeq_epi16 produces exactly such all-ones or all-zero lanes.
RIVULON_AVX2_INLINE V Select(V keepMask, V kept, V other) {
  return _mm256_or_si256(_mm256_and_si256(keepMask, kept), _mm256_andnot_si256(keepMask, other));
}

RIVULON_AVX2 void Keyed16(const uint8_t* src, uint8_t* dst, int32_t n, uint16_t key) {
  // A row shorter than one vector cannot take the overlapping last step below, which would start
  // before the row.
  if (n < kLanes) return Sse2Kernels()->keyed16(src, dst, n, key);
  const V k = Set(key);
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    const V p = Ld(src + 2 * i);
    St(dst + 2 * i, Select(_mm256_cmpeq_epi16(p, k), Ld(dst + 2 * i), p));
  }
  if (i == n) return;
  // The last step overlaps pixels already done: a keyed copy gives them their value again.
  i = n - kLanes;
  const V p = Ld(src + 2 * i);
  St(dst + 2 * i, Select(_mm256_cmpeq_epi16(p, k), Ld(dst + 2 * i), p));
}

// Returns the count of pixels done, a multiple of 16, and leaves the rest to the caller. Unlike
// Keyed16, a blend cannot redo pixels in an overlapping step, because blending a pixel twice
// changes it.
template <int R, int G>
RIVULON_AVX2 int32_t AlphaBody(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a) {
  const V va = Set(a), keep = Set(32 - a);
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes)
    St(dst + 2 * i, Blend<R, G>(Ld(dst + 2 * i), Ld(src + 2 * i), va, keep));
  return i;
}
template <int R, int G>
RIVULON_AVX2 void Alpha(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a) {
  const int32_t i = AlphaBody<R, G>(src, dst, n, a);
  // R == 10 selects the 5-5-5 kernel and R == 11 the 5-6-5 one. For n = 37, two AVX2 steps cover
  // 32 pixels and SSE2 gets the last 5.
  if (i < n)
    (R == 10 ? Sse2Kernels()->alpha555 : Sse2Kernels()->alpha565)(src + 2 * i, dst + 2 * i, n - i,
                                                                  a);
}

template <int R, int G>
RIVULON_AVX2 int32_t AlphaKeyedBody(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a,
                                    uint16_t key) {
  const V va = Set(a), keep = Set(32 - a), k = Set(key);
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    const V p = Ld(src + 2 * i), q = Ld(dst + 2 * i);
    // Where the source equals key, the old destination q is stored back unchanged.
    St(dst + 2 * i, Select(_mm256_cmpeq_epi16(p, k), q, Blend<R, G>(q, p, va, keep)));
  }
  return i;
}
template <int R, int G>
RIVULON_AVX2 void AlphaKeyed(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a,
                             uint16_t key) {
  const int32_t i = AlphaKeyedBody<R, G>(src, dst, n, a, key);
  if (i < n)
    (R == 10 ? Sse2Kernels()->alphaKeyed555 : Sse2Kernels()->alphaKeyed565)(
        src + 2 * i, dst + 2 * i, n - i, a, key);
}

// Works like Mix with the source product already made: d x keep + c is at most 31 x (32 - a) + 31
// x a = 992 per lane.
RIVULON_AVX2_INLINE V MixFill(V d, V keep, V c) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(d, keep), c), 5);
}
template <int R, int G>
RIVULON_AVX2 void Fill(uint8_t* dst, int32_t n, uint32_t colourTimesAlpha, uint32_t a) {
  const V keep = Set(32 - a);
  // Each ten-bit field holds one channel times a (at most 31 x 32 = 992), so it fits a 16-bit lane
  // as is.
  const V cr = Set((colourTimesAlpha >> 20) & 0x3FF);
  const V cg = Set((colourTimesAlpha >> 10) & 0x3FF);
  const V cb = Set(colourTimesAlpha & 0x3FF);
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    const V q = Ld(dst + 2 * i);
    const V r = MixFill(Channel<R>(q), keep, cr);
    const V g = MixFill(Channel<G>(q), keep, cg);
    const V b = MixFill(Channel<0>(q), keep, cb);
    St(dst + 2 * i,
       _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, R), _mm256_slli_epi16(g, G)), b));
  }
  if (i < n)
    (R == 10 ? Sse2Kernels()->fill555 : Sse2Kernels()->fill565)(dst + 2 * i, n - i,
                                                                colourTimesAlpha, a);
}

// Weight map x 32 / 255 as in the SSE2 kernels.
RIVULON_AVX2_INLINE V Weights(const uint8_t* map) {
  // Widens sixteen map bytes to lanes and multiplies by 32. mulhi by 0x8081 keeps the top 16 bits
  // of the product, and >> 7 completes (x x 0x8081) >> 23, which equals x / 255. For byte 128, x =
  // 4096 gives 4096 x 32897 >> 23 = 16.
  const V x = _mm256_slli_epi16(
      _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(map))), 5);
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<int16_t>(0x8081))),
                           7);
}
template <int R, int G>
RIVULON_AVX2 void MapColour(const uint8_t* map, uint8_t* dst, int32_t n, uint32_t colour) {
  const V c = Set(colour), full = Set(32);
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    const V w = Weights(map + i);
    // Each pixel gets its own weight w from the map, with 32 - w as the destination's share.
    St(dst + 2 * i, Blend<R, G>(Ld(dst + 2 * i), c, w, _mm256_sub_epi16(full, w)));
  }
  if (i < n)
    (R == 10 ? Sse2Kernels()->mapColour555 : Sse2Kernels()->mapColour565)(map + i, dst + 2 * i,
                                                                          n - i, colour);
}

// Slots follow the Kernels field order; <10, 5> is the 5-5-5 layout and <11, 6> the 5-6-5 layout.
const Kernels kAvx2 = {Keyed16,           Alpha<10, 5>,      Alpha<11, 6>,
                       AlphaKeyed<10, 5>, AlphaKeyed<11, 6>, Fill<10, 5>,
                       Fill<11, 6>,       MapColour<10, 5>,  MapColour<11, 6>};

}  // namespace

const Kernels* Avx2Kernels() { return &kAvx2; }

}  // namespace blit

#else

namespace blit {
// Without x86, GCC-style builtins and SSE2 this build has no AVX2 table, so KernelsFor gives null
// for kAvx2.
const Kernels* Avx2Kernels() { return nullptr; }
}  // namespace blit

#endif
