// The layouts of game/app/GamePaths.h.
#include "game/app/GamePaths.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/userdirs.h"

#ifndef RIVULON_DATA_FROM_BIN
// The path from the program's folder to installed data; a build can define its own.
#define RIVULON_DATA_FROM_BIN "../share/rivulon"
#endif

namespace {

// Host form (slashes), normalised ("bin/../share" -> "share"), ending in a slash.
std::string Folder(const std::string& path) {
  // An empty host path becomes "./", the current folder. For example, "bin/../share" normalises to
  // "share/".
  std::string host = plat::HostPath(path.c_str());
  if (host.empty()) host = "./";
  // Through UTF-8 both ways: a narrow path would be taken in the system's code page on Windows.
  const std::u8string normalised = std::filesystem::path(std::u8string(host.begin(), host.end()))
                                       .lexically_normal()
                                       .generic_u8string();
  std::string normal(normalised.begin(), normalised.end());
  if (normal.empty() || normal.back() != '/') normal += '/';
  return normal;
}

}  // namespace

// When Rivulon.wad sits beside the program, or no data path is given, the program folder is used
// for reading and writing. When the wad is found under the data path, the layout counts as
// installed and writes go to the user data path. When neither has it, the program-folder layout is
// returned.
GamePaths GamePaths::ForProgram(const std::string& programDir, const std::string& dataFromProgram) {
  GamePaths paths;
  const std::string program = Folder(programDir);
  paths.dataDir_ = program;
  paths.writeDir_ = program;
  if (plat::PathExists((program + "Rivulon.wad").c_str()) || dataFromProgram.empty()) return paths;
  const std::string shared = Folder(program + dataFromProgram);
  if (!plat::PathExists((shared + "Rivulon.wad").c_str())) return paths;
  paths.installed_ = true;
  paths.dataDir_ = shared;
  paths.writeDir_ = plat::UserDataPath();
  return paths;
}

// Tries the build's data path first, then Debian's, and keeps the program-folder layout when
// neither is installed.
GamePaths GamePaths::ForThisProgram(const std::string& programDir) {
  GamePaths paths = ForProgram(programDir, RIVULON_DATA_FROM_BIN);
  if (paths.Installed()) return paths;
  // Debian's layout for games: /usr/games/rivulon with its data in /usr/share/games/rivulon.
  GamePaths debian = ForProgram(programDir, "../share/games/rivulon");
  return debian.Installed() ? debian : paths;
}

void GamePaths::SetWriteFolder(const std::string& folder) { writeDir_ = Folder(folder); }

// With no write folder the result is empty, which LevelToRead and HasOwnCopy treat as having no
// own copy.
std::string GamePaths::UserFile(const std::string& relative) const {
  if (writeDir_.empty()) return std::string();
  return writeDir_ + plat::HostPath(relative.c_str());
}

std::string GamePaths::LevelToWrite(int level) const {
  return UserFile(OwnLevelFolder() + "/level" + std::to_string(level) + ".dat");
}

std::string GamePaths::LevelToRead(int level) const {
  const std::string own = LevelToWrite(level);
  return !own.empty() && plat::PathExists(own.c_str()) ? own : ShippedLevel(level);
}

// An own copy counts only when its path differs from the shipped one and both files exist.
bool GamePaths::HasOwnCopy(int level) const {
  const std::string own = LevelToWrite(level), shipped = ShippedLevel(level);
  return !own.empty() && own != shipped && plat::PathExists(own.c_str()) &&
         plat::PathExists(shipped.c_str());
}

// Every folder creation is attempted even after one fails, and the result is false if any failed.
// The user data directory is ensured first only for an installed layout writing there.
bool GamePaths::PrepareWriteFolders() const {
  if (writeDir_.empty()) return false;
  if (installed_ && writeDir_ == plat::UserDataPath() && plat::EnsureUserDataDirectory().empty())
    return false;
  bool ok = true;
  for (const std::string& sub : {std::string("data"), OwnLevelFolder()})
    ok = plat::CreateDirectory((writeDir_ + sub).c_str()) && ok;
  return ok;
}
