// UTF-8 and UTF-16 for the Windows API calls of the platform layer (WinApi.h).
#include "platform/windows/WinApi.h"

#include <vector>

namespace plat::win {

// Two passes of MultiByteToWideChar: the first, with no buffer, asks for the length in UTF-16
// units, and the second fills a string of exactly that size. The explicit byte count means no
// terminating null is counted or written.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  // A failed size query yields an empty string, which callers such as OpenFile and PathExists
  // treat as a path that cannot be used.
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
  return out;
}

// Mirrors Wide with WideCharToMultiByte: measure the UTF-8 length, then convert into a string of
// that size.
std::string Utf8(const wchar_t* utf16, size_t length) {
  if (!utf16 || length == 0) return std::string();
  const int size = static_cast<int>(length);
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16, size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16, size, out.data(), n, nullptr, nullptr);
  return out;
}

std::string Utf8(const std::wstring& utf16) { return Utf8(utf16.data(), utf16.size()); }

// The first call returns the size needed including the terminator. A second result of zero, or one
// not smaller than the buffer, means the variable is empty or grew between the calls, and gives
// empty.
std::string Environment(const wchar_t* name) {
  const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return std::string();
  std::vector<wchar_t> value(n);
  const DWORD got = ::GetEnvironmentVariableW(name, value.data(), n);
  if (got == 0 || got >= n) return std::string();
  return Utf8(value.data(), got);
}

}  // namespace plat::win
