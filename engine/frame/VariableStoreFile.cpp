// The whole-file reader of engine/frame/VariableStoreFile.h.
#include "engine/frame/VariableStoreFile.h"

#include <cstdint>

#include "engine/core/LittleEndian.h"
#include "engine/files/RawFile.h"

namespace {

// Reads a sized string at `pos`; false when its length runs past the end.
bool ReadSized(const std::string& bytes, size_t& pos, std::string* text) {
  uint32_t length = 0;
  if (!ReadU32(bytes, pos, length) || bytes.size() - pos < length) return false;
  if (text) text->assign(bytes, pos, length);
  pos += length;
  return true;
}

// Walks the count and its pairs, handing each to `map` when given; true when they end exactly at
// the end of the bytes.
bool Walk(const std::string& bytes, VariableStore::Map* map) {
  size_t pos = 0;
  uint32_t count = 0;
  if (!ReadU32(bytes, pos, count)) return false;
  std::string name, value;
  for (uint32_t entry = 0; entry < count; ++entry) {
    if (!ReadSized(bytes, pos, map ? &name : nullptr) ||
        !ReadSized(bytes, pos, map ? &value : nullptr))
      return false;
    if (map) (*map)[name] = value;
  }
  return pos == bytes.size();
}

}  // namespace

bool VariableStoreFileIsWhole(const std::string& bytes) { return Walk(bytes, nullptr); }

std::optional<VariableStore::Map> ParseVariableStoreFile(const std::string& bytes) {
  VariableStore::Map map;
  if (!Walk(bytes, &map)) return std::nullopt;
  return map;
}

std::optional<VariableStore::Map> ReadVariableStoreFile(const std::string& path) {
  RawFile file;
  if (file.Open(path.c_str(), RawFile::kModeRead) == 0) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const uint32_t got = file.Read(chunk, sizeof chunk);
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  file.Close();
  return ParseVariableStoreFile(bytes);
}
