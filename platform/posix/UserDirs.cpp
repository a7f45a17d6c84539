// The user's data folder of platform/userdirs.h: the XDG base directory rules for data files.
#include "platform/userdirs.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return home;
  if (const passwd* entry = ::getpwuid(::geteuid()); entry && IsAbsolute(entry->pw_dir)) {
    return entry->pw_dir;
  }
  return std::string();
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates `path` and every missing parent with mode 0700 (chmod after mkdir, so the umask cannot
// open or close it further). True when `path` is a directory afterwards.
bool MakeFolders(const std::string& path) {
  if (path.empty() || IsDirectory(path)) return !path.empty();
  size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  if (::mkdir(path.c_str(), 0700) == 0) return ::chmod(path.c_str(), 0700) == 0;
  return errno == EEXIST && IsDirectory(path);
}

}  // namespace

std::string UserDataPath() {
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); IsAbsolute(data)) {
    base = data;
  } else {
    base = HomeFolder();
    if (base.empty()) return std::string();
    if (base.back() != '/') base += '/';
    base += ".local/share";
  }
  if (base.back() != '/') base += '/';
  return base + "rivulon/";
}

std::string EnsureUserDataDirectory() {
  std::string path = UserDataPath();
  if (path.empty()) return path;
  std::string folder = path.substr(0, path.size() - 1);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return MakeFolders(folder) ? path : std::string();
}

}  // namespace plat
