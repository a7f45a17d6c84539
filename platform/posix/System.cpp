// The executable's path and the command line of platform/system.h.
#include "platform/system.h"

#include <cstdio>
#include <unistd.h>

namespace plat {
namespace {
std::string g_commandLine;
bool g_commandLineSet = false;

void AppendArgument(std::string& line, const std::string& arg) {
  if (!line.empty()) line += ' ';
  if (arg.empty() || arg.find_first_of(" \t") != std::string::npos) {
    line += '"';
    line += arg;
    line += '"';
  } else {
    line += arg;
  }
}

void ReadProcCommandLine() {
  std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
  if (!f) return;
  std::string arg;
  bool any = false;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == 0) {
      AppendArgument(g_commandLine, arg);
      arg.clear();
      any = false;
    } else {
      arg += static_cast<char>(c);
      any = true;
    }
  }
  if (any) AppendArgument(g_commandLine, arg);
  std::fclose(f);
}
}  // namespace

const std::string& GetModuleFileName() {
  static const std::string path = [] {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }();
  return path;
}

std::string GetExecutableDirectory() {
  const std::string& path = GetModuleFileName();
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

void SetCommandLine(int argc, const char* const* argv) {
  g_commandLine.clear();
  for (int i = 0; i < argc; ++i) AppendArgument(g_commandLine, argv[i] ? argv[i] : "");
  g_commandLineSet = true;
}

const char* GetCommandLine() {
  if (!g_commandLineSet) {
    g_commandLine.clear();
    ReadProcCommandLine();
    g_commandLineSet = true;
  }
  return g_commandLine.c_str();
}

}  // namespace plat
