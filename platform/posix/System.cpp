// The executable's path and the process's command line on POSIX systems: /proc/self/exe and
// /proc/self/cmdline (the rest of platform/system.h is common/CommandLine.cpp).
#include <cstdio>
#include <unistd.h>

#include "platform/common/CommandLine.h"
#include "platform/system.h"

namespace plat {

const std::string& GetModuleFileName() {
  static const std::string path = [] {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }();
  return path;
}

std::string ProcessCommandLine() {
  std::string line;
  std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
  if (!f) return line;
  std::string arg;
  bool any = false;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == 0) {
      AppendArgument(line, arg);
      arg.clear();
      any = false;
    } else {
      arg += static_cast<char>(c);
      any = true;
    }
  }
  if (any) AppendArgument(line, arg);
  std::fclose(f);
  return line;
}

}  // namespace plat
