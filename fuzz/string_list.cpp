// Fuzz target: a string list of any bytes, loaded through a FileStream, then indexed.
#include "FuzzFile.h"
#include "engine/files/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  const std::string& path = file.Fill(data, size);
  FileStream stream(path.c_str(), FileStream::kModeRead);
  StringList list;
  list.Load(stream, size % 2 == 0);
  list.Load(stream, true);  // whatever is left, appended
  stream.Close();
  for (int32_t index : {-1, 0, 1, 2, 1000, INT32_MAX}) {
    list.Get(index);
    list.GetSecond(index);
  }
  return 0;
}
