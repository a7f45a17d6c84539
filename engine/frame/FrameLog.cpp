// Bridge to the file log: appends raw text to "log.txt" in the current directory.
#include "engine/frame/FrameLog.h"

#include <cstdio>

void WriteFileLog(const std::string& text) {
  if (std::FILE* f = std::fopen("log.txt", "ab")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}
