// FastFront: the flood step over whole 8 x 8 tiles of the mask. The ordered visit of the
// reference makes a point's neighbours depend on which points of the same step came before it;
// written out, the next front is, for an open pixel q (mask 0 after this step's fill A, old mask
// M0, new M1):
//   q above or below a point of A, or left or right of one;
//   q two to the right of a point of A whose right neighbour was 0 in M0 (visited after it);
//   q two to the left of a point of A whose left neighbour is 0 in M1 (visited before it).
// Points that the step adds but that are already set or off the board are never filled; they
// only keep the front from being empty, so they are tracked as one flag.
#include <array>
#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/flood/FastFront.h"

namespace {

constexpr uint64_t kAll = ~uint64_t(0);
constexpr uint64_t kCol0 = 0x0101010101010101ull;  // column 0 of every tile row
constexpr uint64_t kCol7 = kCol0 << 7;
constexpr uint64_t kCols01 = kCol0 * 3;
constexpr uint64_t kCols67 = kCol0 * 0xC0;
constexpr unsigned kAcross = FloodMask::kTilesAcross;
constexpr unsigned kDown = FloodMask::kTilesDown;
constexpr unsigned kStride = FloodMask::kTileStride;
constexpr unsigned TileX(unsigned t) { return t & (kStride - 1); }
constexpr unsigned TileY(unsigned t) { return t / kStride; }

// Set bits of a word (the library's popcount is a call on plain x86-64).
constexpr uint32_t CountBits(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return uint32_t((x * 0x0101010101010101ull) >> 56);
}

// Pixel shifts inside the tile layout: the value at (x, y) becomes that of (x - n, y) (East) or
// (x + n, y) (West), taking the columns that cross the tile edge from the neighbour tile.
constexpr uint64_t FromWest1(uint64_t t, uint64_t west) {
  return ((t << 1) & ~kCol0) | ((west >> 7) & kCol0);
}
constexpr uint64_t FromEast1(uint64_t t, uint64_t east) {
  return ((t >> 1) & ~kCol7) | ((east << 7) & kCol7);
}
constexpr uint64_t FromWest2(uint64_t t, uint64_t west) {
  return ((t << 2) & ~kCols01) | ((west >> 6) & kCols01);
}
constexpr uint64_t FromEast2(uint64_t t, uint64_t east) {
  return ((t >> 2) & ~kCols67) | ((east << 6) & kCols67);
}
// The value at (x, y) becomes that of (x, y - 1) (from the north) or (x, y + 1).
constexpr uint64_t FromNorth(uint64_t t, uint64_t north) { return (t << 8) | (north >> 56); }
constexpr uint64_t FromSouth(uint64_t t, uint64_t south) { return (t >> 8) | (south << 56); }

// Blends one picture pixel with the fill pixel, channel by channel: (d * (32 - a) + s * a) / 32
// for each 5-bit channel (the upper five bits of the 6-bit green in 16 bits). This is exactly the
// engine's spread-and-multiply blend, whose channels never carry into each other.
template <int depth>
uint16_t BlendChannels(uint32_t d, uint32_t s, uint32_t a, uint32_t b) {
  constexpr int kGreen = depth == 16 ? 6 : 5, kRed = depth == 16 ? 11 : 10;
  auto mix = [&](int shift) {
    return ((((d >> shift) & 31) * b + ((s >> shift) & 31) * a) >> 5) << shift;
  };
  return uint16_t(mix(0) | mix(kGreen) | mix(kRed));
}

#if defined(__SSE2__)
// For each byte of tile-row bits, the lanes of eight 16-bit pixels that it selects.
constexpr auto kLaneMasks = [] {
  std::array<std::array<uint16_t, 8>, 256> masks{};
  for (unsigned m = 0; m < 256; ++m)
    for (unsigned lane = 0; lane < 8; ++lane) masks[m][lane] = (m >> lane) & 1 ? 0xFFFF : 0;
  return masks;
}();

// The same blend for the eight pixels of one tile row at once; pixels whose bit in `row` is clear
// keep their value.
template <int depth>
void BlendRow8(uint16_t* dst, const uint16_t* src, unsigned row, __m128i va, __m128i vb) {
  constexpr int kGreen = depth == 16 ? 6 : 5, kRed = depth == 16 ? 11 : 10;
  const __m128i five = _mm_set1_epi16(31);
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  auto mix = [&](int shift) {
    const __m128i dc = _mm_and_si128(_mm_srli_epi16(d, shift), five);
    const __m128i sc = _mm_and_si128(_mm_srli_epi16(s, shift), five);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(dc, vb), _mm_mullo_epi16(sc, va));
    return _mm_slli_epi16(_mm_srli_epi16(sum, 5), shift);
  };
  const __m128i blended = _mm_or_si128(_mm_or_si128(mix(0), mix(kGreen)), mix(kRed));
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneMasks[row].data()));
  const __m128i out = _mm_or_si128(_mm_and_si128(keep, blended), _mm_andnot_si128(keep, d));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}
#endif

// Blends the fill image onto the picture at the set bits of one tile. Pixels beyond the fill
// image draw nothing.
template <int depth>
void BlendTile(uint64_t bits, unsigned tx, unsigned ty, const FloodCanvas& canvas) {
  const uint32_t a = uint32_t(canvas.alpha), b = 32u - a;
  const int x0 = int(tx) * 8, y0 = int(ty) * 8;
  const size_t pitch = size_t(canvas.picturePitch), fillPitch = size_t(canvas.fillPitch);
  uint16_t* dst = canvas.picture + size_t(y0) * pitch + size_t(x0);
  const uint16_t* src = canvas.fill + size_t(y0) * fillPitch + size_t(x0);
  if (x0 + 8 > canvas.fillWidth || y0 + 8 > canvas.fillHeight) {
    for (; bits != 0; bits &= bits - 1) {
      const int i = std::countr_zero(bits);
      const size_t r = size_t(i >> 3), c = size_t(i & 7);
      if (x0 + int(c) >= canvas.fillWidth || y0 + int(r) >= canvas.fillHeight) continue;
      dst[r * pitch + c] = BlendChannels<depth>(dst[r * pitch + c], src[r * fillPitch + c], a, b);
    }
    return;
  }
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi16(int16_t(a)), vb = _mm_set1_epi16(int16_t(b));
  for (size_t r = 0; bits != 0; ++r, bits >>= 8, dst += pitch, src += fillPitch) {
    const unsigned row = unsigned(bits) & 0xFF;
    if (row != 0) BlendRow8<depth>(dst, src, row, va, vb);
  }
#else
  for (; bits != 0; bits &= bits - 1) {
    const int i = std::countr_zero(bits);
    const size_t r = size_t(i >> 3), c = size_t(i & 7);
    dst[r * pitch + c] = BlendChannels<depth>(dst[r * pitch + c], src[r * fillPitch + c], a, b);
  }
#endif
}

}  // namespace

// open_ and next_ carry one row of empty tiles above and below the board, so that the
// neighbours of any tile can be read without tests.
FastFront::FastFront()
    : open_(FloodMask::kTiles + 2 * kStride, 0),
      next_(FloodMask::kTiles + 2 * kStride, 0),
      candidates_(FloodMask::kTiles, 0),
      queued_(FloodMask::kTiles, 0) {}

void FastFront::Clear() {
  for (uint16_t t : active_) open_[kStride + t] = 0;
  active_.clear();
  nonEmpty_ = false;
}

void FastFront::Add(int x, int y) {
  nonEmpty_ = true;
  if (!FloodMask::Inside(x, y)) return;
  const size_t t = FloodMask::TileOf(x, y);
  if (open_[kStride + t] == 0) active_.push_back(uint16_t(t));
  open_[kStride + t] |= uint64_t(1) << FloodMask::BitOf(x, y);
}

// Queues a tile among the candidates of the next front, once.
inline __attribute__((always_inline)) void FastFront::Queue(unsigned tile) {
  candidates_[candidateCount_] = uint16_t(tile);
  candidateCount_ += 1u - queued_[tile];
  queued_[tile] = 1;
}

// Sets the open points in the mask and blends them; keeps in active_ only the tiles that filled
// and queues them, with the neighbours their edge pixels reach, as candidates of the next front.
uint32_t FastFront::FillOpenPoints(const FloodCanvas& canvas, const WaterVisibilityMap& visible) {
  uint64_t* wet = canvas.mask->Tiles();
  const bool blend = canvas.CanBlend();
  const bool blend16 = blend && canvas.pictureDepth == 16;
  uint32_t filled = 0;
  size_t kept = 0;
  candidateCount_ = 0;
  for (uint16_t t : active_) {
    const uint64_t bits = open_[kStride + t] & ~wet[t];
    open_[kStride + t] = bits;
    if (bits == 0) continue;
    active_[kept++] = t;
    wet[t] |= bits;
    filled += CountBits(bits);
    const unsigned tx = TileX(t), ty = TileY(t);
    Queue(t);
    if (ty > 0 && (bits & 0xFF) != 0) Queue(t - kStride);
    if (ty < kDown - 1 && (bits >> 56) != 0) Queue(t + kStride);
    if (tx > 0 && (bits & kCols01) != 0) Queue(t - 1);
    if (tx < kAcross - 1 && (bits & kCols67) != 0) Queue(t + 1);
    if (!blend) continue;
    const uint64_t shown = bits & visible.Tile(t);
    if (shown == 0) continue;
    if (blend16) BlendTile<16>(shown, tx, ty, canvas);
    else BlendTile<15>(shown, tx, ty, canvas);
  }
  active_.resize(kept);
  return filled;
}

void FastFront::BuildNextFront(const FloodMask& mask) {
  const uint64_t* m1 = mask.Tiles();
  const uint64_t* a = open_.data() + kStride;
  nextActive_.clear();
  for (size_t i = 0; i < candidateCount_; ++i) {
    const uint16_t t = candidates_[i];
    queued_[t] = 0;
    const uint64_t* at = a + t;
    const uint64_t aC = at[0];
    const uint64_t aN = at[-ptrdiff_t(kStride)], aS = at[kStride];
    const uint64_t aW = at[-1], aE = at[1];  // the unused tiles past a row's end are empty
    const uint64_t mC = m1[t];
    uint64_t from = FromNorth(aC, aN) | FromSouth(aC, aS) | FromWest1(aC, aW) | FromEast1(aC, aE);
    // Two to the right: the pixel between was open before this step; the west mask tile matters
    // only where aW has points, so tile 0 reads none.
    const uint64_t right2 = FromWest2(aC, aW);
    if (right2 != 0) {
      const uint64_t mW = TileX(t) > 0 ? m1[t - 1] : 0;
      from |= right2 & FromWest1(~(mC & ~aC), ~(mW & ~aW));
    }
    // Two to the left: the pixel between is open after this step (tile 80 of a row is empty).
    const uint64_t left2 = FromEast2(aC, aE);
    if (left2 != 0) from |= left2 & FromEast1(~mC, ~m1[t + 1]);
    const uint64_t next = ~mC & from;
    if (next == 0) continue;
    next_[kStride + t] = next;
    nextActive_.push_back(t);
  }
}

bool FastFront::AnyPointLeaves(const FloodMask& mask) const {
  // With no open pixel next, the front is still non-empty when some filled point added a
  // neighbour that is off the board or was set in this very step.
  const uint64_t* m1 = mask.Tiles();
  const uint64_t* a = open_.data() + kStride;
  auto notM0 = [&](size_t t) { return ~(m1[t] & ~a[t]); };
  for (uint16_t t : active_) {
    const unsigned tx = TileX(t), ty = TileY(t);
    const uint64_t up = FromNorth(~m1[t], ty > 0 ? ~m1[t - kStride] : kAll);
    const uint64_t down = FromSouth(notM0(t), ty < kDown - 1 ? notM0(t + kStride) : kAll);
    const uint64_t left = FromWest1(~m1[t], tx > 0 ? ~m1[t - 1] : kAll);
    const uint64_t right = FromEast1(notM0(t), tx < kAcross - 1 ? notM0(t + 1) : kAll);
    if ((a[t] & (up | down | left | right)) != 0) return true;
  }
  return false;
}

uint32_t FastFront::Step(const FloodCanvas& canvas, const WaterVisibilitySource& visibility) {
  if (!nonEmpty_) return 0;
  const uint32_t filled = FillOpenPoints(canvas, visibility.VisibleMap());
  nextActive_.clear();
  if (filled != 0) BuildNextFront(*canvas.mask);
  nonEmpty_ = !nextActive_.empty() || (filled != 0 && AnyPointLeaves(*canvas.mask));
  for (uint16_t t : active_) open_[kStride + t] = 0;
  open_.swap(next_);
  active_.swap(nextActive_);
  return filled;
}
