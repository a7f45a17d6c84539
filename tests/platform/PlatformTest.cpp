// The platform services under the engine: files with the Windows call semantics, the atomic
// writer, the clock (real and virtual), the command line and the debug channel's folder.
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "platform/clock.h"
#include "platform/debugchannel.h"
#include "platform/files.h"
#include "platform/system.h"

class PlatformFiles : public TempDirTest {};

// HostPath rewrites only backslashes, so a path that is already POSIX, like the absolute one,
// comes back unchanged.
TEST(PlatformPaths, BackslashesBecomeSlashes) {
  EXPECT_EQ(plat::HostPath("data\\config.dat"), "data/config.dat");
  EXPECT_EQ(plat::HostPath(".\\log.txt"), "./log.txt");
  EXPECT_EQ(plat::HostPath("/abs/path"), "/abs/path");
}

TEST_F(PlatformFiles, CreationModesAndErrors) {
  using plat::FileCreation;
  const std::string path = Path("f.bin");
  // OpenExisting on a file that is not there fails, and LastFileError reports it with the
  // Windows-style code rather than an errno.
  EXPECT_EQ(plat::OpenFile(path.c_str(), plat::kAccessRead, FileCreation::OpenExisting),
            plat::kInvalidFile);
  EXPECT_EQ(plat::LastFileError(), plat::kErrorFileNotFound);
  // CreateAlways does not make missing parent folders, so a path under the nonexistent "none"
  // folder fails.
  EXPECT_EQ(plat::OpenFile(Path("none/f").c_str(), plat::kAccessWrite, FileCreation::CreateAlways),
            plat::kInvalidFile);
  // Opening the test folder itself as a file is refused with kErrorAccessDenied, not with
  // file-not-found.
  EXPECT_EQ(plat::OpenFile(dir_.c_str(), plat::kAccessRead, FileCreation::OpenExisting),
            plat::kInvalidFile);
  EXPECT_EQ(plat::LastFileError(), plat::kErrorAccessDenied);

  WriteBytes(path, "0123456789");
  // OpenAlways on an existing file keeps its contents, which is why the size is still the 10 bytes
  // just written.
  plat::FileHandle keep =
      plat::OpenFile(path.c_str(), plat::kAccessWrite, FileCreation::OpenAlways);
  ASSERT_NE(keep, plat::kInvalidFile);
  EXPECT_EQ(plat::GetFileSize(keep), 10u);
  plat::CloseFile(keep);

  // A Windows-style relative path reaches the same file.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  // After the chdir into dir_, ".\\f.bin" becomes "./f.bin" and reaches the same file; the chdir
  // back to "/" afterwards keeps later tests from depending on the current folder.
  plat::FileHandle back = plat::OpenFile(".\\f.bin", plat::kAccessRead, FileCreation::OpenExisting);
  EXPECT_NE(back, plat::kInvalidFile);
  plat::CloseFile(back);
  ASSERT_EQ(chdir("/"), 0);

  // CreateAlways on an existing file truncates it, so the size drops from 10 to 0.
  plat::FileHandle trunc =
      plat::OpenFile(path.c_str(), plat::kAccessReadWrite, FileCreation::CreateAlways);
  ASSERT_NE(trunc, plat::kInvalidFile);
  EXPECT_EQ(plat::GetFileSize(trunc), 0u);
  plat::CloseFile(trunc);
  // An invalid handle gives false from CloseFile and kInvalidFileSize from GetFileSize.
  EXPECT_FALSE(plat::CloseFile(plat::kInvalidFile));
  EXPECT_EQ(plat::GetFileSize(plat::kInvalidFile), plat::kInvalidFileSize);
}

TEST_F(PlatformFiles, ReadWriteSeek) {
  const std::string path = Path("s.bin");
  plat::FileHandle f =
      plat::OpenFile(path.c_str(), plat::kAccessReadWrite, plat::FileCreation::CreateAlways);
  ASSERT_NE(f, plat::kInvalidFile);
  uint32_t n = 0;
  ASSERT_TRUE(plat::WriteFile(f, "abcdefgh", 8, &n));
  EXPECT_EQ(n, 8u);
  // The positions trace as 2 from the start, then 2+3=5 from the current position, then 8-1=7 from
  // the end of the 8 written bytes.
  EXPECT_EQ(plat::SetFilePointer(f, 2, plat::kFileBegin), 2u);
  EXPECT_EQ(plat::SetFilePointer(f, 3, plat::kFileCurrent), 5u);
  EXPECT_EQ(plat::SetFilePointer(f, -1, plat::kFileEnd), 7u);
  // 7-20 would land before the start, so the seek fails; method 7 is no known origin and fails
  // too.
  EXPECT_EQ(plat::SetFilePointer(f, -20, plat::kFileCurrent), plat::kInvalidSetFilePointer);
  EXPECT_EQ(plat::SetFilePointer(f, 0, 7), plat::kInvalidSetFilePointer);
  EXPECT_EQ(plat::SetFilePointer(f, 0, plat::kFileCurrent), 7u);  // failed seeks do not move
  char buf[8] = {};
  // Reading 8 bytes at position 7 returns only the one remaining byte, 'h'.
  ASSERT_TRUE(plat::ReadFile(f, buf, 8, &n));
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(buf[0], 'h');
  // At end of file ReadFile still succeeds and reports 0 bytes read.
  ASSERT_TRUE(plat::ReadFile(f, buf, 8, &n));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(plat::FlushFile(f));
  EXPECT_TRUE(plat::CloseFile(f));
  EXPECT_FALSE(plat::ReadFile(plat::kInvalidFile, buf, 1, &n));
  EXPECT_FALSE(plat::FlushFile(plat::kInvalidFile));
}

TEST_F(PlatformFiles, AtomicWriterReplacesWholeOrNotAtAll) {
  const std::string path = Path("keep.dat");
  WriteBytes(path, "old");
  {
    // The writer lives only in this block; leaving it without Commit must discard the new
    // contents.
    plat::AtomicFile file;
    ASSERT_TRUE(file.Begin(path.c_str()));
    ASSERT_TRUE(file.Write("new contents", 12));
    EXPECT_EQ(ReadBytes(path), "old");  // nothing visible before the commit
  }                                     // destroyed without commit
  EXPECT_EQ(ReadBytes(path), "old");

  // After MarkFailed, Commit refuses to replace the file even though Begin and Write succeeded.
  plat::AtomicFile failed;
  ASSERT_TRUE(failed.Begin(path.c_str()));
  failed.Write("half", 4);
  failed.MarkFailed();
  EXPECT_FALSE(failed.Commit());
  EXPECT_EQ(ReadBytes(path), "old");

  EXPECT_TRUE(plat::WriteFileAtomic(path.c_str(), "new", 3));
  EXPECT_EQ(ReadBytes(path), "new");
  // A target whose parent folder is missing makes WriteFileAtomic return false.
  EXPECT_FALSE(plat::WriteFileAtomic(Path("none/x").c_str(), "x", 1));

  // Only keep.dat may remain: neither the abandoned nor the failed writer may leave a temporary
  // file in the folder.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);  // no temporary file left behind
}

TEST(PlatformClock, VirtualTickMovesOnlyWhenAdvancedAndWraps) {
  // The start value sits 0x10 below the 32-bit limit, so advancing by 0x20 gives 0x100000010,
  // which wraps to 0x10.
  plat::SetVirtualClock(true, 0xFFFFFFF0u);
  EXPECT_EQ(plat::GetTickCount(), 0xFFFFFFF0u);
  plat::Sleep(1000);  // virtual time: returns at once, the clock stays
  EXPECT_EQ(plat::GetTickCount(), 0xFFFFFFF0u);
  plat::AdvanceClock(0x20);
  EXPECT_EQ(plat::GetTickCount(), 0x10u);
  plat::SetVirtualClock(false);
  // If this advance were applied to the real clock, b-a would reach 1000000 and fail the upper
  // bound below.
  plat::AdvanceClock(1000000);  // ignored on the real clock
  uint32_t a = plat::GetTickCount();
  plat::Sleep(2);
  uint32_t b = plat::GetTickCount();
  // Unsigned subtraction keeps b-a right even if the real tick count wraps between the two reads.
  EXPECT_GE(b - a, 2u);
  EXPECT_LT(b - a, 1000000u);
}

TEST(PlatformClock, LocalTimeMatchesTheCLibrary) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  plat::SystemTime t = plat::GetLocalTime();
  // std::tm counts years from 1900 and months from 0, while SystemTime holds the calendar year and
  // a month from 1.
  EXPECT_EQ(t.year, tm.tm_year + 1900);
  EXPECT_EQ(t.month, tm.tm_mon + 1);
  EXPECT_LT(t.milliseconds, 1000);
  EXPECT_LT(t.hour, 24);
}

TEST(PlatformSystem, CommandLineQuotesArgumentsWithBlanks) {
  // Before SetCommandLine, the command line comes from the running process and contains the test
  // binary's name.
  std::string fromProc = plat::GetCommandLine();
  EXPECT_NE(fromProc.find("test_platform"), std::string::npos);
  const char* argv[] = {"Rivulon", "-f", "two words", ""};
  plat::SetCommandLine(4, argv);
  // Arguments without blanks stay bare, "two words" is quoted, and the empty argument becomes ""
  // so it is not lost.
  EXPECT_STREQ(plat::GetCommandLine(), "Rivulon -f \"two words\" \"\"");
  // Setting argv[0] to "Rivulon" does not change GetModuleFileName, which still names the test
  // executable.
  EXPECT_NE(plat::GetModuleFileName().find("test_platform"), std::string::npos);
}

TEST_F(PlatformFiles, DebugChannelLivesInAPrivateFolder) {
  unsetenv("RIVULON_DEBUG_SOCKET");
  // The value is copied into saved because the setenv below may invalidate the pointer getenv
  // returned.
  const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  std::string saved = oldRuntime ? oldRuntime : "";
  // An open runtime folder is not trusted: the channel falls back to /tmp/rivulon-<uid>.
  chmod(dir_.c_str(), 0755);
  setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  std::string path = plat::DebugChannelPath();
  // rfind with position 0 is a starts-with test: the path must lie in /tmp/rivulon-<uid>/.
  EXPECT_EQ(path.rfind("/tmp/rivulon-" + std::to_string(getuid()) + "/", 0), 0u) << path;
  struct stat st;
  std::string folder = path.substr(0, path.find_last_of('/'));
  // lstat examines the folder entry itself, so a symbolic link in its place would not pass as the
  // folder.
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());

  // Once the runtime folder is private, the socket goes directly inside it.
  chmod(dir_.c_str(), 0700);
  EXPECT_EQ(plat::DebugChannelPath(), dir_ + "/rivulon-debughost.sock");
  // The variable is restored, or unset if it was unset before, so later tests see the original
  // environment.
  if (oldRuntime) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}
