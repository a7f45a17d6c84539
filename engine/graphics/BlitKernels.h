// The row kernels behind the hot 15- and 16-bit drawing paths (colour-keyed sprites and copies,
// constant-alpha copies, translucent fills, colour through a map), in one scalar version that is
// the reference and in SSE2 and AVX2 versions that give bit-identical pixels. The best version
// the processor runs is picked once, at the first use; tests and benchmarks may pick another.
// Internal to the graphics folder. Relies on PixelBlend.h for the scalar arithmetic.
#pragma once

#include <cstdint>

namespace blit {

// Rows are given by their first pixel; n >= 0 pixels of two bytes each, any alignment. Source
// and destination must not overlap (callers take the scalar path when they do). Alpha a and
// the weights are 0..32, the weight of the source (or colour); the destination gets 32 - a.
struct Kernels {
  // Copies every source pixel that differs from key.
  void (*keyed16)(const uint8_t* src, uint8_t* dst, int32_t n, uint16_t key);
  // dst = Blend(dst, src, a).
  void (*alpha555)(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a);
  void (*alpha565)(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a);
  // As alpha, leaving the destination where the source pixel equals key.
  void (*alphaKeyed555)(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a, uint16_t key);
  void (*alphaKeyed565)(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a, uint16_t key);
  // dst = Pack(Spread(dst) x (32 - a) + colourTimesAlpha), colourTimesAlpha = a x Spread(colour).
  void (*fill555)(uint8_t* dst, int32_t n, uint32_t colourTimesAlpha, uint32_t a);
  void (*fill565)(uint8_t* dst, int32_t n, uint32_t colourTimesAlpha, uint32_t a);
  // dst = Blend(dst, colour, map[i] x 32 / 255) for each of n map bytes.
  void (*mapColour555)(const uint8_t* map, uint8_t* dst, int32_t n, uint32_t colour);
  void (*mapColour565)(const uint8_t* map, uint8_t* dst, int32_t n, uint32_t colour);
};

enum class Level { kScalar, kSse2, kAvx2 };

// The kernels of a level; null when this build or this processor cannot run them.
const Kernels* KernelsFor(Level level);
// The best level this processor runs.
Level BestLevel();
// Makes the kernels of `level` the ones the drawing code uses. False (nothing changed) when the
// level is not available here.
bool UseLevel(Level level);

namespace detail {
extern const Kernels* g_active;
const Kernels* PickBest();
}  // namespace detail

// The kernels in use.
inline const Kernels& Active() {
  if (!detail::g_active) detail::g_active = detail::PickBest();
  return *detail::g_active;
}

// True when the byte ranges [a, a + bytes) and [b, b + bytes) share a byte.
inline bool Overlap(const uint8_t* a, const uint8_t* b, int32_t bytes) {
  return a < b + bytes && b < a + bytes;
}

// The versions of each level (null pointers where a build has none).
const Kernels* ScalarKernels();
const Kernels* Sse2Kernels();
const Kernels* Avx2Kernels();

}  // namespace blit
