// SSE2 row kernels (every x86-64 processor has SSE2): eight pixels per step in 16-bit lanes,
// each colour channel blended on its own as (d x (32 - a) + s x a) >> 5, which is exactly what
// the spread-multiply-pack of the scalar kernels computes. The last pixels of a row (fewer than
// eight) go through one step on a copy in a small buffer.
#include "engine/graphics/BlitKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>

namespace blit {
namespace {

using V = __m128i;
constexpr int32_t kLanes = 8;

inline V Ld(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void St(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
inline V Set(uint32_t v) { return _mm_set1_epi16(static_cast<int16_t>(v)); }

// The 5-bit channel at bit Shift of each lane.
template <int Shift>
inline V Channel(V p) {
  return _mm_and_si128(_mm_srli_epi16(p, Shift), _mm_set1_epi16(31));
}
// (d x keep + s x a) >> 5 per lane; every sum stays below 1024.
inline V Mix(V d, V keep, V s, V a) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, keep), _mm_mullo_epi16(s, a)), 5);
}
// Red at bit R, green (its upper five bits for 5-6-5) at bit G, blue at bit 0.
template <int R, int G>
inline V Blend(V d, V s, V a, V keep) {
  const V r = Mix(Channel<R>(d), keep, Channel<R>(s), a);
  const V g = Mix(Channel<G>(d), keep, Channel<G>(s), a);
  const V b = Mix(Channel<0>(d), keep, Channel<0>(s), a);
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, R), _mm_slli_epi16(g, G)), b);
}

// Runs step(src, dst) over whole vectors, then once over a buffered copy of the rest.
template <typename Step>
inline void Rows(const uint8_t* src, uint8_t* dst, int32_t n, Step step) {
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes) step(src + 2 * i, dst + 2 * i);
  if (i == n) return;
  const size_t bytes = static_cast<size_t>(n - i) * 2;
  alignas(16) uint8_t s[16] = {};
  alignas(16) uint8_t d[16] = {};
  if (src) std::memcpy(s, src + 2 * i, bytes);
  std::memcpy(d, dst + 2 * i, bytes);
  step(s, d);
  std::memcpy(dst + 2 * i, d, bytes);
}

void Keyed16(const uint8_t* src, uint8_t* dst, int32_t n, uint16_t key) {
  const V k = Set(key);
  auto step = [k](const uint8_t* s, uint8_t* d) {
    const V p = Ld(s);
    const V m = _mm_cmpeq_epi16(p, k);
    St(d, _mm_or_si128(_mm_and_si128(m, Ld(d)), _mm_andnot_si128(m, p)));
  };
  if (n < kLanes) return Rows(src, dst, n, step);
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes) step(src + 2 * i, dst + 2 * i);
  // The last step overlaps pixels already done: a keyed copy gives them their value again.
  if (i < n) step(src + 2 * (n - kLanes), dst + 2 * (n - kLanes));
}

template <int R, int G>
void Alpha(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a) {
  const V va = Set(a), keep = Set(32 - a);
  Rows(src, dst, n,
       [&](const uint8_t* s, uint8_t* d) { St(d, Blend<R, G>(Ld(d), Ld(s), va, keep)); });
}

template <int R, int G>
void AlphaKeyed(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a, uint16_t key) {
  const V va = Set(a), keep = Set(32 - a), k = Set(key);
  Rows(src, dst, n, [&](const uint8_t* s, uint8_t* d) {
    const V p = Ld(s), q = Ld(d);
    const V m = _mm_cmpeq_epi16(p, k);
    St(d, _mm_or_si128(_mm_and_si128(m, q), _mm_andnot_si128(m, Blend<R, G>(q, p, va, keep))));
  });
}

// The colour times alpha arrives spread: red x a at bit 20, green x a at 10, blue x a at 0.
template <int R, int G>
void Fill(uint8_t* dst, int32_t n, uint32_t colourTimesAlpha, uint32_t a) {
  const V keep = Set(32 - a);
  const V cr = Set((colourTimesAlpha >> 20) & 0x3FF);
  const V cg = Set((colourTimesAlpha >> 10) & 0x3FF);
  const V cb = Set(colourTimesAlpha & 0x3FF);
  auto mix = [&](V d, V c) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, keep), c), 5);
  };
  Rows(nullptr, dst, n, [&](const uint8_t*, uint8_t* d) {
    const V q = Ld(d);
    const V r = mix(Channel<R>(q), cr), g = mix(Channel<G>(q), cg), b = mix(Channel<0>(q), cb);
    St(d, _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, R), _mm_slli_epi16(g, G)), b));
  });
}

// Weight map x 32 / 255: (x x 0x8081) >> 23 equals x / 255 for every x below 65536.
inline V Weights(const uint8_t* map) {
  const V x = _mm_slli_epi16(
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const V*>(map)), _mm_setzero_si128()), 5);
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<int16_t>(0x8081))), 7);
}

template <int R, int G>
void MapColour(const uint8_t* map, uint8_t* dst, int32_t n, uint32_t colour) {
  const V c = Set(colour);
  auto step = [&](const uint8_t* m, uint8_t* d) {
    const V w = Weights(m);
    St(d, Blend<R, G>(Ld(d), c, w, _mm_sub_epi16(Set(32), w)));
  };
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes) step(map + i, dst + 2 * i);
  if (i == n) return;
  alignas(16) uint8_t m[16] = {};
  std::memcpy(m, map + i, static_cast<size_t>(n - i));
  Rows(nullptr, dst + 2 * i, n - i, [&](const uint8_t*, uint8_t* d) { step(m, d); });
}

const Kernels kSse2 = {Keyed16,           Alpha<10, 5>,      Alpha<11, 6>,
                       AlphaKeyed<10, 5>, AlphaKeyed<11, 6>, Fill<10, 5>,
                       Fill<11, 6>,       MapColour<10, 5>,  MapColour<11, 6>};

}  // namespace

const Kernels* Sse2Kernels() { return &kSse2; }

}  // namespace blit

#else

namespace blit {
const Kernels* Sse2Kernels() { return nullptr; }
}  // namespace blit

#endif
