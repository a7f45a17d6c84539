// The Windows side of platform/files.h: UTF-8 names reach the disk as the same letters, the
// error numbers match the ones the POSIX side reports, and the atomic writer replaces a file
// whole, keeps its attributes, refuses a read-only one and leaves no temporary file behind.
#include <filesystem>

#include "tests/windows/WinTempDir.h"
// After WinTempDir.h, which keeps windows.h from renaming our functions.
#include "engine/files/RawFile.h"
#include "platform/files.h"

namespace {

using wintest::Fs;
using wintest::ReadBytes;
using wintest::WriteBytes;

class WinFiles : public wintest::TempDirTest {
 protected:
  // Every file in the test folder, to find stray temporaries.
  int FileCount() const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Fs(dir_)))
      n += entry.is_regular_file();
    return n;
  }
  DWORD Attributes(const std::string& path) const {
    return ::GetFileAttributesW(Fs(path).wstring().c_str());
  }
};

TEST_F(WinFiles, UnicodeNamesAreTheSameLettersOnDisk) {
  const std::string name = Path("Spielstand-\xC3\xA4\xC3\xB6-\xE2\x82\xAC.dat");  // äö€
  plat::FileHandle f =
      plat::OpenFile(name.c_str(), plat::kAccessWrite, plat::FileCreation::CreateAlways);
  ASSERT_NE(f, plat::kInvalidFile) << plat::LastFileError();
  uint32_t written = 0;
  ASSERT_TRUE(plat::WriteFile(f, "abc", 3, &written));
  ASSERT_TRUE(plat::CloseFile(f));
  // The wide name the system sees holds the letters themselves, not their UTF-8 bytes.
  EXPECT_TRUE(std::filesystem::exists(Fs(dir_) / L"Spielstand-\u00e4\u00f6-\u20ac.dat"));
  EXPECT_TRUE(plat::PathExists(name.c_str()));
  EXPECT_EQ(ReadBytes(name), "abc");
  // Windows-style separators in the game's own paths work as well.
  std::string backslashed = name;
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  EXPECT_TRUE(plat::PathExists(backslashed.c_str()));
  EXPECT_TRUE(plat::DeleteFile(backslashed.c_str()));
  EXPECT_FALSE(plat::PathExists(name.c_str()));
}

TEST_F(WinFiles, ErrorsCarryTheNumbersTheEngineKnows) {
  struct Case {
    std::string path;
    plat::FileCreation creation;
    uint32_t error;
  } cases[] = {
      {Path("missing.dat"), plat::FileCreation::OpenExisting, plat::kErrorFileNotFound},
      {Path("no-folder/x.dat"), plat::FileCreation::CreateAlways, plat::kErrorPathNotFound},
      {dir_, plat::FileCreation::OpenExisting, plat::kErrorAccessDenied},  // a folder
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::OpenFile(c.path.c_str(), plat::kAccessRead, c.creation), plat::kInvalidFile)
        << c.path;
    EXPECT_EQ(plat::LastFileError(), c.error) << c.path;
  }
  EXPECT_FALSE(plat::ReadFile(plat::kInvalidFile, nullptr, 0, nullptr));
  EXPECT_EQ(plat::LastFileError(), plat::kErrorInvalidHandle);
}

TEST_F(WinFiles, SeekingAndSizesFollowTheFileCalls) {
  WriteBytes(Path("f.bin"), "0123456789");
  RawFile file;
  ASSERT_NE(file.Open(Path("f.bin").c_str(), RawFile::kModeRead), 0);
  EXPECT_EQ(file.GetSize(), 10u);
  file.Close();
  plat::FileHandle h =
      plat::OpenFile(Path("f.bin").c_str(), plat::kAccessRead, plat::FileCreation::OpenExisting);
  ASSERT_NE(h, plat::kInvalidFile);
  EXPECT_EQ(plat::SetFilePointer(h, -3, plat::kFileEnd), 7u);
  char buf[8] = {};
  uint32_t got = 0;
  ASSERT_TRUE(plat::ReadFile(h, buf, sizeof buf, &got));
  EXPECT_EQ(std::string(buf, got), "789");
  ASSERT_TRUE(plat::ReadFile(h, buf, sizeof buf, &got));
  EXPECT_EQ(got, 0u);  // at the end: success with nothing read
  // Before the start: refused, and the position stays.
  EXPECT_EQ(plat::SetFilePointer(h, -20, plat::kFileCurrent), plat::kInvalidSetFilePointer);
  EXPECT_EQ(plat::LastFileError(), plat::kErrorInvalidParameter);
  EXPECT_EQ(plat::SetFilePointer(h, 0, plat::kFileCurrent), 10u);
  EXPECT_TRUE(plat::CloseFile(h));
}

TEST_F(WinFiles, AtomicWriteReplacesWholeAndKeepsAttributes) {
  const std::string target = Path("config-\xC3\xA4.dat");
  ASSERT_TRUE(plat::WriteFileAtomic(target.c_str(), "first", 5));
  EXPECT_EQ(ReadBytes(target), "first");
  ASSERT_TRUE(::SetFileAttributesW(Fs(target).wstring().c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(plat::WriteFileAtomic(target.c_str(), "second!", 7)) << plat::LastFileError();
  EXPECT_EQ(ReadBytes(target), "second!");
  EXPECT_TRUE(Attributes(target) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(FileCount(), 1);
}

TEST_F(WinFiles, AtomicWriteThatFailsLeavesTheOldFile) {
  const std::string target = Path("high.hsc");
  WriteBytes(target, "old");
  // A read-only file is not replaced.
  ASSERT_TRUE(::SetFileAttributesW(Fs(target).wstring().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(plat::WriteFileAtomic(target.c_str(), "new", 3));
  EXPECT_EQ(plat::LastFileError(), plat::kErrorAccessDenied);
  EXPECT_EQ(ReadBytes(target), "old");
  ::SetFileAttributesW(Fs(target).wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
  // An abandoned write, and a write marked failed, leave the target and no temporary.
  {
    plat::AtomicFile file;
    ASSERT_TRUE(file.Begin(target.c_str()));
    ASSERT_TRUE(file.Write("partial", 7));
  }
  plat::AtomicFile failed;
  ASSERT_TRUE(failed.Begin(target.c_str()));
  failed.MarkFailed();
  EXPECT_FALSE(failed.Commit());
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(FileCount(), 1);
  // A folder that does not exist: nothing to begin with.
  plat::AtomicFile nowhere;
  EXPECT_FALSE(nowhere.Begin(Path("none/x.dat").c_str()));
  EXPECT_EQ(plat::LastFileError(), plat::kErrorPathNotFound);
}

}  // namespace
