// VariableStore: integer view, order, the saved bytes, loading into a filled store, files that
// end early or claim absurd lengths, and saves that fail or are killed half-way; the reader that
// takes only whole files.
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "engine/frame/VariableStore.h"
#include "engine/frame/VariableStoreFile.h"

using Map = std::map<std::string, std::string>;

// Fixture for the tests that read or write files; Path and dir_ place every file in the test's own
// temporary folder.
class VariableStoreTest : public TempDirTest {
 protected:
  // Copies the store's name and value pairs into a sorted std::map, so two stores can be compared
  // by content with one EXPECT_EQ.
  static Map Contents(const VariableStore& store) { return Map(store.begin(), store.end()); }
};

TEST(VariableStore, IntegerViewFollowsAtoi) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // These cases follow atoi. Leading blanks and one sign are skipped, and digits are read up to
  // the first non-digit. So "12abc" gives 12 and "1 2" gives 1. "- 3" gives 0 because a blank
  // follows the sign. Both ends of the int32 range read back exactly.
  const Case cases[] = {{"12abc", 12},
                        {"abc", 0},
                        {" -7", -7},
                        {"\t+15", 15},
                        {"", 0},
                        {"- 3", 0},
                        {"2147483647", INT32_MAX},
                        {"-2147483648", INT32_MIN},
                        {"007", 7},
                        {"1 2", 1}};
  VariableStore store;
  for (const auto& c : cases) {
    store.SetValue("v", c.text);
    EXPECT_EQ(store.GetInt("v"), c.value) << '"' << c.text << '"';
  }
  // A name that was never set reads as 0 and as the empty string.
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetValue("missing"), "");
}

TEST(VariableStore, SetAddAndErase) {
  VariableStore store;
  // AddInt on a missing name starts from 0, giving "-1". Adding 5 then gives "4". "12abc" plus 1
  // is stored back as plain digits, "13".
  store.AddInt("Count", -1);
  EXPECT_EQ(store.GetValue("Count"), "-1");
  store.AddInt("Count", 5);
  EXPECT_EQ(store.GetValue("Count"), "4");
  store.SetValue("Points", "12abc");
  store.AddInt("Points", 1);
  EXPECT_EQ(store.GetValue("Points"), "13");
  store.SetInt("Big", INT32_MAX);
  store.AddInt("Big", 1);  // wraps instead of overflowing
  EXPECT_EQ(store.GetInt("Big"), INT32_MIN);

  // Erasing a name that is not there changes nothing: Count, Points and Big still make 3.
  store.Erase("nothing");
  EXPECT_EQ(store.Size(), 3u);
  store.Erase("Points");
  EXPECT_FALSE(store.Has("Points"));
  EXPECT_EQ(store.Size(), 2u);
}

TEST_F(VariableStoreTest, SaveWritesTheFormatInByteOrder) {
  VariableStore store;
  store.SetValue("b", "2");
  store.SetValue("abc", "");
  store.SetValue("ab", "x y");
  store.SetValue("\xE9t\xE9", "hi");  // a byte above 127 sorts after every ASCII name
  store.SetValue("B", "cap");
  ASSERT_TRUE(store.Save(Path("config.dat").c_str()));
  // The file is a 4-byte count followed by each name and value as sized strings, sorted by raw
  // bytes. "B" (0x42) comes before every lowercase name, "ab" before its extension "abc", and the
  // 0xE9 name comes last.
  std::string want = U32(5) + Sized("B") + Sized("cap") + Sized("ab") + Sized("x y") +
                     Sized("abc") + Sized("") + Sized("b") + Sized("2") + Sized("\xE9t\xE9") +
                     Sized("hi");
  EXPECT_EQ(ReadBytes(Path("config.dat")), want);

  VariableStore empty;
  ASSERT_TRUE(empty.Save(Path("empty.dat").c_str()));
  // An empty store saves as a count of zero, which is four zero bytes.
  EXPECT_EQ(ReadBytes(Path("empty.dat")), std::string(4, '\0'));
}

TEST_F(VariableStoreTest, RoundTripAndMergingLoad) {
  VariableStore saved;
  saved.SetValue("Stage", "3");
  saved.SetValue("Name", "two words ");
  saved.SetValue("Empty", "");
  saved.SetValue("Bin", std::string("a\0b", 3));
  ASSERT_TRUE(saved.Save(Path("v.dat").c_str()));

  VariableStore fresh;
  ASSERT_TRUE(fresh.Load(Path("v.dat").c_str()));
  EXPECT_EQ(Contents(fresh), Contents(saved));

  VariableStore filled;
  filled.SetValue("Other", "kept");
  filled.SetValue("Stage", "9");
  // Load merges into the store. "Other", which the file lacks, is kept, and "Stage" is overwritten
  // from 9 to the file's 3.
  ASSERT_TRUE(filled.Load(Path("v.dat").c_str()));
  Map want = Contents(saved);
  want["Other"] = "kept";
  EXPECT_EQ(Contents(filled), want);
}

TEST_F(VariableStoreTest, LoadFailuresAndOddFiles) {
  VariableStore store;
  store.SetValue("keep", "1");
  EXPECT_FALSE(store.Load(Path("missing.dat").c_str()));
  EXPECT_FALSE(store.Save(Path("no/such/folder/v.dat").c_str()));

  struct Case {
    const char* what;
    std::string bytes;
    Map added;
  };
  // Load takes what it can from a damaged file. A count of 0xFFFFFFFF adds nothing. A length
  // longer than the data yields the bytes that remain, as with "abc" and "nam". Pairs past the end
  // of the file read as an empty name with an empty value, which collapse into one "" entry.
  const Case cases[] = {
      {"count zero", U32(0), {}},
      {"negative count", U32(0xFFFFFFFF) + Sized("a") + Sized("b"), {}},
      {"empty file", "", {}},
      {"value cut short", U32(1) + Sized("name") + U32(10) + "abc", {{"name", "abc"}}},
      {"name cut short", U32(1) + U32(8) + "nam", {{"nam", ""}}},
      {"missing entries are empty", U32(3) + Sized("a") + Sized("1"), {{"a", "1"}, {"", ""}}},
      {"absurd count", U32(0x7FFFFFFF), {{"", ""}}},
      {"absurd length", U32(1) + U32(0xFFFFFFF0) + "xyz", {{"xyz", ""}}},
  };
  for (const auto& c : cases) {
    WriteBytes(Path("odd.dat"), c.bytes);
    VariableStore loaded;
    loaded.SetValue("keep", "1");
    // Every one of these files still loads successfully, and the earlier "keep" entry survives
    // each one.
    EXPECT_TRUE(loaded.Load(Path("odd.dat").c_str())) << c.what;
    Map want = c.added;
    want["keep"] = "1";
    EXPECT_EQ(Contents(loaded), want) << c.what;
  }
}

namespace {

// 200 entries make a file well over the 512-byte limit used below, so the limited saves stop
// partway through.
VariableStore BigStore(const char* value) {
  VariableStore store;
  for (int i = 0; i < 200; ++i) store.SetValue("Var" + std::to_string(i), value);
  return store;
}

// Saves `store` to `path` in a child process that may write at most `limit` bytes to any file (0:
// no limit); `killed` chooses between being killed at the limit (SIGXFSZ) and seeing the write
// fail. Returns the child's exit code, 128 + the signal that ended it.
int SaveWithFileSizeLimit(const VariableStore& store, const std::string& path, uint64_t limit,
                          bool killed) {
  testsupport::ProcessSetup setup;
  setup.fileSizeLimit = limit;
  setup.killedAtFileSizeLimit = killed;
  const pid_t pid =
      testsupport::SpawnFunction([&] { return store.Save(path.c_str()) ? 0 : 1; }, setup);
  return testsupport::WaitFor(pid, 60);
}

}  // namespace

TEST_F(VariableStoreTest, AnInterruptedSaveKeepsTheOldFileWhole) {
  const std::string path = Path("config.dat");
  VariableStore old = BigStore("old");
  ASSERT_TRUE(old.Save(path.c_str()));
  const std::string oldBytes = ReadBytes(path);
  ASSERT_GT(oldBytes.size(), 1000u);

  // Killed in the middle of writing.
  int status = SaveWithFileSizeLimit(BigStore("new value"), path, 512, true);
  // The child dies from SIGXFSZ after 512 bytes. Even so, config.dat must still hold the old
  // bytes, so Save cannot write into path itself before the new data is complete.
  EXPECT_EQ(status, 128 + SIGXFSZ);
  EXPECT_EQ(ReadBytes(path), oldBytes);

  // A write that fails (disk full) makes Save report false and leaves no temporary file.
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    // Clears whatever the killed save left beside config.dat, so the count below sees only what
    // the failing save leaves.
    if (entry.path() != path) std::filesystem::remove(entry.path());
  }
  status = SaveWithFileSizeLimit(BigStore("new value"), path, 512, false);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadBytes(path), oldBytes);
  // Exactly one file, config.dat, must remain after the failed write.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);

  // Without a limit the new file replaces the old one whole.
  status = SaveWithFileSizeLimit(BigStore("new value"), path, 0, false);
  // Exit code 0 means Save returned true inside the child.
  EXPECT_EQ(status, 0);
  VariableStore loaded;
  ASSERT_TRUE(loaded.Load(path.c_str()));
  EXPECT_EQ(Contents(loaded), Contents(BigStore("new value")));
}

// The whole-file reader takes exactly what Save writes and refuses every file Load would only
// half read.
TEST_F(VariableStoreTest, WholeFileReaderRefusesCutFiles) {
  VariableStore saved;
  saved.SetValue("Stage", "3");
  saved.SetValue("Bin", std::string("a\0b", 3));
  saved.SetValue("Empty", "");
  ASSERT_TRUE(saved.Save(Path("v.dat").c_str()));
  // The whole-file reader returns the same pairs Save wrote, and nullopt for a file that does not
  // exist.
  EXPECT_EQ(ReadVariableStoreFile(Path("v.dat")), std::optional<Map>(Contents(saved)));
  EXPECT_EQ(ReadVariableStoreFile(Path("missing.dat")), std::nullopt);

  const std::string whole = ReadBytes(Path("v.dat"));
  // Every strict prefix of a valid file is refused, including the empty one and one cut right
  // after the count.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    EXPECT_FALSE(VariableStoreFileIsWhole(whole.substr(0, cut))) << cut;
  }
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
  };
  // Unlike Load, these checks refuse trailing bytes, a count larger than the pairs present, and a
  // length that runs past the end. A name that appears twice is accepted.
  const Case cases[] = {
      {"count zero", U32(0), true},
      {"a name twice", U32(2) + Sized("a") + Sized("1") + Sized("a") + Sized("2"), true},
      {"bytes after the pairs", whole + "x", false},
      {"count past the pairs", U32(2) + Sized("a") + Sized("1"), false},
      {"absurd length", U32(1) + U32(0xFFFFFFF0) + "xyz", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VariableStoreFileIsWhole(c.bytes), c.whole) << c.what;
    // ParseVariableStoreFile returns a value exactly when VariableStoreFileIsWhole says the bytes
    // are whole.
    EXPECT_EQ(ParseVariableStoreFile(c.bytes).has_value(), c.whole) << c.what;
  }
  // With a duplicated name, the later pair wins: "a" ends up as "2".
  EXPECT_EQ(ParseVariableStoreFile(cases[1].bytes), std::optional<Map>(Map{{"a", "2"}}));
}
