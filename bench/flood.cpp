// The whole flood, from the start of the water to the decision, with the fast front and with
// the ordered-set reference, on an open board and on a walled board, in one run. Each iteration
// starts the level afresh (outside the timing) and floods it as the play screen does.
#include <benchmark/benchmark.h>

#include "tests/game_model/BoardFixture.h"

namespace {

void OpenBoard(Board& b) {
  b.ClearLevel();
  b.Add(19, 14, Faucet), b.Add(0, 0, PlayerStart);
}

void WalledBoard(Board& b) {
  b.ClearLevel();
  b.Add(10, 7, Faucet), b.Add(1, 1, PlayerStart);
  b.WallBox(0, 0, 4, 4), b.WallBox(6, 2, 9, 6), b.WallBox(12, 9, 18, 13), b.WallBox(14, 1, 16, 3);
  b.WallBox(10, 10, 11, 11), b.AddWall(5, 8, WallLeft), b.AddWall(5, 8, WallTop);
}

template <GameState::FloodKind kind>
void Flood(benchmark::State& st, void (*build)(Board&)) {
  Board b(kind, 16, 1);
  build(b);
  const LevelData level = b.Level();
  int64_t pixels = 0;
  for (auto _ : st) {
    st.PauseTiming();
    b.Level() = level;
    b.state.StartLevel();
    st.ResumeTiming();
    b.RunFlood();
    pixels += int64_t(b.state.Mask()->Count());
  }
  st.counters["finished"] = b.play.finished ? 1 : 0;
  st.SetItemsProcessed(pixels);
}

void FastOpen(benchmark::State& st) { Flood<GameState::FloodKind::Fast>(st, OpenBoard); }
void ReferenceOpen(benchmark::State& st) { Flood<GameState::FloodKind::Reference>(st, OpenBoard); }
void FastWalled(benchmark::State& st) { Flood<GameState::FloodKind::Fast>(st, WalledBoard); }
void ReferenceWalled(benchmark::State& st) {
  Flood<GameState::FloodKind::Reference>(st, WalledBoard);
}

}  // namespace

BENCHMARK(FastOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(FastWalled)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceWalled)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
