// Fuzz target: a scrambled highscore file decoded into the game's table, then read, placed,
// inserted into and encoded again.
#include <cstdint>
#include <cstdlib>

#include "game/model/ScoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScoreTable table(10, 30, 0, 0);
  FillDefaultScores(table);
  if (!table.Decode(data, size)) return 0;
  for (uint32_t p = 0; p <= 11; ++p) {
    (void)table.ScoreAt(p);
    if (table.NameAt(p).size() >= 30) std::abort();
  }
  const int32_t score =
      size >= 4 ? int32_t(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24) : 0;
  table.Insert(score, "fuzz");
  if (table.Encode().size() != 340) std::abort();
  return 0;
}
