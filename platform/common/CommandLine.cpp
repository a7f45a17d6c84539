// The command line and the executable's folder of platform/system.h: the line set by the
// program's start, or else the process's own.
#include "platform/common/CommandLine.h"

#include "platform/system.h"

namespace plat {
namespace {
std::string g_commandLine;
bool g_commandLineSet = false;
}  // namespace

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
    g_commandLine = ProcessCommandLine();
    g_commandLineSet = true;
  }
  return g_commandLine.c_str();
}

}  // namespace plat
