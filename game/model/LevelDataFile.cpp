// LevelData: reading level files through RawFile and writing them whole through
// plat::WriteFileAtomic. The byte layout itself is in LevelData.cpp.
#include <vector>

#include "engine/files/RawFile.h"
#include "game/model/LevelData.h"
#include "platform/files.h"

namespace {

// The longest level file: cells, two u16-sized texts of at most 65 535 bytes, the extension.
// Bytes beyond it are never looked at.
constexpr uint32_t kLongestLevelFile = LevelData::kCells * 4 + 2 + 0xFFFF + 2 + 0xFFFF + 8;

}  // namespace

bool LevelData::Load(const std::string& path) {
  Reset();
  RawFile file;
  if (file.Open(path.c_str(), RawFile::kModeRead) == 0) return false;
  std::vector<uint8_t> bytes(kLongestLevelFile);
  uint32_t got = 0;
  while (got < kLongestLevelFile) {
    uint32_t n = file.Read(bytes.data() + got, kLongestLevelFile - got);
    if (n == 0) break;
    got += n;
  }
  file.Close();
  return LoadFromBytes(bytes.data(), got);
}

bool LevelData::Save(const std::string& path) const {
  const std::string bytes = SaveToBytes();
  return plat::WriteFileAtomic(path.c_str(), bytes.data(), bytes.size());
}
