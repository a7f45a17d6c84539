// Fuzz target: level file bytes into LevelData, then a save and reload that must agree.
#include <cstdint>
#include <cstdlib>

#include "engine/frame/VariableStore.h"
#include "game/model/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VariableStore vars;
  LevelData level;
  level.AttachVariables(&vars);
  level.LoadFromBytes(data, size);
  const std::string saved = level.SaveToBytes();
  LevelData again;
  again.AttachVariables(&vars);
  again.LoadFromBytes(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
  if (again.SaveToBytes() != saved) std::abort();
  for (int i = -2; i < 22; ++i) (void)level.Get(i, i - 3);
  return 0;
}
