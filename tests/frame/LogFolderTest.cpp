// LogLine's file can move out of the program's folder (an installed game logs into the user's
// folder), and then nothing is written beside the program any more.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

class LogFolderTest : public TempDirTest {};

TEST_F(LogFolderTest, LinesGoToTheChosenFolderOnly) {
  const std::string beside = std::string(GetExeDirectory(nullptr, false)) + "log.txt";
  const std::string before = ReadBytes(beside);
  const std::string original = LogFilePath();
  EXPECT_EQ(original, beside);
  for (const std::string& folder : {dir_, dir_ + "/"}) {
    SetLogFolder(folder);
    EXPECT_EQ(LogFilePath(), dir_ + "/log.txt");
  }
  LogLine("moved %d", 7);
  SetLogFolder(GetExeDirectory(nullptr, false));
  EXPECT_EQ(LogFilePath(), original);
  const std::string moved = ReadBytes(Path("log.txt"));
  EXPECT_NE(moved.find("] moved 7\r\n"), std::string::npos) << moved;
  EXPECT_EQ(ReadBytes(beside), before);
}
