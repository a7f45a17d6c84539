// Fuzz target: an archive directory of any bytes, read through CWADArchive and looked up by
// CWADFileSystem (registration, Find, OffsetOf and opening members).
#include <cstdlib>

#include "FuzzFile.h"
#include "engine/files/WADFileSystem.h"

// Reports of missing members go nowhere, not to a viewer the developer may be running.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("RIVULON_DEBUG_SOCKET", "/nonexistent/rivulon-fuzz.sock", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  const std::string& path = file.Fill(data, size);
  CWADFileSystem fs;
  if (!fs.AddArchive(path.c_str())) return 0;
  const CWADArchive& archive = fs.Archive(0);
  for (const auto& entry : archive.Entries()) {
    int32_t index = archive.Find(entry.name.c_str());
    if (index < 0 ||
        archive.OffsetOf(index) != archive.Entries()[static_cast<size_t>(index)].offset) {
      __builtin_trap();  // a stored name must be found at an entry with its offset
    }
  }
  for (const char* name : {"", "data\\texts.dat", "IMAGES\\FAUCET.IGF"}) {
    FileStream s = fs.OpenFile(name);
    if (s.IsOpen()) {
      std::string text;
      s.ReadString(text);
      s.Close();
    }
  }
  return 0;
}
