// Fuzz target for the records file: any bytes are decoded without a crash; records that decode
// lie in range and encode to the very bytes read (the file has one spelling), and a decode that
// fails leaves the records as they were.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/model/LevelData.h"
#include "game/model/LevelRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LevelRecords records;
  records.NoteWin(1, 5, 2);
  const std::string before = records.Encode();
  if (!records.Decode(bytes)) {
    if (records.Encode() != before) std::abort();
    return 0;
  }
  for (const auto& [level, r] : records.All())
    if (level < 1 || level > LevelData::kLastLevel || r.bestScore < 0 || r.fewestWalls < 0 ||
        r.fewestWalls >= LevelRecords::kMostWalls)
      std::abort();
  if (records.Encode() != bytes) std::abort();
  return 0;
}
