// A full disk at the end of a game: the settings cannot be saved, the old file stays as it was,
// no temporary file is left, and the game says so in its log. The disk is made full with a file
// size limit below the size of the new settings file and above everything else the game writes.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/frame/VariableStore.h"
#include "tests/support/GameSandbox.h"

namespace fs = std::filesystem;

TEST(FullDiskTest, FailedSaveKeepsTheOldSettingsAndIsLogged) {
  testsupport::GameSandbox box(testsupport::GameFiles::kCopied);
  std::string error;
  ASSERT_TRUE(box.Create(&error)) << error;
  const std::string game = box.Dir();
  VariableStore old;
  old.SetInt("ControlLeft", 30);
  old.SetInt("ControlRight", 32);
  old.SetInt("ControlUp", 17);
  old.SetInt("ControlDown", 31);
  old.SetInt("ControlAction", 57);
  old.SetInt("Volume", 80);
  old.SetValue("Notes", std::string(48 * 1024, 'n'));  // the new file will be as large
  ASSERT_TRUE(box.SaveSettings(old));
  const std::string before = box.ReadFile("data/config.dat");

  testsupport::GameRunSetup setup;
  setup.seconds = 60;
  setup.fileSizeLimit = 16 * 1024;
  EXPECT_EQ(box.RunScript(box.WriteScript("script.txt", "wait 300\nclose\n"), {}, setup), 0)
      << box.Output();
  EXPECT_EQ(box.ReadFile("data/config.dat"), before) << "the old settings file was damaged";
  EXPECT_NE(box.ReadFile("log.txt").find("could not save the settings to"), std::string::npos)
      << "the failed save is not in the log";
  EXPECT_TRUE(fs::is_regular_file(game + "/data/high.hsc")) << "a small file should still be saved";
  for (const auto& entry : fs::directory_iterator(game + "/data")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}
