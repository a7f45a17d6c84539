// One whole frame of play drawn into the 640 x 480 page (board picture, trees, the player with
// the wall indicator, the status line, the lives and the GUI), against a memcpy of that page in
// the same run. The game frame starts for real on the headless backend with the shipped archive
// (run from the folder of the programs) and its files in a temporary folder, as the tests start it;
// level 4 is played a few ticks in, water running.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/graphics/GfxPage.h"
#include "game/app/GameFrame.h"
#include "game/screens/PlayScreen.h"
#include "game/screens/Screens.h"
#include "platform/platform.h"
#include "game/app/GameSettings.h"
#include "tests/support/GameHarness.h"

namespace {

// The game's folder, made by main for the whole run.
const TempDir* g_files = nullptr;

GameFrame* StartedGame() {
  static GameFrame* frame = [] {
    auto* f = new GameFrame;
    testsupport::PrepareGame(*f, g_files->Dir());
    if (!f->OnInit()) return static_cast<GameFrame*>(nullptr);
    f->Variables().SetInt(GameSettings::kLook, 1);
    f->Variables().SetInt("ShowIndicator", 1);
    f->Prefs().ApplyLook();
    f->ReplaceScreen(MakePlayScreen(4));
    auto* play = static_cast<PlayScreen*>(f->TopScreen());
    play->Tick(PlayKeys{.ok = true});
    for (int i = 0; i < 6; ++i) play->Tick(PlayKeys{.right = true});
    for (int i = 0; i < 60; ++i) play->Tick(PlayKeys{});
    return f;
  }();
  return frame;
}

void PlayFrame(benchmark::State& st) {
  GameFrame* f = StartedGame();
  if (!f || !f->GetPage()) {
    st.SkipWithError("the game did not start (run from the folder with Rivulon.wad)");
    return;
  }
  for (auto _ : st) {
    f->Render(f->GetPage(), 16);
    benchmark::DoNotOptimize(f->GetPage()->GetBuffer());
  }
}

void PageCopy(benchmark::State& st) {
  GameFrame* f = StartedGame();
  if (!f || !f->GetPage()) {
    st.SkipWithError("the game did not start (run from the folder with Rivulon.wad)");
    return;
  }
  CQELGfxPage* page = f->GetPage();
  const size_t bytes = size_t(page->GetPitch()) * size_t(page->GetHeight());
  std::vector<uint8_t> copy(bytes);
  for (auto _ : st) {
    std::memcpy(copy.data(), page->GetBuffer(), bytes);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(PlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageCopy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  const TempDir files("rivulon-bench");
  g_files = &files;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
