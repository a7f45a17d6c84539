// Sprite and tile drawing: our PutImage (run list, transparent, plain), CopyAreaKeyed,
// CopyAreaAlpha, CopyAreaAlphaKeyed and FillRectAlpha against SDL's own software blitter (colour
// key with RLE, colour key, plain, alpha modulation, key with alpha modulation, blended fill) on
// the same pixels: a 640 x 480 page of 5-6-5 pixels, a 32 x 32 ball sprite and a 32 x 32 tile,
// drawn at the same 300 places per iteration (fills: 120 x 16, the size of a list row). The
// ratios ours / SDL are the numbers to watch. BM_Kernel_* time each row kernel on its own at each
// level (0 scalar, 1 SSE2, 2 AVX2) over the same 300 x 32 rows of 32 pixels.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/graphics/BlitKernels.h"
#include "engine/graphics/ContextDescriptor.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"
#include "platform/peer_blit.h"

namespace {

// Sprite and tile edge in pixels; the draw places below keep every 32 x 32 draw inside the 640 x
// 480 page.
constexpr int kSize = 32;
// Draws per benchmark iteration; every benchmark reports iterations x 300 items, so items per
// second compare directly between ours and SDL.
constexpr int kDraws = 300;
// Fill rectangle size; drawn at (x / 2, y) from a place, the far corner is at most (303 + 120, 447
// + 16), still inside the page.
constexpr int kFillW = 120, kFillH = 16;
constexpr uint32_t kFillRgb = 0x3060C0;
constexpr int kFillAlpha = 12;  // of 32; SDL's peer gets 12 x 255 / 32

// Shared drawing inputs, built once by GetScene; the page is never cleared, so every benchmark
// draws over whatever the ones before it left.
struct Scene {
  CQELMemoryPage page;
  CQELImage sprite{kSize, kSize, 16, 0};       // ball on the colour key 0, with a run list
  CQELImage keyedSprite{kSize, kSize, 16, 0};  // the same ball without a run list
  CQELImage tile{kSize, kSize, 16, 0};
  std::vector<std::pair<int, int>> places;

  Scene() {
    page.Create(640, 480, 16);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Distance from the image centre (16, 16); pixels with dx * dx + dy * dy below 225 belong
        // to the ball, all others get 0, the colour key.
        const int dx = x - 16, dy = y - 16;
        const uint16_t ball =
            dx * dx + dy * dy < 15 * 15 ? static_cast<uint16_t>(0xF800 | (y << 5) | x) : 0;
        // Checkerboard of 8 x 8 cells: bit 3 of x ^ y flips every 8 pixels along either axis, e.g.
        // (8, 0) and (0, 8) take the first value, (8, 8) and (0, 0) the second.
        const uint16_t texture = static_cast<uint16_t>(((x ^ y) & 8) ? 0x3A6C : 0x2B4A);
        Store(sprite, x, y, ball);
        Store(keyedSprite, x, y, ball);
        Store(tile, x, y, texture);
      }
    }
    // Only `sprite` gets its run list; keyedSprite keeps the same pixels in plain rows for the
    // keyed paths and for SDL.
    sprite.Compress(true);
    // Fixed seed and a linear congruential step, so each run and each benchmark uses the same 300
    // places.
    uint32_t seed = 12345;
    for (int i = 0; i < kDraws; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The modulus keeps x in 0..607 and y (below) in 0..447, so a 32 x 32 draw never crosses the
      // page edge.
      const int x = static_cast<int>((seed >> 8) % (640 - kSize));
      seed = seed * 1103515245u + 12345u;
      const int y = static_cast<int>((seed >> 8) % (480 - kSize));
      places.emplace_back(x, y);
    }
  }

  // Writes one 16-bit pixel low byte first, at byte 2x of row y, with rows GetRowBytes apart.
  static void Store(CQELImage& image, int x, int y, uint16_t value) {
    uint8_t* p = image.GetData() + image.GetRowBytes() * y + 2 * x;
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
  }
};

// Function-local static: the scene is built on the first call, before any timed loop, and shared
// by every benchmark.
Scene& GetScene() {
  static Scene scene;
  return scene;
}

// Times PutImage of `image` at every place with the given mode flags; ClobberMemory after each
// pass keeps the page writes from being treated as unused.
void Ours(benchmark::State& state, CQELImage& image, uint32_t mode) {
  Scene& s = GetScene();
  for (auto _ : state) {
    for (const auto& [x, y] : s.places) image.PutImage(&s.page, x, y, mode);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_Ours_RunList(benchmark::State& state) { Ours(state, GetScene().sprite, PUT_COMPRESSED); }
void BM_Ours_Transparent(benchmark::State& state) {
  Ours(state, GetScene().keyedSprite, PUT_TRANSPARENT);
}
void BM_Ours_Plain(benchmark::State& state) { Ours(state, GetScene().tile, 0); }

void BM_Ours_CopyAreaAlpha(benchmark::State& state) {
  Scene& s = GetScene();
  // The tile is drawn with CopyAreaAlpha; its SDL counterpart BM_Sdl_AlphaMod modulates the same
  // tile by 128 of 255.
  CContextDescriptor source(&s.tile);
  // The memory page is passed through its CQELGfxPage base to pick the page form of the
  // descriptor.
  CContextDescriptor target(static_cast<CQELGfxPage*>(&s.page));
  for (auto _ : state) {
    for (const auto& [x, y] : s.places) source.CopyAreaAlpha(0, 0, kSize, kSize, x, y, 16, &target);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_Ours_CopyAreaKeyed(benchmark::State& state) {
  Scene& s = GetScene();
  CContextDescriptor source(&s.keyedSprite);
  CContextDescriptor target(static_cast<CQELGfxPage*>(&s.page));
  for (auto _ : state) {
    // Key 0 matches the pixels outside the ball, the same key that BM_Sdl_Key sets.
    for (const auto& [x, y] : s.places) source.CopyAreaKeyed(0, 0, kSize, kSize, x, y, 0, &target);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_Ours_CopyAreaAlphaKeyed(benchmark::State& state) {
  Scene& s = GetScene();
  CContextDescriptor source(&s.keyedSprite);
  CContextDescriptor target(static_cast<CQELGfxPage*>(&s.page));
  for (auto _ : state) {
    for (const auto& [x, y] : s.places)
      source.CopyAreaAlphaKeyed(0, 0, kSize, kSize, x, y, 16, 0, &target);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_Ours_FillRectAlpha(benchmark::State& state) {
  Scene& s = GetScene();
  CContextDescriptor target(static_cast<CQELGfxPage*>(&s.page));
  for (auto _ : state) {
    for (const auto& [x, y] : s.places)
      target.FillRectAlpha(x / 2, y, kFillW, kFillH, kFillRgb, kFillAlpha);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}

// The play screen's wall indicator: a colour through a 40 x 7 glow map (no SDL peer).
void BM_Ours_BlendColorThroughMask(benchmark::State& state) {
  Scene& s = GetScene();
  // The 8-bit map is built once before timing; its values (x * 13 + y * 40) & 0xFF vary over the
  // 40 x 7 area, e.g. 0 at (0, 0) and 53 at (1, 1).
  CContextDescriptor map;
  map.Create(40, 7, NativeFormatForDepth(8));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 40; ++x)
      map.PutDirectPixel(x, y, static_cast<uint32_t>((x * 13 + y * 40) & 0xFF));
  CContextDescriptor target(static_cast<CQELGfxPage*>(&s.page));
  for (auto _ : state) {
    for (const auto& [x, y] : s.places)
      map.BlendColorThroughMask(0, 0, 40, 7, x, y, kFillRgb, &target);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}

// SDL's blit of `image`'s pixels onto the page's pixels, set up by `configure`.
template <typename Configure>
void Sdl(benchmark::State& state, CQELImage& image, Configure configure) {
  Scene& s = GetScene();
  // Both surfaces are given the engine's own buffers and pitches, so SDL works on the same pixels
  // as our benchmarks.
  plat::peer::Surface* target =
      plat::peer::WrapPixels(s.page.GetBuffer(), 640, 480, s.page.GetPitch(), 16);
  plat::peer::Surface* source = plat::peer::WrapPixels(image.GetData(), kSize, kSize,
                                                       static_cast<int>(image.GetRowBytes()), 16);
  // A failed wrap or a false return from `configure` skips the benchmark instead of timing an
  // unset blit; both surfaces are freed below on either path.
  if (!target || !source || !configure(source)) {
    state.SkipWithError("SDL surface setup failed");
  } else {
    for (auto _ : state) {
      for (const auto& [x, y] : s.places) plat::peer::Blit(source, target, x, y);
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
  }
  plat::peer::Free(source);
  plat::peer::Free(target);
}

// The RLE form of the key, paired with our run-list PutImage.
void BM_Sdl_RleKey(benchmark::State& state) {
  Sdl(state, GetScene().keyedSprite,
      [](plat::peer::Surface* s) { return plat::peer::SetColourKey(s, true, 0, true); });
}
void BM_Sdl_Key(benchmark::State& state) {
  Sdl(state, GetScene().keyedSprite,
      [](plat::peer::Surface* s) { return plat::peer::SetColourKey(s, true, 0, false); });
}
// Key turned off, so SDL copies the tile whole, like our PutImage with mode 0.
void BM_Sdl_Plain(benchmark::State& state) {
  Sdl(state, GetScene().tile,
      [](plat::peer::Surface* s) { return plat::peer::SetColourKey(s, false, 0, false); });
}
void BM_Sdl_AlphaMod(benchmark::State& state) {
  Sdl(state, GetScene().tile, [](plat::peer::Surface* s) { return plat::peer::SetAlpha(s, 128); });
}

// Both settings must succeed; && stops at a failed key, so the alpha is then not set.
void BM_Sdl_KeyAlphaMod(benchmark::State& state) {
  Sdl(state, GetScene().keyedSprite, [](plat::peer::Surface* s) {
    return plat::peer::SetColourKey(s, true, 0, false) && plat::peer::SetAlpha(s, 128);
  });
}

void BM_Sdl_FillBlend(benchmark::State& state) {
  Scene& s = GetScene();
  plat::peer::Surface* target =
      plat::peer::WrapPixels(s.page.GetBuffer(), 640, 480, s.page.GetPitch(), 16);
  // Our 12 of 32 scaled to 0..255 with integer division: 12 x 255 = 3060, / 32 = 95.
  const uint8_t alpha = kFillAlpha * 255 / 32;
  // A 1 x 1 fill at (0, 0) before timing checks that filling works at all; its result decides
  // between skipping and running.
  if (!target || !plat::peer::FillBlend(target, 0, 0, 1, 1, kFillRgb, alpha)) {
    state.SkipWithError("SDL renderer setup failed");
  } else {
    for (auto _ : state) {
      for (const auto& [x, y] : s.places)
        plat::peer::FillBlend(target, x / 2, y, kFillW, kFillH, kFillRgb, alpha);
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
  }
  plat::peer::Free(target);
}

// One row kernel at the level state.range(0) over 300 rows of 32 pixels: the sprite's rows as
// source (or map), the page's rows at the draw places as destination.
template <typename Run>
void Kernel(benchmark::State& state, Run run) {
  // Level from DenseRange(0, 2): 0, 1 or 2, one benchmark run each.
  const auto level = static_cast<blit::Level>(state.range(0));
  const blit::Kernels* k = blit::KernelsFor(level);
  // KernelsFor gives null for a level that is not available, and that run is reported as skipped.
  if (!k) {
    state.SkipWithError("level not available here");
    return;
  }
  Scene& s = GetScene();
  for (auto _ : state) {
    for (const auto& [x, y] : s.places) {
      // Each place draws 32 rows: source row r of keyedSprite, destination page row y + r from
      // byte 2x, 32 pixels of 2 bytes.
      for (int r = 0; r < kSize; ++r) {
        const uint8_t* src = s.keyedSprite.GetData() + r * s.keyedSprite.GetRowBytes();
        uint8_t* dst = s.page.GetBuffer() + (y + r) * s.page.GetPitch() + 2 * x;
        run(*k, src, dst);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
void BM_Kernel_Keyed16(benchmark::State& state) {
  Kernel(state,
         [](const blit::Kernels& k, const uint8_t* s, uint8_t* d) { k.keyed16(s, d, kSize, 0); });
}
void BM_Kernel_Alpha565(benchmark::State& state) {
  Kernel(state,
         [](const blit::Kernels& k, const uint8_t* s, uint8_t* d) { k.alpha565(s, d, kSize, 16); });
}
void BM_Kernel_AlphaKeyed565(benchmark::State& state) {
  Kernel(state, [](const blit::Kernels& k, const uint8_t* s, uint8_t* d) {
    k.alphaKeyed565(s, d, kSize, 16, 0);
  });
}
void BM_Kernel_Fill565(benchmark::State& state) {
  // The fill kernel takes no source and ignores the row pointer it is handed.
  Kernel(state, [](const blit::Kernels& k, const uint8_t*, uint8_t* d) {
    k.fill565(d, kSize, 12 * 0x01004010u, 12);
  });
}
void BM_Kernel_MapColour565(benchmark::State& state) {
  Kernel(state, [](const blit::Kernels& k, const uint8_t* s, uint8_t* d) {
    k.mapColour565(s, d, kSize, 0x3A6C);
  });
}

BENCHMARK(BM_Ours_RunList);
BENCHMARK(BM_Sdl_RleKey);
BENCHMARK(BM_Ours_Transparent);
BENCHMARK(BM_Sdl_Key);
BENCHMARK(BM_Ours_Plain);
BENCHMARK(BM_Sdl_Plain);
BENCHMARK(BM_Ours_CopyAreaAlpha);
BENCHMARK(BM_Sdl_AlphaMod);
BENCHMARK(BM_Ours_CopyAreaKeyed);
// BM_Sdl_Key is registered a second time under its own name so it shows again next to
// CopyAreaKeyed.
BENCHMARK(BM_Sdl_Key)->Name("BM_Sdl_Key_AreaPeer");
BENCHMARK(BM_Ours_CopyAreaAlphaKeyed);
BENCHMARK(BM_Sdl_KeyAlphaMod);
BENCHMARK(BM_Ours_FillRectAlpha);
BENCHMARK(BM_Sdl_FillBlend);
BENCHMARK(BM_Ours_BlendColorThroughMask);
// Each kernel runs at levels 0, 1 and 2; a level KernelsFor lacks shows as a skipped run.
BENCHMARK(BM_Kernel_Keyed16)->DenseRange(0, 2);
BENCHMARK(BM_Kernel_Alpha565)->DenseRange(0, 2);
BENCHMARK(BM_Kernel_AlphaKeyed565)->DenseRange(0, 2);
BENCHMARK(BM_Kernel_Fill565)->DenseRange(0, 2);
BENCHMARK(BM_Kernel_MapColour565)->DenseRange(0, 2);

}  // namespace

// Supplies main: parses the benchmark flags and runs the registered benchmarks.
BENCHMARK_MAIN();
