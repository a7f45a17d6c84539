// The scalar row kernels (the reference every faster version must match bit for bit) and the
// choice of the kernels in use: AVX2 when the processor has it, else SSE2, else scalar.
#include "engine/graphics/BlitKernels.h"

#include <cstring>

#include "engine/graphics/PixelBlend.h"

namespace blit {
namespace {

// Reads one two-byte pixel through memcpy, which accepts any alignment; the value is in host byte
// order.
inline uint32_t Load(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Store(uint8_t* p, uint32_t v) {
  const uint16_t w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}

// A source pixel equal to key leaves its destination pixel as it was.
void Keyed16(const uint8_t* src, uint8_t* dst, int32_t n, uint16_t key) {
  for (int32_t i = 0; i < n; ++i, src += 2, dst += 2) {
    const uint32_t p = Load(src);
    if (p != key) Store(dst, p);
  }
}

template <uint32_t (*Blend)(uint32_t, uint32_t, uint32_t)>
void Alpha(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a) {
  for (int32_t i = 0; i < n; ++i, src += 2, dst += 2) Store(dst, Blend(Load(dst), Load(src), a));
}

template <uint32_t (*Blend)(uint32_t, uint32_t, uint32_t)>
void AlphaKeyed(const uint8_t* src, uint8_t* dst, int32_t n, uint32_t a, uint16_t key) {
  for (int32_t i = 0; i < n; ++i, src += 2, dst += 2) {
    const uint32_t p = Load(src);
    if (p != key) Store(dst, Blend(Load(dst), p, a));
  }
}

// The colour term arrives already multiplied by a, so each pixel needs one multiply of its spread
// value by the destination weight 32 - a. With a = 32 the destination drops out, and every pixel
// becomes Pack(colourTimesAlpha).
template <uint32_t (*Spread)(uint32_t), uint32_t (*Pack)(uint32_t)>
void Fill(uint8_t* dst, int32_t n, uint32_t colourTimesAlpha, uint32_t a) {
  const uint32_t keep = 32 - a;
  for (int32_t i = 0; i < n; ++i, dst += 2)
    Store(dst, Pack(Spread(Load(dst)) * keep + colourTimesAlpha));
}

// map[i] x 32 / 255 turns a byte weight into 0..32: 255 gives 32, 128 gives 16 (4096 / 255), and 7
// gives 0.
template <uint32_t (*Blend)(uint32_t, uint32_t, uint32_t)>
void MapColour(const uint8_t* map, uint8_t* dst, int32_t n, uint32_t colour) {
  for (int32_t i = 0; i < n; ++i, dst += 2)
    Store(dst, Blend(Load(dst), colour, map[i] * 32u / 255));
}

const Kernels kScalar = {Keyed16,
                         Alpha<pix::Blend555>,
                         Alpha<pix::Blend565>,
                         AlphaKeyed<pix::Blend555>,
                         AlphaKeyed<pix::Blend565>,
                         Fill<pix::Spread555, pix::Pack555>,
                         Fill<pix::Spread565, pix::Pack565>,
                         MapColour<pix::Blend555>,
                         MapColour<pix::Blend565>};

// __builtin_cpu_init runs first so the feature check holds even before static constructors have
// run. Other builds report no AVX2.
bool HasAvx2() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace

const Kernels* ScalarKernels() { return &kScalar; }

namespace detail {
// Null until Active() or UseLevel sets it; Active() fills it with the best level on first use.
const Kernels* g_active = nullptr;
const Kernels* PickBest() { return KernelsFor(BestLevel()); }
}  // namespace detail

// SSE2 is decided at build time, since Sse2Kernels is null without it. AVX2 needs both the build
// and the processor, and HasAvx2 is asked first so the AVX2 table is never handed out on a
// processor without it.
const Kernels* KernelsFor(Level level) {
  switch (level) {
    case Level::kScalar: return &kScalar;
    case Level::kSse2: return Sse2Kernels();
    case Level::kAvx2: return HasAvx2() ? Avx2Kernels() : nullptr;
  }
  return nullptr;
}

// Tries levels from fastest down. The scalar table always exists, so the result always has
// kernels.
Level BestLevel() {
  if (KernelsFor(Level::kAvx2)) return Level::kAvx2;
  if (KernelsFor(Level::kSse2)) return Level::kSse2;
  return Level::kScalar;
}

// A level that cannot run returns false before g_active is touched, so the kernels in use stay as
// they were.
bool UseLevel(Level level) {
  const Kernels* k = KernelsFor(level);
  if (!k) return false;
  detail::g_active = k;
  return true;
}

}  // namespace blit
