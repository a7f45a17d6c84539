// FileStream and the Stream operations built on it: open modes, refused reads and writes, the
// text readers and their writers, typed values, sized strings that claim too much, Printf.
#include <cstring>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "engine/files/Stream.h"
#include "platform/debugchannel.h"

// Fixture for the stream tests: Reading rewrites in.bin with the given bytes and returns a
// read-mode stream on it, which tests move-assign over an earlier stream after closing that one.
class StreamTest : public TempDirTest {
 protected:
  // A stream reading `bytes` from a fresh file.
  FileStream Reading(const std::string& bytes) {
    WriteBytes(Path("in.bin"), bytes);
    return FileStream(Path("in.bin").c_str(), FileStream::kModeRead);
  }
};

TEST_F(StreamTest, OpenModes) {
  const std::string path = Path("m.bin");
  // Read mode does not create the file: m.bin does not exist yet, so this stream stays closed.
  FileStream missing(path.c_str(), FileStream::kModeRead);
  EXPECT_FALSE(missing.IsOpen());

  FileStream writer(path.c_str(), FileStream::kModeWrite);
  ASSERT_TRUE(writer.IsOpen());
  EXPECT_EQ(writer.Write("abc", 3), 3u);
  char buf[4];
  EXPECT_EQ(writer.Read(buf, 1), 0u);  // write-only
  // A refused read sets the end flag, just as a read at end of file would.
  EXPECT_TRUE(writer.EndReached());
  EXPECT_TRUE(writer.Flush());
  writer.Close();
  EXPECT_FALSE(writer.IsOpen());
  // Close clears the mode along with the handle, so Mode() does not tell how a closed stream was
  // opened.
  EXPECT_EQ(writer.Mode(), 0);

  FileStream append(path.c_str(), FileStream::kModeAppend);
  ASSERT_TRUE(append.IsOpen());
  // Append mode starts at the end: the three bytes written above put Tell() at 3 before anything
  // is written.
  EXPECT_EQ(append.Tell(), 3);
  append.Write("de", 2);
  EXPECT_EQ(append.Read(buf, 1), 0u);
  append.Close();
  EXPECT_EQ(ReadBytes(path), "abcde");

  FileStream reader(path.c_str(), FileStream::kModeRead);
  EXPECT_EQ(reader.Write("x", 1), 0u);  // read-only
  EXPECT_EQ(reader.GetSize(), 5u);
  reader.Close();

  FileStream both(path.c_str(), FileStream::kModeReadWrite);  // truncates
  ASSERT_TRUE(both.IsOpen());
  EXPECT_EQ(both.GetSize(), 0u);
  both.Write("xyz", 3);
  // Origin 2 counts from the end: size 3 minus 2 gives position 1, which Seek returns, and the
  // byte there is 'y'.
  EXPECT_EQ(both.Seek(-2, 2), 1);
  EXPECT_EQ(both.ReadU8(), 'y');
  both.Close();

  // 5 is none of the named modes, and the stream refuses to open.
  FileStream bad(path.c_str(), 5);
  EXPECT_FALSE(bad.IsOpen());
}

// A default-constructed stream is closed, and each call returns its failure value: 0 bytes, -1 for
// positions, an all-ones size, false or the invalid handle.
TEST_F(StreamTest, ClosedStreamAnswers) {
  FileStream closed;
  char buf[2];
  EXPECT_EQ(closed.Read(buf, 2), 0u);
  EXPECT_TRUE(closed.EndReached());
  EXPECT_EQ(closed.Write("ab", 2), 0u);
  EXPECT_EQ(closed.Seek(0, 0), -1);
  EXPECT_EQ(closed.Tell(), -1);
  EXPECT_EQ(closed.GetSize(), 0xFFFFFFFFu);
  EXPECT_FALSE(closed.Flush());
  EXPECT_EQ(closed.GetHandle(), plat::kInvalidFile);
  std::string line = "stale";
  // ReadLine clears its output even when it fails, so "stale" does not survive.
  EXPECT_FALSE(closed.ReadLine(line));
  EXPECT_EQ(line, "");
}

TEST_F(StreamTest, OpenReportsFailuresButNotASecondOpen) {
  plat::DebugListener viewer;
  ASSERT_TRUE(viewer.Open());
  const std::string missing = Path("missing.bin");
  FileStream stream(missing.c_str(), FileStream::kModeRead);
  std::string got;
  ASSERT_TRUE(viewer.Receive(got, 2000));
  // A failed open sends exactly this text to the debug channel, with the path and a number in
  // parentheses.
  EXPECT_EQ(got, "--luadh:log_style(1,[[FileStream::Open (" + missing + ") failed (2)\n]])");

  WriteBytes(Path("a"), "A");
  WriteBytes(Path("b"), "B");
  ASSERT_TRUE(stream.Open(Path("a").c_str(), FileStream::kModeRead));
  // Opening an already open stream returns false and does not touch the open file.
  EXPECT_FALSE(stream.Open(Path("b").c_str(), FileStream::kModeRead));
  EXPECT_FALSE(viewer.Receive(got, 100));  // no report for the second open
  EXPECT_EQ(stream.ReadU8(), 'A');         // the first file stays
  stream.Close();
}

TEST_F(StreamTest, LineReaders) {
  FileStream s = Reading("ab\r\ncd");
  char buf[10];
  EXPECT_TRUE(s.ReadLineBuffer(buf, 10));
  EXPECT_STREQ(buf, "ab");
  EXPECT_TRUE(s.ReadLineBuffer(buf, 10));
  EXPECT_STREQ(buf, "cd");
  s.Close();

  s = Reading("xyz");
  EXPECT_TRUE(s.ReadLineBuffer(buf, 1));  // no room: one byte consumed and lost
  EXPECT_STREQ(buf, "");
  // Tell() of 1 shows the byte 'x' was consumed even though the buffer held only the terminator.
  EXPECT_EQ(s.Tell(), 1);
  EXPECT_TRUE(s.ReadLineBuffer(buf, 3));  // two characters fit; the third byte is lost
  EXPECT_STREQ(buf, "yz");
  s.Close();

  s = Reading("first\r\n\nlast");
  std::string line;
  EXPECT_TRUE(s.ReadLine(line));
  EXPECT_EQ(line, "first");
  EXPECT_TRUE(s.ReadLine(line));
  // A bare \n also ends a line, so "\r\n\n" yields an empty second line.
  EXPECT_EQ(line, "");
  EXPECT_TRUE(s.ReadLine(line));
  EXPECT_EQ(line, "last");
  // A last line without a terminator still counts; only the call after it fails.
  EXPECT_FALSE(s.ReadLine(line));
  s.Close();
}

TEST_F(StreamTest, TokensAndCStrings) {
  FileStream s = Reading("a;b\n");
  char buf[10];
  // The count includes the separator: 'a' plus ';' is 2, and 'b' plus '\n' is also 2, so both
  // characters end a token.
  EXPECT_EQ(s.ReadToken(buf, 10), 2u);
  EXPECT_STREQ(buf, "a");
  EXPECT_EQ(s.ReadToken(buf, 10), 2u);
  EXPECT_STREQ(buf, "b");
  s.Close();

  s = Reading(std::string("x\r\ny\0z", 6));
  // ReadCString stops only at a zero byte, keeping \r\n: four characters plus the zero give 5.
  EXPECT_EQ(s.ReadCString(buf, 10), 5u);
  EXPECT_STREQ(buf, "x\r\ny");
  // Only 'z' remains and end of file ends it, yet the count is still 2, as if a terminator had
  // been read.
  EXPECT_EQ(s.ReadCString(buf, 10), 2u);
  EXPECT_STREQ(buf, "z");
  s.Close();
}

TEST_F(StreamTest, WritersPairWithTheirReaders) {
  const std::string path = Path("w.bin");
  FileStream w(path.c_str(), FileStream::kModeWrite);
  // Each writer's count includes its framing: "hello" plus \r\n is 7, a token adds one separator
  // byte, a C string its zero, and a sized string a 4-byte length (5 + 4 = 9; empty gives 4).
  EXPECT_EQ(w.WriteLine("hello"), 7u);
  EXPECT_EQ(w.WriteToken("tok"), 4u);
  EXPECT_EQ(w.WriteToken(""), 1u);
  EXPECT_EQ(w.WriteCString("cs"), 3u);
  EXPECT_EQ(w.WriteString("sized"), 9u);
  EXPECT_EQ(w.WriteString(""), 4u);
  EXPECT_EQ(w.WriteU8(0xAB), 1u);
  EXPECT_EQ(w.WriteU16(0xBEEF), 2u);
  EXPECT_EQ(w.WriteU32(0xDEADBEEF), 4u);
  EXPECT_EQ(w.WriteFloat(-1.5f), 4u);
  EXPECT_EQ(w.Printf("%d-%s", 42, "x"), 4u);
  w.Close();
  EXPECT_EQ(ReadBytes(path).substr(0, 7), "hello\r\n");

  FileStream r(path.c_str(), FileStream::kModeRead);
  std::string text;
  char buf[16];
  EXPECT_TRUE(r.ReadLine(text));
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(r.ReadToken(buf, 16), 4u);
  EXPECT_STREQ(buf, "tok");
  // The empty token reads back as just its separator, a count of 1.
  EXPECT_EQ(r.ReadToken(buf, 16), 1u);
  EXPECT_EQ(r.ReadCString(buf, 16), 3u);
  EXPECT_STREQ(buf, "cs");
  EXPECT_EQ(r.ReadString(text), 5u);
  EXPECT_EQ(text, "sized");
  EXPECT_EQ(r.ReadString(text), 0u);
  EXPECT_EQ(text, "");
  EXPECT_EQ(r.ReadU8(), 0xAB);
  EXPECT_EQ(r.ReadU16(), 0xBEEF);
  EXPECT_EQ(r.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(r.ReadFloat(), -1.5f);
  // Printf wrote no line end; end of file ends the line, so ReadLineBuffer still returns "42-x".
  EXPECT_TRUE(r.ReadLineBuffer(buf, 16));
  EXPECT_STREQ(buf, "42-x");
  r.Close();
}

TEST_F(StreamTest, PrintfRefusesResultsThatDoNotFit) {
  const std::string path = Path("p.bin");
  FileStream w(path.c_str(), FileStream::kModeWrite);
  std::string big(1100, 'q');
  // 1100 characters exceed the formatter's limit, so Printf writes nothing and returns 0 rather
  // than a cut result; 1023 characters fit.
  EXPECT_EQ(w.Printf("%s", big.c_str()), 0u);
  EXPECT_EQ(w.Printf("%s", big.substr(0, 1023).c_str()), 1023u);
  w.Close();
  EXPECT_EQ(ReadBytes(path), big.substr(0, 1023));
}

TEST_F(StreamTest, ShortDataAndMadeUpLengths) {
  FileStream s = Reading("\x01\x02");
  // Values are little-endian: bytes 01 02 give 0x0201, with the two missing high bytes as zero.
  EXPECT_EQ(s.ReadU32(), 0x0201u);  // missing high bytes read as zero
  EXPECT_TRUE(s.EndReached());
  // Once at end, further typed reads return 0.
  EXPECT_EQ(s.ReadU32(), 0u);
  s.Close();

  // A sized string claiming 4 GiB on a short file delivers what is there.
  s = Reading(U32(0xFFFFFFFF) + "abc");
  std::string text;
  EXPECT_EQ(s.ReadString(text), 3u);
  EXPECT_EQ(text, "abc");
  EXPECT_TRUE(s.EndReached());
  // A capacity under 1 MiB (1u << 20) shows the reader does not reserve the claimed length before
  // reading.
  EXPECT_LT(text.capacity(), 1u << 20);
  s.Close();
}

TEST_F(StreamTest, MovingHandsTheHandleOver) {
  FileStream a = Reading("abc");
  FileStream b = std::move(a);
  // The moved-from stream is closed, so only b owns the handle and only b needs Close.
  EXPECT_FALSE(a.IsOpen());
  ASSERT_TRUE(b.IsOpen());
  EXPECT_EQ(b.ReadU8(), 'a');
  b.Close();
}
