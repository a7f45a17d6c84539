// FastFront: the flood step over whole 64-pixel words. The ordered visit of the reference makes
// a point's neighbours depend on which points of the same step came before it; written out, the
// next front is, for an open pixel q (mask 0 after this step's fill A, old mask M0, new M1):
//   q above or below a point of A, or left or right of one;
//   q two to the right of a point of A whose right neighbour was 0 in M0 (visited after it);
//   q two to the left of a point of A whose left neighbour is 0 in M1 (visited before it).
// Points that the step adds but that are already set or off the board are never filled; they
// only keep the front from being empty, so they are tracked as one flag.
#include <bit>

#include "game/WaterFront.h"

namespace {

constexpr uint64_t kAll = ~uint64_t(0);
constexpr uint16_t kRowWords = (1u << FloodMask::kWordsPerRow) - 1;

}  // namespace

FastFront::FastFront()
    : open_(FloodMask::kWords, 0),
      next_(FloodMask::kWords, 0),
      used_(kRows, 0),
      nextUsed_(kRows, 0) {}

void FastFront::Clear() {
  ClearRows(open_, used_, lo_, hi_);
  lo_ = kRows;
  hi_ = -1;
  nonEmpty_ = false;
}

void FastFront::Add(int x, int y) {
  nonEmpty_ = true;
  if (!FloodMask::Inside(x, y)) return;
  open_[size_t(y) * kWordsPerRow + size_t(x >> 6)] |= uint64_t(1) << (x & 63);
  used_[size_t(y)] |= uint16_t(1u << (x >> 6));
  if (y < lo_) lo_ = y;
  if (y > hi_) hi_ = y;
}

void FastFront::ClearRows(std::vector<uint64_t>& bits, std::vector<uint16_t>& used, int lo, int hi) {
  for (int y = lo; y <= hi; ++y) {
    for (unsigned u = used[size_t(y)]; u != 0; u &= u - 1) {
      bits[size_t(y) * kWordsPerRow + size_t(std::countr_zero(u))] = 0;
    }
    used[size_t(y)] = 0;
  }
}

uint32_t FastFront::FillOpenPoints(const FloodCanvas& canvas, const VisibilityMap& visible) {
  FloodMask& mask = *canvas.mask;
  // Blending needs the fill pixel; rows and columns beyond the fill image draw nothing.
  const bool blend = canvas.CanBlend();
  const int blendRows = blend ? canvas.fillHeight : 0;
  const int blendColumns = blend ? canvas.fillWidth : 0;
  uint32_t filled = 0;
  int lo = kRows, hi = -1;
  for (int y = lo_; y <= hi_; ++y) {
    unsigned used = used_[size_t(y)];
    if (used == 0) continue;
    uint64_t* open = &open_[size_t(y) * kWordsPerRow];
    uint64_t* wet = mask.Row(y);
    const uint64_t* show = visible.Row(y);
    uint16_t* picture = y < blendRows ? canvas.picture + size_t(y) * size_t(canvas.picturePitch) : nullptr;
    const uint16_t* fill = y < blendRows ? canvas.fill + size_t(y) * size_t(canvas.fillPitch) : nullptr;
    unsigned kept = 0;
    for (; used != 0; used &= used - 1) {
      const int w = std::countr_zero(used);
      const uint64_t bits = open[w] & ~wet[w];
      open[w] = bits;
      if (bits == 0) continue;
      kept |= 1u << w;
      wet[w] |= bits;
      filled += uint32_t(std::popcount(bits));
      if (picture == nullptr) continue;
      for (uint64_t s = bits & show[w]; s != 0; s &= s - 1) {
        const int x = 64 * w + std::countr_zero(s);
        if (x < blendColumns) picture[x] = BlendWaterPixel(picture[x], fill[x], canvas.alpha, canvas.pictureDepth);
      }
    }
    used_[size_t(y)] = uint16_t(kept);
    if (kept != 0) {
      if (y < lo) lo = y;
      hi = y;
    }
  }
  lo_ = lo;
  hi_ = hi;
  return filled;
}

bool FastFront::BuildNextFront(const FloodMask& mask) {
  int lo = kRows, hi = -1;
  const int first = lo_ > 0 ? lo_ - 1 : 0;
  const int last = hi_ < kRows - 1 ? hi_ + 1 : kRows - 1;
  for (int y = first; y <= last; ++y) {
    const unsigned own = used_[size_t(y)];
    const unsigned above = y > 0 ? used_[size_t(y - 1)] : 0;
    const unsigned below = y < kRows - 1 ? used_[size_t(y + 1)] : 0;
    if ((own | above | below) == 0) continue;
    const uint64_t* a = &open_[size_t(y) * kWordsPerRow];
    const uint64_t* up = a - kWordsPerRow;    // read only where `above` has the word
    const uint64_t* down = a + kWordsPerRow;  // read only where `below` has the word
    const uint64_t* m1 = mask.Row(y);
    uint64_t* out = &next_[size_t(y) * kWordsPerRow];
    // Words that take points from this row: the filled words themselves, and their neighbours
    // when the two outermost bits spill over.
    unsigned across = own;
    for (unsigned u = own; u != 0; u &= u - 1) {
      const int w = std::countr_zero(u);
      if (w > 0 && (a[w] & 3) != 0) across |= 1u << (w - 1);
      if (w < kWordsPerRow - 1 && (a[w] >> 62) != 0) across |= 1u << (w + 1);
    }
    unsigned made = 0;
    for (unsigned words = across | above | below; words != 0; words &= words - 1) {
      const int w = std::countr_zero(words);
      const unsigned bit = 1u << w;
      uint64_t from = ((above & bit) ? up[w] : 0) | ((below & bit) ? down[w] : 0);
      const uint64_t mC = m1[w];
      if (across & bit) {
        const uint64_t aL = w > 0 ? a[w - 1] : 0, aC = a[w];
        const uint64_t aR = w < kWordsPerRow - 1 ? a[w + 1] : 0;
        const uint64_t mL = w > 0 ? m1[w - 1] : kAll;
        const uint64_t mR = w < kWordsPerRow - 1 ? m1[w + 1] : kAll;
        const uint64_t openBeforeL = ~(mL & ~aL), openBeforeC = ~(mC & ~aC);  // not in M0
        from |= (aC << 1) | (aL >> 63) | (aC >> 1) | (aR << 63);
        from |= ((aC << 2) | (aL >> 62)) & ((openBeforeC << 1) | (openBeforeL >> 63));
        from |= ((aC >> 2) | (aR << 62)) & ((~mC >> 1) | (~mR << 63));
      }
      const uint64_t next = ~mC & from;
      if (next == 0) continue;
      out[w] = next;
      made |= bit;
    }
    nextUsed_[size_t(y)] = uint16_t(made);
    if (made != 0) {
      if (y < lo) lo = y;
      hi = y;
    }
  }
  nextLo_ = lo;
  nextHi_ = hi;
  return hi >= 0;
}

bool FastFront::AnyPointLeaves(const FloodMask& mask) const {
  // With no open pixel next, the front is still non-empty when some filled point added a
  // neighbour that is off the board or was set in this very step.
  for (int y = lo_; y <= hi_; ++y) {
    const uint64_t* a = &open_[size_t(y) * kWordsPerRow];
    const uint64_t* m1 = mask.Row(y);
    for (unsigned used = used_[size_t(y)]; used != 0; used &= used - 1) {
      const int w = std::countr_zero(used);
      const uint64_t notUp = y > 0 ? ~mask.Row(y - 1)[w] : kAll;
      const uint64_t notDown = y < kRows - 1 ? ~(mask.Row(y + 1)[w] & ~a[w + kWordsPerRow]) : kAll;
      const uint64_t notLeft = (~m1[w] << 1) | (w > 0 ? ~m1[w - 1] >> 63 : 1);
      const uint64_t m0C = m1[w] & ~a[w];
      const uint64_t m0R = w < kWordsPerRow - 1 ? m1[w + 1] & ~a[w + 1] : 0;
      const uint64_t notRight = (~m0C >> 1) | (w < kWordsPerRow - 1 ? ~m0R << 63 : uint64_t(1) << 63);
      if ((a[w] & (notUp | notDown | notLeft | notRight)) != 0) return true;
    }
  }
  return false;
}

uint32_t FastFront::Step(const FloodCanvas& canvas, const WaterVisibilitySource& visibility) {
  if (!nonEmpty_) return 0;
  const uint32_t filled = FillOpenPoints(canvas, visibility.VisibleMap());
  bool nonEmpty = false;
  if (filled != 0) nonEmpty = BuildNextFront(*canvas.mask) || AnyPointLeaves(*canvas.mask);
  else nextLo_ = kRows, nextHi_ = -1;
  ClearRows(open_, used_, lo_, hi_);
  open_.swap(next_);
  used_.swap(nextUsed_);
  lo_ = nextLo_;
  hi_ = nextHi_;
  nonEmpty_ = nonEmpty;
  return filled;
}
