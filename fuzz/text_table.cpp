// Fuzz target: a texts file read by TextTable through a stream over the input bytes.
#include <cstdint>

#include "fuzz/MemoryStream.h"
#include "game/model/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream stream(data, size);
  TextTable table;
  table.Load(stream);
  for (const char* name : {"Menu", "Info", "Options", "Editor", "Codes", ""}) {
    const StringList& list = table.Section(name);
    for (int32_t i = -1; i < 3; ++i) (void)list.Get(i);
  }
  return 0;
}
