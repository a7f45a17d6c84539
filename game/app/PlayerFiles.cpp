// Reading and setting aside the player's files of game/app/PlayerFiles.h.
#include "game/app/PlayerFiles.h"

#include "platform/files.h"

PlayerFileState ReadPlayerFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const plat::FileHandle file =
      plat::OpenFile(path.c_str(), plat::kAccessRead, plat::FileCreation::OpenExisting);
  if (file == plat::kInvalidFile) {
    const uint32_t error = plat::LastFileError();
    const bool missing = error == plat::kErrorFileNotFound ||
                         (error == plat::kErrorPathNotFound && !plat::PathExists(path.c_str()));
    return missing ? PlayerFileState::kMissing : PlayerFileState::kUnreadable;
  }
  char chunk[4096];
  bool ok = true;
  for (;;) {
    uint32_t got = 0;
    if (!plat::ReadFile(file, chunk, sizeof chunk, &got)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  plat::CloseFile(file);
  return ok ? PlayerFileState::kRead : PlayerFileState::kUnreadable;
}

std::string SetDamagedFileAside(const std::string& path) {
  const std::string aside = path + ".damaged";
  return plat::MoveFile(path.c_str(), aside.c_str()) ? aside : std::string();
}
