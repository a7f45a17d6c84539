// The user's data folder of platform/userdirs.h on Windows: %APPDATA%\Rivulon (the roaming
// application data folder, private to the user by its inherited access rights).
#include "platform/userdirs.h"

#include "platform/windows/WinApi.h"

namespace plat {
namespace {

// "C:\..." or "\\server\..." (after slashes were made of the backslashes).
bool IsAbsolute(const std::string& path) {
  return (path.size() >= 3 && path[1] == ':' && path[2] == '/') || path.rfind("//", 0) == 0;
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(win::Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates `path` and every missing parent. True when `path` is a directory afterwards.
bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 2 && !MakeFolders(path.substr(0, slash))) return false;
  if (::CreateDirectoryW(win::Wide(path).c_str(), nullptr)) return true;
  return ::GetLastError() == ERROR_ALREADY_EXISTS && IsDirectory(path);
}

}  // namespace

std::string UserDataPath() {
  std::string base = win::Environment(L"APPDATA");
  for (char& c : base) {
    if (c == '\\') c = '/';
  }
  if (!IsAbsolute(base)) return std::string();
  if (base.back() != '/') base += '/';
  return base + "Rivulon/";
}

std::string EnsureUserDataDirectory() {
  std::string path = UserDataPath();
  if (path.empty()) return path;
  std::string folder = path.substr(0, path.size() - 1);
  return MakeFolders(folder) ? path : std::string();
}

}  // namespace plat
