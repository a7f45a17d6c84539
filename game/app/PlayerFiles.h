// PlayerFiles: the one owner of the files that hold what the player made, set or earned: the
// settings ("data\config.dat"), the highscores ("data\high.hsc"), the records per level
// ("data\records.txt", held here as LevelRecords), the player's own levels, the
// copies of damaged files kept aside and the editor's recovery copies. Nothing else in the game
// opens them; GamePaths only says where they are.
//
// None of them is ever lost to a save:
// - a file is found missing, read, damaged (its bytes are not a whole file) or unreadable (it
//   exists but may not be read, for instance by its permissions). A damaged one is renamed aside
//   ("NAME.damaged", then "NAME.damaged-2", ..., never over an older one) before the defaults
//   take its place; an unreadable one is never saved over, since the player's records may still
//   be in it. The same holds for the player's own copy of a level.
// - the settings, the highscores and the records are written only when they differ from what was
// read or last
//   written, so that a game that changed nothing never touches them.
// - a save that fails is noted once per file for the player (TakeSaveFailure), the game goes on.
// - two games on the same folder: the first holds a lock on it ("data/lock"); the second saves
//   nothing of the player's (it would overwrite what the first saves) and says so on the title.
// - a level the editor could not save before the program had to end is written as a recovery
//   copy beside the level ("levelN.dat.recovered"), never over the level itself.
// Relies on GamePaths, GameSettings, ScoreTable, LevelRecords, LevelData, TextTable and
// platform/files.h.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/frame/VariableStore.h"
#include "game/app/GamePaths.h"
#include "game/model/LevelRecords.h"

class GameSettings;
class LevelData;
class ScoreTable;
class TextTable;

enum class PlayerFileState { kMissing, kRead, kDamaged, kUnreadable };

// Reads the whole file at `path` into `bytes`: kRead, kMissing (no such file) or kUnreadable (it
// exists but cannot be opened or read).
PlayerFileState ReadPlayerFile(const std::string& path, std::string& bytes);

// Renames a damaged file to the first free name of `path` + ".damaged", `path` + ".damaged-2",
// ... so that a copy kept before is never replaced. The new path, or "" when the file could not
// be moved (it must then be left alone like an unreadable one).
std::string SetDamagedFileAside(const std::string& path);

class PlayerFiles {
 public:
  PlayerFiles(VariableStore& variables, GameSettings& settings, ScoreTable& highscores,
              TextTable& texts)
      : variables_(variables), settings_(settings), highscores_(highscores), texts_(texts) {}
  ~PlayerFiles();
  PlayerFiles(const PlayerFiles&) = delete;
  PlayerFiles& operator=(const PlayerFiles&) = delete;

  void SetPaths(const GamePaths& paths) { paths_ = paths; }
  const GamePaths& Paths() const { return paths_; }
  std::string SettingsPath() const { return paths_.UserFile("data\\config.dat"); }
  std::string HighscorePath() const { return paths_.UserFile("data\\high.hsc"); }
  std::string RecordsPath() const { return paths_.UserFile("data\\records.txt"); }

  // Takes the lock on the player's folder for this game. False when another game holds it: this
  // one then saves nothing (every save below is refused) and a note for the title says so. A
  // folder where no lock can be made at all (read-only) is left to the saves to report.
  bool TakeFolderLock();
  bool SharedWithAnotherGame() const { return lockedOut_; }

  // Removes the temporary files of saves that a crash or a kill interrupted.
  void RemoveLeftoverTempFiles();

  // Loads the settings through GameSettings (the defaults, applied, when the file is missing or
  // cannot be used).
  void LoadSettings();
  // Loads the highscore table; `defaultNames` fill the defaults when none can be used.
  void LoadHighscores(const std::vector<std::string>& defaultNames);
  // Saves the settings or the highscores when they changed since they were read or last saved.
  // True when the file holds them afterwards; false (logged, noted once) when a needed save
  // failed or the file is one that is not saved over.
  bool SaveSettings();
  bool SaveHighscores();
  // The records per level: loaded (none when the file is missing or cannot be used) and saved as
  // the highscores are.
  LevelRecords& Records() { return records_; }
  void LoadRecords();
  bool SaveRecords();

  // Levels: read from the player's own copy when there is one, else the shipped file; written to
  // the player's copy only (the shipped levels are never written). A level whose own copy exists
  // but cannot be read or is damaged is not saved over (false, noted for the editor).
  bool LoadLevel(int level, LevelData& into);
  bool SaveLevel(int level, const LevelData& level_data);
  // Whether the own copy of `level` exists and cannot be used (saving it is refused).
  bool OwnCopyUnusable(int level) const;
  // Removes the player's own copy of a shipped `level`; false, changing nothing, without one or
  // when it cannot be removed.
  bool RevertLevel(int level);

  // Recovery copies of unsaved editor work, beside the player's copy of the level; saving the
  // level removes its recovery copy.
  std::string RecoveryPath(int level) const { return paths_.LevelToWrite(level) + ".recovered"; }
  bool SaveRecovery(int level, const LevelData& level_data);
  bool HasRecovery(int level) const;
  bool LoadRecovery(int level, LevelData& into) const;
  void DropRecovery(int level);

  // The notes about files that could not be used, for the first title screen; taking them empties
  // the list, so that they are shown once.
  std::vector<std::string> TakeFileNotes();
  // The message about a save that failed since the last call, "" when none; every file's failure
  // is given once per run.
  std::string TakeSaveFailure();

 private:
  // Deals with a file that could not be used: logs it, sets a damaged one aside and notes it for
  // the title. True when the file may be saved over later.
  bool SettleUnusableFile(PlayerFileState state, const std::string& path);
  void NoteSaveFailure(const std::string& path);

  VariableStore& variables_;
  GameSettings& settings_;
  ScoreTable& highscores_;
  TextTable& texts_;
  GamePaths paths_;
  std::vector<std::string> fileNotes_;
  std::string saveFailure_;
  std::set<std::string> failedOnce_;
  // Whether this game may write the player's files now (another game does not hold them).
  bool MayWrite(const std::string& path);

  intptr_t lock_ = -1;  // the open lock file, plat::kInvalidFile when none
  bool lockedOut_ = false;
  bool settingsWritable_ = true;
  bool highscoresWritable_ = true;
  // What the files hold as far as this game knows (read or last written); a save is needed only
  // when the game's state differs. Unset after a failed save, so that the next one tries again.
  VariableStore::Map savedSettings_;
  bool settingsKnown_ = false;
  std::string savedHighscores_;
  bool highscoresKnown_ = false;
  LevelRecords records_;
  bool recordsWritable_ = true;
  std::string savedRecords_;
  bool recordsKnown_ = false;
};
