// Internal to the platform layer's Windows files: the Windows API from mingw-w64's own headers,
// without the macros that would rename our own functions (CreateDirectory, DeleteFile,
// GetModuleFileName, GetCommandLine, MessageBox: the W functions are called by name), and the
// conversions between our UTF-8 text and the UTF-16 the API takes. Nothing outside
// platform/windows includes it.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateDirectory
#undef DeleteFile
#undef GetModuleFileName
#undef GetCommandLine
#undef MessageBox

#include <string>

namespace plat::win {

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::wstring Wide(const std::string& utf8);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8(const wchar_t* utf16, size_t length);
std::string Utf8(const std::wstring& utf16);

// The value of an environment variable as UTF-8; empty when unset.
std::string Environment(const wchar_t* name);

}  // namespace plat::win
