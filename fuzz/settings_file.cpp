// Fuzz target: the variables file's whole-file reader; bytes it calls whole must load into a
// variable store as exactly the pairs it parsed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/frame/VariableStore.h"
#include "engine/frame/VariableStoreFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<VariableStore::Map> pairs = ParseVariableStoreFile(bytes);
  if (pairs.has_value() != VariableStoreFileIsWhole(bytes)) std::abort();
  if (!pairs) return 0;
  if (size < 4) std::abort();
  char path[] = "/tmp/fuzz-settings-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  FILE* f = fdopen(fd, "wb");
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  VariableStore store;
  const uint32_t count = uint32_t(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24);
  if (!store.Load(path) || store.Size() > count || store.Values() != *pairs) std::abort();
  if (ReadVariableStoreFile(path) != pairs) std::abort();
  std::remove(path);
  return 0;
}
