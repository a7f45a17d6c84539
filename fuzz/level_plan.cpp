// Fuzz target for the level plan parser (the game's, game/model/LevelPlan): any bytes are parsed
// without a crash, every step that parses lies on the board, and a short plan that parses is played
// on the reset board (start at the top left, a faucet at the bottom right) without a crash.
// Compiles the tool's LevelPlan unit in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tools/levelplan/LevelPlan.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<levelplan::Step> plan;
  std::string error;
  if (!levelplan::ParsePlan(std::string(reinterpret_cast<const char*>(data), size), plan, error))
    return 0;
  long waited = 0;
  for (const levelplan::Step& s : plan) {
    if (s.c < 0 || s.c >= LevelData::kColumns || s.r < 0 || s.r >= LevelData::kRows) std::abort();
    if (s.kind == levelplan::Step::Wait && (s.ticks < 1 || s.ticks > 10000)) std::abort();
    waited += s.ticks;
  }
  if (plan.size() <= 4 && waited <= 200) {
    LevelData level;
    level.Reset();
    (void)levelplan::Play(level, plan);
  }
  return 0;
}
