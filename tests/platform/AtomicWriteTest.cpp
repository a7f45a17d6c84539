// Atomic replacement of a file the user may have arranged: its permissions stay, and a symbolic
// link stays a link while the file it points to gets the new contents.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"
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

}  // namespace
