// The player's files of game/app/PlayerFiles.h.
#include "game/app/PlayerFiles.h"

#include "engine/core/Log.h"
#include "engine/frame/VariableStoreFile.h"
#include "game/app/GameSettings.h"
#include "game/model/LevelData.h"
#include "game/model/ScoreTable.h"
#include "game/model/TextTable.h"
#include "platform/files.h"

namespace {

// Entries of the text list "Menu": notes about a file that could not be used (for the title) and
// about a save that failed (for the screen it failed on).
enum : int { kNoteDamaged = 15, kNoteUnreadable = 16, kNoteNotSaved = 17, kNoteShared = 18 };

// Copies kept aside of one file before the game stops looking for a free name.
constexpr int kMostKeptAside = 999;

// find_last_of gives npos without a separator, and npos + 1 wraps to 0: "data\\config.dat" gives
// "config.dat", and "config.dat" stays "config.dat".
std::string FileName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

}  // namespace

PlayerFileState ReadPlayerFile(const std::string& path, std::string& bytes) {
  // Cleared first, so `bytes` is empty whenever the file cannot be opened.
  bytes.clear();
  const plat::FileHandle file =
      plat::OpenFile(path.c_str(), plat::kAccessRead, plat::FileCreation::OpenExisting);
  if (file == plat::kInvalidFile) {
    const uint32_t error = plat::LastFileError();
    // A missing folder, such as the data folder of a fresh installation, counts as missing when
    // the path truly does not exist; any other open error is unreadable, and such a file is never
    // saved over.
    const bool missing = error == plat::kErrorFileNotFound ||
                         (error == plat::kErrorPathNotFound && !plat::PathExists(path.c_str()));
    return missing ? PlayerFileState::kMissing : PlayerFileState::kUnreadable;
  }
  char chunk[4096];
  bool ok = true;
  // Reads 4096-byte chunks until a read returns 0 bytes; a failed read makes the result
  // unreadable, and the partial bytes left in `bytes` must then not be used.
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
  // n = 1 tries "NAME.damaged", n = 2 "NAME.damaged-2"; names already taken are skipped, so older
  // copies stay. After 999 taken names the result is "".
  for (int n = 1; n <= kMostKeptAside; ++n) {
    const std::string aside =
        path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (plat::PathExists(aside.c_str())) continue;
    // Only the first free name is tried: if the move fails, no later name is attempted.
    return plat::MoveFile(path.c_str(), aside.c_str()) ? aside : std::string();
  }
  return std::string();
}

PlayerFiles::~PlayerFiles() {
  if (lock_ != plat::kInvalidFile) plat::CloseFile(lock_);
}

bool PlayerFiles::TakeFolderLock() {
  // Calling again while the lock is held changes nothing.
  if (lock_ != plat::kInvalidFile) return true;
  const std::string path = paths_.UserFile("data\\lock");
  // With no path, or a lock file that cannot be opened, the game is not locked out: the saves
  // report their own failures.
  if (path.empty()) return true;
  const plat::FileHandle file =
      plat::OpenFile(path.c_str(), plat::kAccessReadWrite, plat::FileCreation::OpenAlways);
  if (file == plat::kInvalidFile) return true;
  if (plat::LockOpenFile(file)) {
    lock_ = file;
    lockedOut_ = false;
    return true;
  }
  plat::CloseFile(file);
  // lockedOut_ makes MayWrite refuse every later save of this run.
  lockedOut_ = true;
  LogLine("another game uses %s: this one saves nothing", paths_.WriteFolder().c_str());
  fileNotes_.push_back(texts_.Section("Menu").Get(kNoteShared));
  return false;
}

// Each save below calls this before touching the disk.
bool PlayerFiles::MayWrite(const std::string& path) {
  if (!lockedOut_) return true;
  LogLine("%s is not saved: another game uses the same files", path.c_str());
  return false;
}

void PlayerFiles::RemoveLeftoverTempFiles() {
  if (paths_.WriteFolder().empty()) return;
  // Both the settings folder and the own levels' folder are cleaned, for example "data" and
  // "data/level" in the portable layout.
  for (const std::string& folder : {std::string("data"), paths_.OwnLevelFolder()}) {
    const std::string path = paths_.UserFile(folder);
    if (const int removed = plat::RemoveLeftoverTempFiles(path.c_str()))
      LogLine("removed %d temporary files of interrupted saves from %s", removed, path.c_str());
  }
}

bool PlayerFiles::SettleUnusableFile(PlayerFileState state, const std::string& path) {
  const StringList& menu = texts_.Section("Menu");
  const std::string name = FileName(path);
  // A damaged file that was moved aside frees its name, so saving the defaults there later loses
  // nothing, and true is returned. One that could not be moved, or an unreadable one, stays in
  // place and returns false.
  if (state == PlayerFileState::kDamaged) {
    const std::string aside = SetDamagedFileAside(path);
    if (!aside.empty()) {
      LogLine("%s is damaged: kept as %s, the defaults are used", path.c_str(), aside.c_str());
      fileNotes_.push_back(TextTable::FillIn(menu.Get(kNoteDamaged), {name, FileName(aside)}));
      return true;
    }
    LogLine("%s is damaged and cannot be renamed: the defaults are used, the file is left as it is",
            path.c_str());
  } else {
    LogLine("%s cannot be read: the defaults are used, the file is left as it is", path.c_str());
  }
  fileNotes_.push_back(TextTable::FillIn(menu.Get(kNoteUnreadable), {name}));
  return false;
}

void PlayerFiles::LoadSettings() {
  // The flags are reset, so loading again starts fresh.
  settingsWritable_ = true;
  settingsKnown_ = false;
  const std::string path = SettingsPath();
  std::string bytes;
  PlayerFileState state = ReadPlayerFile(path, bytes);
  // LoadFileBytes has already applied the defaults when it fails; the file is then treated as
  // damaged.
  if (state == PlayerFileState::kRead && !settings_.LoadFileBytes(bytes))
    state = PlayerFileState::kDamaged;
  if (state == PlayerFileState::kRead) {
    // What the file holds; defaults that a file from before them gets are new, so saved later.
    if (const auto held = ParseVariableStoreFile(bytes)) {
      savedSettings_ = *held;
      settingsKnown_ = true;
    }
    return;
  }
  settings_.UseDefaults();
  // A missing file leaves the settings writable, so the first save creates it.
  if (state != PlayerFileState::kMissing) settingsWritable_ = SettleUnusableFile(state, path);
}

void PlayerFiles::LoadHighscores(const std::vector<std::string>& defaultNames) {
  highscoresWritable_ = true;
  highscoresKnown_ = false;
  const std::string path = HighscorePath();
  std::string bytes;
  PlayerFileState state = ReadPlayerFile(path, bytes);
  // A table is exactly its records: a shorter or longer file is not one the game wrote.
  if (state == PlayerFileState::kRead &&
      (bytes.size() != highscores_.Encode().size() ||
       !highscores_.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())))
    state = PlayerFileState::kDamaged;
  if (state == PlayerFileState::kRead) {
    savedHighscores_ = bytes;
    highscoresKnown_ = true;
    return;
  }
  FillDefaultScores(highscores_, defaultNames);
  if (state != PlayerFileState::kMissing) highscoresWritable_ = SettleUnusableFile(state, path);
}

void PlayerFiles::NoteSaveFailure(const std::string& path) {
  // A file that already failed once leaves the message as it is; of several different files
  // failing between two takes, only the latest message is kept.
  if (!failedOnce_.insert(path).second) return;
  saveFailure_ = TextTable::FillIn(texts_.Section("Menu").Get(kNoteNotSaved), {FileName(path)});
}

bool PlayerFiles::SaveSettings() {
  const std::string path = SettingsPath();
  // The order matters: refused files first, then the lock, then the unchanged check; the folder is
  // made only when a write is really needed, so a game that changed nothing touches no file.
  if (!settingsWritable_) {
    LogLine("the settings are not saved: %s could not be read and is left as it is", path.c_str());
    return false;
  }
  if (!MayWrite(path)) return false;
  if (settingsKnown_ && savedSettings_ == variables_.Values()) return true;
  // A fresh installation may not have the folder yet; without it the settings would be lost.
  plat::CreateDirectory(paths_.UserFile("data").c_str());
  if (variables_.Save(path.c_str())) {
    savedSettings_ = variables_.Values();
    settingsKnown_ = true;
    return true;
  }
  LogLine("could not save the settings to %s", path.c_str());
  // Forgetting what the file holds makes the next save try again, even with unchanged values.
  settingsKnown_ = false;
  NoteSaveFailure(path);
  return false;
}

bool PlayerFiles::SaveHighscores() {
  const std::string path = HighscorePath();
  if (!highscoresWritable_) {
    LogLine("the highscores are not saved: %s could not be read and is left as it is",
            path.c_str());
    return false;
  }
  if (!MayWrite(path)) return false;
  // Encoded once: compared with what the file holds and, after a successful write, kept as that.
  std::string now = highscores_.Encode();
  if (highscoresKnown_ && savedHighscores_ == now) return true;
  plat::CreateDirectory(paths_.UserFile("data").c_str());
  if (highscores_.Save(path)) {
    savedHighscores_ = std::move(now);
    highscoresKnown_ = true;
    return true;
  }
  LogLine("could not save the highscores to %s", path.c_str());
  highscoresKnown_ = false;
  NoteSaveFailure(path);
  return false;
}

void PlayerFiles::LoadRecords() {
  recordsWritable_ = true;
  recordsKnown_ = false;
  // Emptied first, so a missing file leaves no records; records have no defaults to fill in.
  records_ = LevelRecords();
  const std::string path = RecordsPath();
  std::string bytes;
  PlayerFileState state = ReadPlayerFile(path, bytes);
  if (state == PlayerFileState::kRead && !records_.Decode(bytes)) state = PlayerFileState::kDamaged;
  if (state == PlayerFileState::kRead) {
    savedRecords_ = bytes;
    recordsKnown_ = true;
    return;
  }
  if (state != PlayerFileState::kMissing) recordsWritable_ = SettleUnusableFile(state, path);
}

bool PlayerFiles::SaveRecords() {
  const std::string path = RecordsPath();
  if (!recordsWritable_) {
    LogLine("the records are not saved: %s could not be read and is left as it is", path.c_str());
    return false;
  }
  if (!MayWrite(path)) return false;
  std::string now = records_.Encode();
  if (recordsKnown_ && savedRecords_ == now) return true;
  plat::CreateDirectory(paths_.UserFile("data").c_str());
  if (plat::WriteFileAtomic(path.c_str(), now.data(), now.size())) {
    savedRecords_ = std::move(now);
    recordsKnown_ = true;
    return true;
  }
  LogLine("could not save the records to %s", path.c_str());
  recordsKnown_ = false;
  NoteSaveFailure(path);
  return false;
}

bool PlayerFiles::LoadLevel(int level, LevelData& into) {
  const std::string path = paths_.LevelToRead(level);
  // The player's own copy is read when there is one, else the shipped file
  // (GamePaths::LevelToRead).
  if (into.Load(path)) return true;
  LogLine("cannot read the level file %s; the board stays empty", path.c_str());
  return false;
}

bool PlayerFiles::OwnCopyUnusable(int level) const {
  const std::string own = paths_.LevelToWrite(level);
  std::string bytes;
  // Only an existing copy that cannot be read counts; a missing one returns false, so the first
  // save creates it. The whole file is read just to probe.
  return !own.empty() && plat::PathExists(own.c_str()) &&
         ReadPlayerFile(own, bytes) == PlayerFileState::kUnreadable;
}

bool PlayerFiles::SaveLevel(int level, const LevelData& level_data) {
  const std::string path = paths_.LevelToWrite(level);
  // This is checked before the lock, so a file that must be left alone is reported as such.
  if (OwnCopyUnusable(level)) {
    LogLine("the level is not saved: %s cannot be read and is left as it is", path.c_str());
    return false;
  }
  if (!MayWrite(path)) return false;
  // The folder's creation is not checked; a failure shows up in Save.
  plat::CreateDirectory(paths_.UserFile(paths_.OwnLevelFolder()).c_str());
  if (level_data.Save(path)) {
    // The work a recovery copy kept is in the level now (or the player chose this instead).
    DropRecovery(level);
    return true;
  }
  LogLine("could not save the level to %s", path.c_str());
  return false;
}

bool PlayerFiles::RevertLevel(int level) {
  // Without an own copy there is nothing to remove. After removal, LoadLevel falls back to the
  // shipped file.
  if (!paths_.HasOwnCopy(level)) return false;
  const std::string own = paths_.LevelToWrite(level);
  if (!MayWrite(own)) return false;
  if (!plat::DeleteFile(own.c_str())) {
    LogLine("cannot remove %s", own.c_str());
    return false;
  }
  LogLine("level %d: removed the player's copy %s", level, own.c_str());
  return true;
}

bool PlayerFiles::SaveRecovery(int level, const LevelData& level_data) {
  const std::string path = RecoveryPath(level);
  if (path.empty() || !MayWrite(path)) return false;
  // The recovery copy sits in the own levels' folder beside the level file, never over it.
  plat::CreateDirectory(paths_.UserFile(paths_.OwnLevelFolder()).c_str());
  if (level_data.Save(path)) {
    LogLine("level %d: the unsaved changes are kept in %s", level, path.c_str());
    return true;
  }
  LogLine("could not keep the unsaved changes of level %d in %s", level, path.c_str());
  return false;
}

bool PlayerFiles::HasRecovery(int level) const {
  const std::string path = RecoveryPath(level);
  // An empty write folder reports no recovery copy, whatever exists at the computed path.
  return !paths_.WriteFolder().empty() && plat::PathExists(path.c_str());
}

bool PlayerFiles::LoadRecovery(int level, LevelData& into) const {
  // Load is attempted only when a copy exists.
  return HasRecovery(level) && into.Load(RecoveryPath(level));
}

void PlayerFiles::DropRecovery(int level) {
  // The deletion's result is not checked; a locked-out game leaves the copy in place.
  if (HasRecovery(level) && MayWrite(RecoveryPath(level)))
    plat::DeleteFile(RecoveryPath(level).c_str());
}

std::vector<std::string> PlayerFiles::TakeFileNotes() {
  std::vector<std::string> notes;
  // The swap hands over the notes and empties the list in one step, so each note is shown once.
  notes.swap(fileNotes_);
  return notes;
}

std::string PlayerFiles::TakeSaveFailure() {
  std::string failure;
  // The swap leaves "" behind, so each failure message is given once.
  failure.swap(saveFailure_);
  return failure;
}
