// Where the game's files are: beside the program when the archive is there (the build folder), in
// the user's data folder when the program is installed with its data under share/rivulon; an
// edited level in the user's folder overrides the shipped one, which is never written.
#include "game/app/GamePaths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

class GamePathsTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg_ = old;
    setenv("XDG_DATA_HOME", Path("xdg").c_str(), 1);
  }
  void TearDown() override {
    if (oldXdg_.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
    TempDirTest::TearDown();
  }
  void Place(const std::string& relative) {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    WriteBytes(Path(relative), "x");
  }
  std::string oldXdg_;
};

// The shipped levels beside the program are only read: the player's own copy of a level lives in
// data/level, is read first, and can be thrown away to get the shipped one back.
TEST_F(GamePathsTest, ArchiveBesideTheProgramKeepsEverythingThere) {
  Place("build/bin/Rivulon.wad");
  Place("build/share/rivulon/Rivulon.wad");  // beside the program wins
  GamePaths paths = GamePaths::ForProgram(Path("build/bin"), "../share/rivulon");
  EXPECT_FALSE(paths.Installed());
  EXPECT_EQ(paths.Archive(), Path("build/bin/Rivulon.wad"));
  EXPECT_EQ(paths.UserFile("data\\config.dat"), Path("build/bin/data/config.dat"));
  EXPECT_EQ(paths.LevelToRead(3), Path("build/bin/level/level3.dat"));
  EXPECT_EQ(paths.LevelToWrite(3), Path("build/bin/data/level/level3.dat"));
  EXPECT_EQ(paths.WriteFolder(), Path("build/bin/"));
  Place("build/bin/level/level3.dat");
  EXPECT_FALSE(paths.HasOwnCopy(3));
  EXPECT_TRUE(paths.PrepareWriteFolders());
  EXPECT_TRUE(fs::is_directory(Path("build/bin/data/level")));
  WriteBytes(paths.LevelToWrite(3), "edited");
  EXPECT_EQ(paths.LevelToRead(3), Path("build/bin/data/level/level3.dat"));
  EXPECT_TRUE(paths.HasOwnCopy(3));
  EXPECT_FALSE(fs::exists(Path("xdg"))) << "a portable game touched the user's folder";
}

TEST_F(GamePathsTest, NoArchiveAnywhereIsReportedBesideTheProgram) {
  GamePaths paths = GamePaths::ForProgram(Path("bin") + "\\", "../share/rivulon");
  EXPECT_FALSE(paths.Installed());
  EXPECT_EQ(paths.Archive(), Path("bin/Rivulon.wad"));
}

TEST_F(GamePathsTest, InstalledProgramWritesIntoTheUsersFolderAndReadsTheirLevelsFirst) {
  Place("usr/share/rivulon/Rivulon.wad");
  Place("usr/share/rivulon/level/level1.dat");
  Place("usr/share/rivulon/level/level2.dat");
  fs::create_directories(Path("usr/games"));
  GamePaths paths = GamePaths::ForProgram(Path("usr/games/"), "../share/rivulon");
  ASSERT_TRUE(paths.Installed());
  EXPECT_EQ(paths.Archive(), Path("usr/share/rivulon/Rivulon.wad"));
  EXPECT_EQ(paths.DataFolder(), Path("usr/share/rivulon/"));
  EXPECT_EQ(paths.WriteFolder(), Path("xdg/rivulon/"));
  EXPECT_EQ(paths.UserFile("data\\config.dat"), Path("xdg/rivulon/data/config.dat"));
  EXPECT_EQ(paths.UserFile("data\\high.hsc"), Path("xdg/rivulon/data/high.hsc"));

  EXPECT_EQ(paths.LevelToRead(2), Path("usr/share/rivulon/level/level2.dat"));
  EXPECT_EQ(paths.LevelToWrite(2), Path("xdg/rivulon/level/level2.dat"));
  ASSERT_TRUE(paths.PrepareWriteFolders());
  struct stat st;
  ASSERT_EQ(stat(Path("xdg/rivulon").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_directory(Path("xdg/rivulon/data")));
  EXPECT_FALSE(paths.HasOwnCopy(2));
  WriteBytes(paths.LevelToWrite(2), "edited");
  EXPECT_EQ(paths.LevelToRead(2), Path("xdg/rivulon/level/level2.dat"));
  EXPECT_TRUE(paths.HasOwnCopy(2));
  EXPECT_EQ(paths.ShippedLevel(2), Path("usr/share/rivulon/level/level2.dat"));
  EXPECT_EQ(paths.LevelToRead(1), Path("usr/share/rivulon/level/level1.dat"));
  // A level the game has never shipped is looked for in the shipped folder, and is missing there.
  EXPECT_EQ(paths.LevelToRead(77), Path("usr/share/rivulon/level/level77.dat"));
  WriteBytes(paths.LevelToWrite(77), "made");
  EXPECT_FALSE(paths.HasOwnCopy(77)) << "a level that never shipped is nobody's copy";
}
