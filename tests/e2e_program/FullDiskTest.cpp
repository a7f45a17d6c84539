// A full disk at the end of a game: the settings cannot be saved, the old file stays as it was,
// no temporary file is left, and the game says so in its log. The disk is made full with a file
// size limit below the size of the new settings file and above everything else the game writes.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/frame/VariableStore.h"
#include "tests/program/GameRun.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

class FullDiskTest : public TempDirTest {};

TEST_F(FullDiskTest, FailedSaveKeepsTheOldSettingsAndIsLogged) {
  const std::string game = Path("game");
  gamerun::CopyGame(game);
  VariableStore old;
  old.SetInt("ControlLeft", 30);
  old.SetInt("ControlRight", 32);
  old.SetInt("ControlUp", 17);
  old.SetInt("ControlDown", 31);
  old.SetInt("ControlAction", 57);
  old.SetInt("Volume", 80);
  old.SetValue("Notes", std::string(48 * 1024, 'n'));  // the new file will be as large
  ASSERT_TRUE(old.Save((game + "/data/config.dat").c_str()));
  const std::string before = ReadBytes(game + "/data/config.dat");

  WriteBytes(Path("script.txt"), "wait 300\nclose\n");
  gamerun::Run run = gamerun::RunProgram(
      {game + "/Rivulon", "--backend=headless", "--script=" + Path("script.txt")}, dir_,
      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, 60, 16 * 1024);
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(ReadBytes(game + "/data/config.dat"), before) << "the old settings file was damaged";
  EXPECT_NE(ReadBytes(game + "/log.txt").find("could not save the settings to"), std::string::npos)
      << "the failed save is not in the log";
  EXPECT_TRUE(fs::is_regular_file(game + "/data/high.hsc")) << "a small file should still be saved";
  for (const auto& entry : fs::directory_iterator(game + "/data")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}
