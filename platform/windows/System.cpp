// The executable's path and the process's command line on Windows: GetModuleFileNameW and
// GetCommandLineW, as UTF-8 with slashes (the rest of platform/system.h is
// common/CommandLine.cpp).
#include <vector>

#include "platform/common/CommandLine.h"
#include "platform/system.h"
#include "platform/windows/WinApi.h"

namespace plat {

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

// The process's own line, as Windows keeps it (the same quoting rules for blanks).
std::string ProcessCommandLine() { return win::Utf8(std::wstring(::GetCommandLineW())); }

}  // namespace plat
