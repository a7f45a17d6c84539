// The SSE2 and AVX2 row kernels against the scalar reference, bit for bit: each kernel alone on
// seeded random rows of every length up to a few vectors, at odd and even byte offsets, with
// guard bytes around the row; then whole draws (keyed sprites, keyed and blended area copies,
// translucent fills, colour through a map) on 15- and 16-bit pages with random sizes, places and
// clip rectangles, drawn once with the scalar kernels and once with each faster level.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/BlitKernels.h"
#include "engine/graphics/ContextDescriptor.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/SurfaceData.h"

namespace {

using blit::Kernels;
using blit::Level;

// The faster levels this build and processor run (SSE2 on every x86-64 machine).
std::vector<Level> FastLevels() {
  std::vector<Level> out;
  for (Level l : {Level::kSse2, Level::kAvx2})
    if (blit::KernelsFor(l)) out.push_back(l);
  return out;
}

std::string Name(Level l) { return l == Level::kAvx2 ? "AVX2" : "SSE2"; }

// Restores the best level when a test ends, whatever it switched to.
struct LevelGuard {
  ~LevelGuard() { blit::UseLevel(blit::BestLevel()); }
};

// Pixels from a small set, so that keys occur, alone and in runs; bytes anywhere in 0..255.
struct Source {
  std::mt19937 rng;
  explicit Source(uint32_t seed) : rng(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  uint16_t Pixel() {
    static constexpr uint16_t kSet[] = {0x0000, 0xF81F, 0xFFFF, 0x7FFF, 0x8000, 0x1234};
    return Int(0, 3) == 0 ? kSet[Int(0, 5)] : static_cast<uint16_t>(Int(0, 0xFFFF));
  }
  void Fill(std::vector<uint8_t>& bytes, bool pixels) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const uint16_t p = pixels ? Pixel() : static_cast<uint16_t>(Int(0, 0xFFFF));
      bytes[i] = static_cast<uint8_t>(p);
      bytes[i + 1] = static_cast<uint8_t>(p >> 8);
    }
  }
};

// One kernel call on (map or source, destination, length, alpha, key, colour).
struct Call {
  const uint8_t* src;
  uint8_t* dst;
  int32_t n;
  uint32_t a;
  uint16_t key;
  uint32_t colour;
};
struct KernelCase {
  const char* name;
  std::function<void(const Kernels&, const Call&)> run;
};

// colourTimesAlpha as the fills receive it: a x the spread colour.
uint32_t Spread(uint32_t p, bool is555) {
  return is555 ? (((p & 0x7C00) | ((p >> 5) & 0x1F)) << 10) | (p & 0x1F)
               : ((((p >> 11) << 16) | (p & 0x7C0)) << 4) | (p & 0x1F);
}

const KernelCase kKernelCases[] = {
    {"keyed16", [](const Kernels& k, const Call& c) { k.keyed16(c.src, c.dst, c.n, c.key); }},
    {"alpha555", [](const Kernels& k, const Call& c) { k.alpha555(c.src, c.dst, c.n, c.a); }},
    {"alpha565", [](const Kernels& k, const Call& c) { k.alpha565(c.src, c.dst, c.n, c.a); }},
    {"alphaKeyed555",
     [](const Kernels& k, const Call& c) { k.alphaKeyed555(c.src, c.dst, c.n, c.a, c.key); }},
    {"alphaKeyed565",
     [](const Kernels& k, const Call& c) { k.alphaKeyed565(c.src, c.dst, c.n, c.a, c.key); }},
    {"fill555",
     [](const Kernels& k, const Call& c) {
       k.fill555(c.dst, c.n, c.a * Spread(c.colour & 0x7FFF, true), c.a);
     }},
    {"fill565", [](const Kernels& k,
                   const Call& c) { k.fill565(c.dst, c.n, c.a * Spread(c.colour, false), c.a); }},
    {"mapColour555",
     [](const Kernels& k, const Call& c) { k.mapColour555(c.src, c.dst, c.n, c.colour & 0x7FFF); }},
    {"mapColour565",
     [](const Kernels& k, const Call& c) { k.mapColour565(c.src, c.dst, c.n, c.colour); }},
};

TEST(BlitKernels, EachKernelMatchesTheScalarOneOnRandomRows) {
  const std::vector<Level> levels = FastLevels();
  if (levels.empty()) GTEST_SKIP() << "no SSE2 or AVX2 kernels in this build";
  const Kernels& scalar = *blit::KernelsFor(Level::kScalar);
  for (Level level : levels) {
    const Kernels& fast = *blit::KernelsFor(level);
    for (const KernelCase& kc : kKernelCases) {
      Source rnd(20260 + static_cast<uint32_t>(kc.name[0]) * 31 + kc.name[5]);
      for (int trial = 0; trial < 600; ++trial) {
        constexpr int kGuard = 40;
        const int n = trial < 80 ? trial : rnd.Int(0, 80);  // every length up to 80, then random
        const int srcOffset = rnd.Int(0, 3), dstOffset = rnd.Int(0, 3);
        std::vector<uint8_t> src(2 * n + 2 * kGuard), dst(2 * n + 2 * kGuard);
        rnd.Fill(src, true);
        rnd.Fill(dst, false);
        Call c{};
        c.src = src.data() + kGuard + srcOffset;
        c.n = n;
        c.a = static_cast<uint32_t>(trial % 7 == 0 ? (trial % 2) * 32 : rnd.Int(0, 32));
        c.key =
            n > 0 && rnd.Int(0, 3) ? static_cast<uint16_t>(c.src[0] | c.src[1] << 8) : rnd.Pixel();
        c.colour = static_cast<uint32_t>(rnd.Int(0, 0xFFFF));
        std::vector<uint8_t> expected = dst;
        c.dst = expected.data() + kGuard + dstOffset;
        kc.run(scalar, c);
        std::vector<uint8_t> got = dst;
        c.dst = got.data() + kGuard + dstOffset;
        kc.run(fast, c);
        ASSERT_EQ(got, expected) << Name(level) << " " << kc.name << " n=" << n << " offsets "
                                 << srcOffset << "/" << dstOffset << " a=" << c.a
                                 << " key=" << c.key;
      }
    }
  }
}

// A 15- or 16-bit page of random pixels with a random clip rectangle.
void RandomPage(CQELMemoryPage& page, int depth, Source& rnd) {
  page.Create(160, 120, depth);
  for (int y = 0; y < 120; ++y) {
    uint8_t* row = page.GetBuffer() + y * page.GetPitch();
    for (int x = 0; x < 160; ++x) {
      const uint16_t p = rnd.Pixel();
      row[2 * x] = static_cast<uint8_t>(p);
      row[2 * x + 1] = static_cast<uint8_t>(p >> 8);
    }
  }
  const int left = rnd.Int(0, 40), top = rnd.Int(0, 30);
  page.SetClip(left, top, rnd.Int(left, 159), rnd.Int(top, 119));
}

void RandomImage(CQELImage& image, int depth, int w, int h, Source& rnd) {
  image.Create(w, h, depth, 0);
  std::vector<uint8_t> bytes(image.GetDataSize());
  rnd.Fill(bytes, true);
  std::memcpy(image.GetData(), bytes.data(), bytes.size());
  image.SetColourKey(static_cast<uint32_t>(bytes[0] | bytes[1] << 8));
}

// Draws onto a page with the kernels of `level`; the same seed gives the same draw.
using Draw = std::function<void(CQELMemoryPage& page, CQELImage& image, Source& rnd)>;

std::vector<uint8_t> DrawWith(Level level, int depth, uint32_t seed, const Draw& draw) {
  blit::UseLevel(level);
  Source rnd(seed);
  CQELMemoryPage page;
  RandomPage(page, depth, rnd);
  CQELImage image;
  RandomImage(image, depth, rnd.Int(1, 70), rnd.Int(1, 40), rnd);
  for (int i = 0; i < 6; ++i) draw(page, image, rnd);
  return std::vector<uint8_t>(page.GetBuffer(), page.GetBuffer() + page.GetPitch() * 120);
}

// A place that may put the drawing partly or wholly outside the page.
int Place(Source& rnd, int size, int extent) { return rnd.Int(-size, extent); }

uint32_t Rgb(Source& rnd) { return static_cast<uint32_t>(rnd.Int(0, 0xFFFFFF)); }

// A view of the page with the page's clip rectangle.
struct PageView : CContextDescriptor {
  explicit PageView(CQELMemoryPage& page) : CContextDescriptor(static_cast<CQELGfxPage*>(&page)) {
    SetClip(page.GetClipLeft(), page.GetClipTop(), page.GetClipRight(), page.GetClipBottom());
  }
};

struct DrawCase {
  const char* name;
  Draw draw;
};

const DrawCase kDrawCases[] = {
    {"PutImage transparent",
     [](CQELMemoryPage& page, CQELImage& image, Source& rnd) {
       const uint32_t mode = PUT_TRANSPARENT | (rnd.Int(0, 3) == 0 ? uint32_t{PUT_FLIP} : 0u);
       image.PutImage(&page, Place(rnd, image.GetWidth(), 160), Place(rnd, image.GetHeight(), 120),
                      mode);
     }},
    {"CopyAreaKeyed",
     [](CQELMemoryPage& page, CQELImage& image, Source& rnd) {
       CContextDescriptor src(&image);
       PageView dst(page);
       src.CopyAreaKeyed(rnd.Int(0, 10), rnd.Int(0, 10), image.GetWidth(), image.GetHeight(),
                         Place(rnd, 70, 160), Place(rnd, 40, 120), Rgb(rnd), &dst);
     }},
    {"CopyAreaAlpha",
     [](CQELMemoryPage& page, CQELImage& image, Source& rnd) {
       CContextDescriptor src(&image);
       PageView dst(page);
       src.CopyAreaAlpha(0, 0, image.GetWidth(), image.GetHeight(), Place(rnd, 70, 160),
                         Place(rnd, 40, 120), rnd.Int(-2, 34), &dst);
     }},
    {"CopyAreaAlphaKeyed",
     [](CQELMemoryPage& page, CQELImage& image, Source& rnd) {
       CContextDescriptor src(&image);
       PageView dst(page);
       src.CopyAreaAlphaKeyed(rnd.Int(0, 5), 0, image.GetWidth(), image.GetHeight(),
                              Place(rnd, 70, 160), Place(rnd, 40, 120), rnd.Int(0, 32),
                              rnd.Int(0, 1) ? 0 : Rgb(rnd), &dst);
     }},
    {"copies within one page, overlapping",
     [](CQELMemoryPage& page, CQELImage&, Source& rnd) {
       PageView view(page);
       const int x = rnd.Int(0, 100), y = rnd.Int(0, 80), w = rnd.Int(1, 60);
       view.CopyAreaAlpha(x, y, w, 20, x + rnd.Int(-3, 3), y + rnd.Int(0, 1), rnd.Int(0, 32));
       view.CopyAreaKeyed(x, y, w, 20, x + rnd.Int(-3, 3), y, view.GetPixelRGB(x, y));
     }},
    {"FillRectAlpha",
     [](CQELMemoryPage& page, CQELImage&, Source& rnd) {
       PageView view(page);
       view.FillRectAlpha(Place(rnd, 90, 160), Place(rnd, 50, 120), rnd.Int(1, 90), rnd.Int(1, 50),
                          Rgb(rnd), rnd.Int(-1, 33));
     }},
    {"BlendColorThroughMask",
     [](CQELMemoryPage& page, CQELImage&, Source& rnd) {
       CContextDescriptor map;
       const int w = rnd.Int(1, 70), h = rnd.Int(1, 30);
       map.Create(w, h, NativeFormatForDepth(8));
       for (int y = 0; y < h; ++y)
         for (int x = 0; x < w; ++x)
           map.PutDirectPixel(x, y, static_cast<uint32_t>(rnd.Int(0, 255)));
       PageView dst(page);
       map.BlendColorThroughMask(0, 0, w, h, Place(rnd, w, 160), Place(rnd, h, 120), Rgb(rnd),
                                 &dst);
     }},
};

TEST(BlitKernels, DrawsOnPagesMatchTheScalarKernels) {
  const std::vector<Level> levels = FastLevels();
  if (levels.empty()) GTEST_SKIP() << "no SSE2 or AVX2 kernels in this build";
  LevelGuard restore;
  for (const DrawCase& dc : kDrawCases) {
    for (int depth : {15, 16}) {
      for (uint32_t seed = 1; seed <= 40; ++seed) {
        const std::vector<uint8_t> expected = DrawWith(Level::kScalar, depth, seed, dc.draw);
        for (Level level : levels)
          ASSERT_EQ(DrawWith(level, depth, seed, dc.draw), expected)
              << dc.name << ", " << Name(level) << ", depth " << depth << ", seed " << seed;
      }
    }
  }
}

}  // namespace
