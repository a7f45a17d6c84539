// The members of AtomicFile (platform/files.h) that are the same on every operating system: they
// reach the file only through the handle and the platform's WriteFile. Begin, Commit and Abandon
// (creating, renaming and removing the temporary file) are in posix/ and windows/Files.cpp.
#include "platform/files.h"

namespace plat {

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Write(const void* data, size_t size) {
  if (!InProgress()) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    uint32_t chunk = size > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(size);
    uint32_t written = 0;
    if (!WriteFile(handle_, bytes, chunk, &written) || written != chunk) {
      failed_ = true;
      return false;
    }
    bytes += chunk;
    size -= chunk;
  }
  return true;
}

bool WriteFileAtomic(const char* path, const void* data, size_t size) {
  AtomicFile file;
  if (!file.Begin(path)) return false;
  if (!file.Write(data, size)) return false;
  return file.Commit();
}

}  // namespace plat
