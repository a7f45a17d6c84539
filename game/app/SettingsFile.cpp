// The settings file's shape check and reading it whole.
#include "game/app/SettingsFile.h"

#include <cstdint>

#include "engine/files/RawFile.h"

namespace {

// Reads a little-endian u32 at `pos`; false when fewer than four bytes are left.
bool ReadU32(const std::string& bytes, size_t& pos, uint32_t& value) {
  if (bytes.size() - pos < 4) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[pos + size_t(i)])) << (8 * i);
  pos += 4;
  return true;
}

}  // namespace

bool SettingsFileIsWhole(const std::string& bytes) {
  size_t pos = 0;
  uint32_t count = 0;
  if (!ReadU32(bytes, pos, count)) return false;
  for (uint64_t entry = 0; entry < uint64_t(count) * 2; ++entry) {
    uint32_t length = 0;
    if (!ReadU32(bytes, pos, length) || bytes.size() - pos < length) return false;
    pos += length;
  }
  return pos == bytes.size();
}

std::string ReadSettingsFile(const std::string& path) {
  RawFile file;
  if (file.Open(path.c_str(), RawFile::kModeRead) == 0) return "";
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const uint32_t got = file.Read(chunk, sizeof chunk);
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  file.Close();
  return bytes;
}
