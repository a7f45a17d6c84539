// Where the Windows game reads and writes: the program's own path, the user's data folder
// (%APPDATA%\Rivulon) and the two layouts of GamePaths, portable (the archive beside Rivulon.exe,
// as unpacked from the zip) and installed (the archive in ..\share\rivulon, as the setup program
// installs it), all in folders whose names are not ASCII.
#include <filesystem>

#include "game/app/GamePaths.h"
#include "platform/system.h"
#include "platform/userdirs.h"
#include "tests/windows/WinTempDir.h"

namespace {

using wintest::Fs;

class WinPaths : public wintest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    wintest::SetEnv(L"APPDATA", Path("Roaming \xC3\xA4"));
  }
  void TearDown() override {
    wintest::UnsetEnv(L"APPDATA");
    TempDirTest::TearDown();
  }
  void Touch(const std::string& path) {
    std::filesystem::create_directories(Fs(path).parent_path());
    wintest::WriteBytes(path, "x");
  }
};

TEST_F(WinPaths, TheProgramKnowsItsOwnPath) {
  const std::string& exe = plat::GetModuleFileName();
  ASSERT_GT(exe.size(), 4u);
  EXPECT_EQ(exe.substr(exe.size() - 4), ".exe");
  EXPECT_EQ(exe.find('\\'), std::string::npos) << exe;
  EXPECT_TRUE(std::filesystem::exists(Fs(exe)));
  const std::string dir = plat::GetExecutableDirectory();
  EXPECT_EQ(exe.rfind(dir, 0), 0u);
  EXPECT_EQ(dir.back(), '/');
}

TEST_F(WinPaths, UserDataFolderIsRivulonInAppData) {
  EXPECT_EQ(plat::UserDataPath(), Path("Roaming \xC3\xA4/Rivulon/"));
  EXPECT_FALSE(std::filesystem::exists(Fs(Path("Roaming \xC3\xA4"))));  // nothing made yet
  EXPECT_EQ(plat::EnsureUserDataDirectory(), plat::UserDataPath());
  EXPECT_TRUE(std::filesystem::is_directory(Fs(Path("Roaming \xC3\xA4/Rivulon"))));
  EXPECT_EQ(plat::EnsureUserDataDirectory(), plat::UserDataPath());  // again: still fine
  // Backslashes as Windows writes them come out as slashes.
  std::string backslashed = Path("Back");
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  wintest::SetEnv(L"APPDATA", backslashed);
  EXPECT_EQ(plat::UserDataPath(), Path("Back/Rivulon/"));
  // Unset, relative or taken by a file: no folder.
  wintest::UnsetEnv(L"APPDATA");
  EXPECT_EQ(plat::UserDataPath(), "");
  wintest::SetEnv(L"APPDATA", "relative\\folder");
  EXPECT_EQ(plat::UserDataPath(), "");
  Touch(Path("file/Rivulon"));
  wintest::SetEnv(L"APPDATA", Path("file"));
  EXPECT_EQ(plat::EnsureUserDataDirectory(), "");
}

TEST_F(WinPaths, PortableBesideTheProgramInstalledInAppData) {
  // Portable: the zip unpacked anywhere.
  Touch(Path("Spiele \xC3\xA4/Rivulon/Rivulon.wad"));
  GamePaths portable = GamePaths::ForProgram(Path("Spiele \xC3\xA4/Rivulon"), "../share/rivulon");
  EXPECT_FALSE(portable.Installed());
  EXPECT_EQ(portable.UserFile("data\\config.dat"), Path("Spiele \xC3\xA4/Rivulon/data/config.dat"));
  ASSERT_TRUE(portable.PrepareWriteFolders());
  EXPECT_TRUE(std::filesystem::is_directory(Fs(Path("Spiele \xC3\xA4/Rivulon/data"))));

  // Installed: Program Files\Rivulon\bin\Rivulon.exe with the data in ..\share\rivulon.
  Touch(Path("Programme/Rivulon/share/rivulon/Rivulon.wad"));
  Touch(Path("Programme/Rivulon/share/rivulon/level/level1.dat"));
  std::string bin = Path("Programme/Rivulon/bin");
  for (char& c : bin) {
    if (c == '/') c = '\\';
  }
  GamePaths installed = GamePaths::ForProgram(bin, "../share/rivulon");
  ASSERT_TRUE(installed.Installed());
  EXPECT_EQ(installed.Archive(), Path("Programme/Rivulon/share/rivulon/Rivulon.wad"));
  EXPECT_EQ(installed.UserFile("data\\config.dat"),
            Path("Roaming \xC3\xA4/Rivulon/data/config.dat"));
  EXPECT_EQ(installed.LevelToRead(1), Path("Programme/Rivulon/share/rivulon/level/level1.dat"));
  ASSERT_TRUE(installed.PrepareWriteFolders());
  EXPECT_TRUE(std::filesystem::is_directory(Fs(Path("Roaming \xC3\xA4/Rivulon/level"))));
  // An edited level in the user's folder is read first.
  Touch(Path("Roaming \xC3\xA4/Rivulon/level/level1.dat"));
  EXPECT_EQ(installed.LevelToRead(1), Path("Roaming \xC3\xA4/Rivulon/level/level1.dat"));
}

}  // namespace
