// Atomic replacement of a file the user may have arranged: its permissions stay, and a symbolic
// link stays a link while the file it points to gets the new contents. The temporary files of a
// save that was killed are cleared at the next start, and nothing else is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

using AtomicWrite = TempDirTest;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST_F(AtomicWrite, KeepsThePermissionsOfTheFileItReplaces) {
  const std::string path = Path("config.dat");
  for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604)}) {
    ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), "old", 3));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), "new", 3));
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(ReadBytes(path), "new");
  }
}

TEST_F(AtomicWrite, WritesThroughASymbolicLinkToItsTarget) {
  std::filesystem::create_directory(Path("real"));
  const std::string target = Path("real/high.hsc");
  ASSERT_TRUE(plat::WriteFileAtomic(target.c_str(), "old", 3));
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("real/high.hsc", Path("link.hsc").c_str()),
            0);  // relative, as users make them
  ASSERT_EQ(::symlink(Path("link.hsc").c_str(), Path("chain.hsc").c_str()), 0);

  ASSERT_TRUE(plat::WriteFileAtomic(Path("chain.hsc").c_str(), "new", 3));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("chain.hsc")));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.hsc")));
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(ModeOf(target), 0600u);

  // A link whose target does not exist yet: the file is made where it points.
  ASSERT_EQ(::symlink("real/levels.dat", Path("dangling").c_str()), 0);
  ASSERT_TRUE(plat::WriteFileAtomic(Path("dangling").c_str(), "lvl", 3));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling")));
  EXPECT_EQ(ReadBytes(Path("real/levels.dat")), "lvl");
}

TEST_F(AtomicWrite, RemovesOnlyTheTemporaryFilesOfEndedSaves) {
  const std::string dead = std::to_string(long(testsupport::DeadProcessId()));
  const std::string alive = std::to_string(long(getpid()));
  const std::vector<std::string> removed = {"config.dat.tmp-" + dead + "-0",
                                            "high.hsc.tmp-" + dead + "-17"};
  const std::vector<std::string> kept = {
      "high.hsc.tmp-" + alive + "-3",  // a save of a running program
      "config.dat",
      "notes.tmp-" + dead,             // not our pattern
      "level1.dat.tmp-" + dead + "-",  // no counter
      "level1.dat.tmp-x-1",
      ".tmp-" + dead + "-1",  // no name before it
      "high.hsc.tmp-" + dead + "-2.bak",
  };
  for (const std::string& name : removed) WriteBytes(Path(name), "x");
  for (const std::string& name : kept) WriteBytes(Path(name), "x");
  // A folder and a link of the same pattern, and a leftover in a subfolder, stay as well.
  std::filesystem::create_directory(Path("level.dat.tmp-" + dead + "-4"));
  std::filesystem::create_directory(Path("sub"));
  WriteBytes(Path("sub/config.dat.tmp-" + dead + "-5"), "x");
  ASSERT_EQ(::symlink("config.dat", Path("link.dat.tmp-" + dead + "-6").c_str()), 0);

  EXPECT_EQ(plat::RemoveLeftoverTempFiles(Path("").c_str()), 2);
  for (const std::string& name : removed) EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
  EXPECT_TRUE(std::filesystem::is_directory(Path("level.dat.tmp-" + dead + "-4")));
  EXPECT_TRUE(std::filesystem::exists(Path("sub/config.dat.tmp-" + dead + "-5")));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.dat.tmp-" + dead + "-6")));
  EXPECT_EQ(plat::RemoveLeftoverTempFiles(Path("missing").c_str()), 0);
}

}  // namespace
