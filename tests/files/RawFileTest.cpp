// RawFile modes, typed reads at the end of the data, refused reads and writes, made-up string
// lengths and the replace-on-commit writer; StringList loading, bad indices and made-up counts.
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "engine/files/RawFile.h"
#include "engine/files/StringList.h"

class RawFileTest : public TempDirTest {};

TEST_F(RawFileTest, ModesAndRefusals) {
  const std::string path = Path("r.bin");
  RawFile f;
  EXPECT_EQ(f.Open(path.c_str(), RawFile::kModeRead), 0);            // missing
  EXPECT_EQ(f.Open(path.c_str(), RawFile::kModeAppend), 1);          // creates
  EXPECT_EQ(f.Open(Path("other").c_str(), RawFile::kModeWrite), 0);  // already open
  EXPECT_EQ(f.WriteU32(0x04030201), 4u);
  char buf[4];
  EXPECT_EQ(f.Read(buf, 4), 0u);
  EXPECT_EQ(f.ReadU32(), 0u);
  EXPECT_EQ(f.Close(), 1);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_FALSE(plat::PathExists(Path("other").c_str()));

  ASSERT_EQ(f.Open(path.c_str(), RawFile::kModeAppend), 1);  // appends
  EXPECT_EQ(f.WriteU16(0x0605), 2u);
  f.Close();
  EXPECT_EQ(ReadBytes(path), "\x01\x02\x03\x04\x05\x06");

  ASSERT_EQ(f.Open(path.c_str(), RawFile::kModeRead), 1);
  EXPECT_EQ(f.Write("x", 1), 0u);
  EXPECT_EQ(f.LastWriteCount(), 0u);
  EXPECT_EQ(f.ReadU32(), 0x04030201u);
  EXPECT_EQ(f.ReadU32(), 0x0605u);  // two bytes left: the low half
  EXPECT_EQ(f.LastReadCount(), 2u);
  EXPECT_EQ(f.ReadU32(), 0u);
  EXPECT_EQ(f.ReadU8(), 0u);
  f.Close();

  ASSERT_EQ(f.Open(path.c_str(), RawFile::kModeWrite), 1);  // truncates
  EXPECT_EQ(f.ReadU8(), 0u);
  f.Close();
  EXPECT_EQ(ReadBytes(path), "");

  ASSERT_EQ(f.Open(path.c_str(), RawFile::kModeReadWrite), 1);
  f.Write("hello", 5);
  ASSERT_TRUE(f.SeekTo(1));
  EXPECT_EQ(f.ReadU8(), 'e');
  f.Close();
  EXPECT_EQ(f.Open(path.c_str(), 9), 0);
}

TEST_F(RawFileTest, ReadStringDeliversWhatTheFileHolds) {
  WriteBytes(Path("s.bin"), Sized("abc") + U32(0x7FFFFFFF) + "tail");
  RawFile f;
  ASSERT_EQ(f.Open(Path("s.bin").c_str(), RawFile::kModeRead), 1);
  std::string text;
  EXPECT_EQ(f.ReadString(text), 3u);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(f.ReadString(text), 4u);
  EXPECT_EQ(text, "tail");
  EXPECT_LT(text.capacity(), 1u << 20);
  EXPECT_EQ(f.ReadString(text), 0u);
  f.Close();
  EXPECT_EQ(f.ReadString(text), 0u);
}

TEST_F(RawFileTest, ReplaceTakesEffectOnlyOnCommit) {
  const std::string path = Path("keep.dat");
  WriteBytes(path, "old");
  {
    RawFile f;
    ASSERT_EQ(f.OpenReplace(path.c_str()), 1);
    f.Write("new", 3);
    EXPECT_EQ(f.Close(), 1);  // dropped
  }
  EXPECT_EQ(ReadBytes(path), "old");
  {
    RawFile f;
    ASSERT_EQ(f.OpenReplace(path.c_str()), 1);
    f.Write("newer", 5);
  }  // destroyed without commit
  EXPECT_EQ(ReadBytes(path), "old");
  RawFile f;
  ASSERT_EQ(f.OpenReplace(path.c_str()), 1);
  f.Write("newest", 6);
  EXPECT_TRUE(f.Commit());
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(ReadBytes(path), "newest");
  EXPECT_FALSE(f.Commit());
}

class StringListTest : public TempDirTest {
 protected:
  FileStream Stream(const std::string& bytes) {
    WriteBytes(Path("list.bin"), bytes);
    return FileStream(Path("list.bin").c_str(), FileStream::kModeRead);
  }
};

TEST_F(StringListTest, LoadAppendsAndKeepsSecondTextsOnRequest) {
  StringList list;
  FileStream s = Stream(U32(2) + Sized("one") + Sized("eins") + Sized("two") + Sized("zwei"));
  EXPECT_TRUE(list.Load(s, false));
  s.Close();
  EXPECT_EQ(list.Get(0), "one");
  EXPECT_EQ(list.Get(1), "two");
  EXPECT_EQ(list.GetSecond(1), "");

  s = Stream(U32(1) + Sized("three") + Sized("drei"));
  EXPECT_TRUE(list.Load(s, true));
  s.Close();
  EXPECT_EQ(list.Get(2), "three");
  EXPECT_EQ(list.GetSecond(2), "drei");

  s = Stream(U32(0) + Sized("ignored") + Sized(""));
  EXPECT_TRUE(list.Load(s, false));
  s.Close();
  s = Stream(U32(0x80000000) + Sized("negative") + Sized(""));
  EXPECT_TRUE(list.Load(s, false));
  s.Close();
  EXPECT_EQ(list.Count(), 3u);
}

TEST_F(StringListTest, BadIndicesGiveTheSharedErrorText) {
  StringList list;
  FileStream s = Stream(U32(2) + Sized("a") + Sized("") + Sized("b") + Sized(""));
  list.Load(s, false);
  s.Close();
  const std::string& minus = list.Get(-1);
  EXPECT_EQ(minus, "Invalid Index (-1)");
  EXPECT_EQ(list.Get(2), "Invalid Index (2)");
  EXPECT_EQ(minus, "Invalid Index (2)");  // one text for every bad call
  StringList other;
  EXPECT_EQ(other.Get(7), "Invalid Index (7)");
  EXPECT_EQ(other.Get(INT32_MIN), "Invalid Index (-2147483648)");
}

TEST_F(StringListTest, ErrorTextStaysReadableThroughLaterBadCalls) {
  // Two bad indices formatted in one call: the first c_str() must still point at live memory
  // when the second call has rewritten the text.
  StringList list;
  const char* first = list.Get(-1).c_str();
  const char* second = list.Get(INT32_MIN).c_str();
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "Invalid Index (-2147483648)");
  const char* third = list.GetSecond(12).c_str();
  EXPECT_EQ(first, third);
  EXPECT_STREQ(first, "Invalid Index (12)");
}

TEST_F(StringListTest, ShortStreamsAndMadeUpCounts) {
  StringList list;
  // Five declared, one whole and one cut short: the rest are empty but present.
  FileStream s = Stream(U32(5) + Sized("whole") + Sized("") + U32(10) + "cut");
  list.Load(s, false);
  s.Close();
  EXPECT_EQ(list.Get(0), "whole");
  EXPECT_EQ(list.Get(1), "cut");
  EXPECT_EQ(list.Get(4), "");
  EXPECT_EQ(list.Get(5), "Invalid Index (5)");

  // A count of two billion on an empty stream takes no memory for the missing entries.
  s = Stream(U32(0x7FFFFFFF));
  list.Load(s, false);
  s.Close();
  EXPECT_EQ(list.Count(), 5u + 0x7FFFFFFFu);
  EXPECT_EQ(list.Get(1000000), "");
  EXPECT_EQ(list.Get(INT32_MAX), "");

  // Entries loaded after missing ones land at their declared indices.
  StringList gaps;
  s = Stream(U32(3) + Sized("x") + Sized(""));
  gaps.Load(s, true);
  s.Close();
  s = Stream(U32(1) + Sized("after") + Sized("second"));
  gaps.Load(s, true);
  s.Close();
  EXPECT_EQ(gaps.Get(0), "x");
  EXPECT_EQ(gaps.Get(2), "");
  EXPECT_EQ(gaps.Get(3), "after");
  EXPECT_EQ(gaps.GetSecond(3), "second");
}
