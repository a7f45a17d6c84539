// GamePaths: the one place that decides where Rivulon's files are. Two layouts:
// - portable (the archive "Rivulon.wad" beside the program, as in the build folder and the
//   Windows zip): everything lives in the program's folder, the files the game writes included
//   ("data/config.dat", "data/high.hsc", "log.txt"). The shipped levels ("level/levelN.dat") are
//   only read: the player's own levels go to "data/level/levelN.dat", read from there first, so
//   that a shipped level can always be taken back;
// - installed (the archive found in the data folder relative to the program, "../share/rivulon"):
//   the shipped data is only read; what the game writes goes to the user's data folder
//   (plat::UserDataPath), and a level is read from there first, then from the shipped levels.
// Relies on platform/files.h and platform/userdirs.h.
#pragma once
#include <string>

class GamePaths {
 public:
  // Decides the layout for a program in `programDir` (host or Windows form, with or without a
  // trailing separator). `dataFromProgram` is the installed data folder relative to it. Never
  // fails: without an archive in either place the layout is portable, so that the missing
  // archive is reported beside the program.
  static GamePaths ForProgram(const std::string& programDir, const std::string& dataFromProgram);
  // The layout of this program (its folder and the data folder the build was configured with).
  static GamePaths ForThisProgram(const std::string& programDir);

  bool Installed() const { return installed_; }
  // The archive to read.
  std::string Archive() const { return dataDir_ + "Rivulon.wad"; }
  // Where the game's own file `relative` (e.g. "data\\config.dat") is read and written. Empty
  // when installed and the user has no data folder.
  std::string UserFile(const std::string& relative) const;
  // The level file to read for `level`: the user's own when it exists, else the shipped one.
  std::string LevelToRead(int level) const;
  // The level file an edited `level` is saved to (always the player's own, never a shipped one).
  std::string LevelToWrite(int level) const;
  // The shipped file of `level` (it may be missing: not every number ships).
  std::string ShippedLevel(int level) const { return dataDir_ + LevelName(level); }
  // Whether the player has a copy of their own of a shipped `level`.
  bool HasOwnCopy(int level) const;
  // The folder of the files the game writes (the log among them), ending in a slash.
  const std::string& WriteFolder() const { return writeDir_; }
  // The folder of the shipped data, ending in a slash.
  const std::string& DataFolder() const { return dataDir_; }

  // Creates the folders the game writes into ("data/" and the own levels' folder in the user's
  // folder, which is made private); in the portable layout only what is missing beside the
  // program. False when
  // they cannot be made; saving then fails and says so.
  bool PrepareWriteFolders() const;

  // Puts the files the game writes, and the levels it reads first, into `folder` (tests keep a
  // game's files apart this way).
  void SetWriteFolder(const std::string& folder);

  static std::string LevelName(int level) { return "level/level" + std::to_string(level) + ".dat"; }
  // The folder of the player's own levels, relative to the write folder: "level" apart from the
  // shipped levels, "data/level" when the write folder is the shipped data's.
  std::string OwnLevelFolder() const { return writeDir_ == dataDir_ ? "data/level" : "level"; }

 private:
  bool installed_ = false;
  std::string dataDir_;   // the archive and the shipped levels
  std::string writeDir_;  // settings, highscores, edited levels, log
};
