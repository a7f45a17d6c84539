// GameFrame's files: where the files the game writes live (GamePaths decides) and the load and
// save of the current level.
#include <string>

#include "engine/core/Log.h"
#include "game/app/GameFrame.h"

std::string GameFrame::UserFilePath(const std::string& relative) const {
  return paths_.UserFile(relative);
}

std::string GameFrame::LevelPath(int level) const { return paths_.LevelToRead(level); }

std::string GameFrame::LevelSavePath(int level) const { return paths_.LevelToWrite(level); }

bool GameFrame::LoadCurrentLevel() {
  const std::string path = LevelPath(settings_.Level());
  if (State().Level().Load(path)) return true;
  LogLine("cannot read the level file %s; the board stays empty", path.c_str());
  return false;
}

bool GameFrame::SaveCurrentLevel() {
  const std::string path = LevelSavePath(settings_.Level());
  if (State().Level().Save(path)) return true;
  LogLine("could not save the level to %s", path.c_str());
  return false;
}
