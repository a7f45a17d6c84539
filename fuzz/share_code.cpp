// Fuzz target: any bytes as a share code. A code that is taken must give a level whose own code
// reads back to the same level file.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/model/LevelData.h"
#include "game/model/ShareCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  (void)ShareCode::LooksLikeCode(code);
  LevelData level;
  if (ShareCode::Decode(code, level) != ShareCode::Error::kNone) return 0;
  const std::string again = ShareCode::Encode(level);
  if (again.empty()) return 0;  // a hostile code may state items twice and grow when remade
  LevelData back;
  if (ShareCode::Decode(again, back) != ShareCode::Error::kNone) std::abort();
  if (back.SaveToBytes() != level.SaveToBytes()) std::abort();
  return 0;
}
