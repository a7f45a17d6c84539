// Fuzz target: a settings file of any bytes loaded into a VariableStore, then read back.
#include "FuzzFile.h"
#include "engine/frame/VariableStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  VariableStore store;
  store.SetValue("Stage", "1");
  if (!store.Load(file.Fill(data, size).c_str())) return 0;
  for (const auto& [name, value] : store) {
    if (store.GetValue(name) != value) __builtin_trap();
    store.GetInt(name);
  }
  store.AddInt("Stage", 1);
  return 0;
}
