// The executable's path and the command line of platform/system.h on Windows:
// GetModuleFileNameW and GetCommandLineW, as UTF-8 with slashes.
#include "platform/system.h"

#include <vector>

#include "platform/windows/WinApi.h"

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
}  // namespace

const std::string& GetModuleFileName() {
  static const std::string path = [] {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
      const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
      if (n == 0) return std::string();
      if (n < buf.size()) {
        std::string out = win::Utf8(buf.data(), n);
        for (char& c : out) {
          if (c == '\\') c = '/';
        }
        return out;
      }
      if (buf.size() >= 32768) return std::string();
      buf.resize(buf.size() * 2);
    }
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
    // The process's own line, as Windows keeps it (the same quoting rules for blanks).
    g_commandLine = win::Utf8(std::wstring(::GetCommandLineW()));
    g_commandLineSet = true;
  }
  return g_commandLine.c_str();
}

}  // namespace plat
