// Logging outlets: log.txt beside the executable, the debug report over the debug channel (also
// through the debughost tool), the file log in the current directory, timestamps and the
// executable's directory.
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "engine/core/Log.h"
#include "platform/debugchannel.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {

// A dotted date with a four-digit year, a space, then a dotted time ending in three millisecond
// digits.
const char* kStampPattern = R"(\d\d\.\d\d\.\d{4} \d\d\.\d\d\.\d\d\.\d{3})";

// Process id plus the low 16 bits of a stack address, so this run's lines can be told apart in a
// log.txt that keeps growing across runs.
std::string UniqueMarker(const char* what) {
  return std::string(what) + "-" + std::to_string(::getpid()) + "-" +
         std::to_string(reinterpret_cast<uintptr_t>(&what) & 0xFFFF);
}

}  // namespace

class LogTest : public TempDirTest {};

TEST(Log, TimestampHasTheLogFormat) {
  EXPECT_TRUE(std::regex_match(LogTimestamp(), std::regex(kStampPattern))) << LogTimestamp();
}

TEST(Log, ExeDirectoryIsTheExecutablesFolder) {
  std::string exe = plat::GetModuleFileName();
  ASSERT_FALSE(exe.empty());
  std::string dir = GetExeDirectory(nullptr, false);
  // The directory is the module path up to and including its last slash.
  EXPECT_EQ(dir, exe.substr(0, exe.find_last_of('/') + 1));
  EXPECT_EQ(dir, plat::GetExecutableDirectory());
}

TEST(Log, StripsALastReleaseOrDebugFolder) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Only a last folder named exactly Release or Debug, in any case, is removed; an earlier
  // "release", a longer "Releases" and the root stay as they are.
  const Case cases[] = {
      {"/games/rivulon/Release/", "/games/rivulon/"},
      {"/games/rivulon/debug/", "/games/rivulon/"},
      {"/games/rivulon/DeBuG/", "/games/rivulon/"},
      {"/games/release/bin/", "/games/release/bin/"},
      {"/games/Releases/", "/games/Releases/"},
      {"/", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripBuildFolder(c.in), c.out) << c.in;
}

TEST(Log, LogLineAppendsStampedLinesBesideTheExecutable) {
  const std::string path = std::string(GetExeDirectory(nullptr, false)) + "log.txt";
  std::string marker = UniqueMarker("logline");
  // The size before writing shows that the file is appended to rather than rewritten.
  size_t before = TempDirTest::ReadBytes(path).size();
  LogLine("%s first %d", marker.c_str(), 1);
  LogLine("%s second\n", marker.c_str());
  std::string log = TempDirTest::ReadBytes(path);
  ASSERT_GT(log.size(), before);  // grows, never truncated

  std::regex first("\\[" + std::string(kStampPattern) + "\\] " + marker + " first 1\r\n");
  // Each line becomes "[stamp] message\r\n"; a message's own trailing newline is kept, and the
  // CRLF is still added after it.
  std::regex second("\\[" + std::string(kStampPattern) + "\\] " + marker + " second\n\r\n");
  std::smatch m1, m2;
  ASSERT_TRUE(std::regex_search(log, m1, first));
  ASSERT_TRUE(std::regex_search(log, m2, second));
  // Lines appear in the order they were logged.
  EXPECT_LT(m1.position(0), m2.position(0));
}

TEST(Log, LogLineCutsTheMessageAt1023Characters) {
  const std::string path = std::string(GetExeDirectory(nullptr, false)) + "log.txt";
  std::string marker = UniqueMarker("long");
  std::string body = marker + std::string(1500, 'y');
  LogLine("%s", body.c_str());
  std::string log = TempDirTest::ReadBytes(path);
  size_t at = log.find(marker);
  ASSERT_NE(at, std::string::npos);
  // As the test name gives it, kFormatLimit - 1 is 1023: of the 1500-plus character body only the
  // first 1023 characters are written, then CRLF, so kFormatLimit + 1 characters are compared.
  EXPECT_EQ(log.substr(at, kFormatLimit + 1), body.substr(0, kFormatLimit - 1) + "\r\n");
}

TEST_F(LogTest, DebugReportWithoutViewerReturnsFalse) {
  // DebugReport returns false when no viewer listens.
  EXPECT_FALSE(DebugReport("nobody listens %d", 1));
  // A socket file left behind by a viewer that is gone is not a listener either.
  {
    plat::DebugListener gone;
    // The listener is destroyed at the closing brace, before the second report.
    ASSERT_TRUE(gone.Open());
  }
  EXPECT_FALSE(DebugReport("still nobody"));
}

TEST_F(LogTest, DebugReportSendsTheViewerTextUnescaped) {
  plat::DebugListener listener;
  ASSERT_TRUE(listener.Open());
  EXPECT_TRUE(DebugReport("value %d ]] done\n", 7));
  std::string got;
  ASSERT_TRUE(listener.Receive(got, 2000));
  // The text is wrapped in a log_style call inside long brackets; "]]" and the newline in the text
  // are passed on as they are.
  EXPECT_EQ(got, "--luadh:log_style(1,[[value 7 ]] done\n]])");
}

TEST_F(LogTest, DebughostPrintsAReport) {
  std::string tool = std::string(RIVULON_BIN_DIR) + "/debughost";
  ASSERT_TRUE(plat::PathExists(tool.c_str())) << "build the debughost tool first";
  // The child inherits the test's debug-socket setting, so engine and tool agree on the channel
  // path.
  testsupport::ProcessSetup setup;  // the viewer inherits RIVULON_DEBUG_SOCKET
  setup.output = Path("host.txt");
  testsupport::Child host;
  ASSERT_TRUE(host.Start({tool, "--count", "1"}, setup));
  std::string socket = plat::DebugChannelPath();
  bool sent = false;
  // A report is only tried once the socket file exists, with 10 ms sleeps between tries.
  for (int i = 0; i < 500 && !sent; ++i) {  // until the viewer is up (at most about 5 s)
    if (plat::PathExists(socket.c_str())) sent = DebugReport("hello from %s", "the engine");
    if (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(sent);
  // With --count 1 the tool exits with status 0 after one report.
  EXPECT_EQ(host.Wait(10), 0);
  // Its output: the line it says where it listens (stderr), then the report as it came.
  const std::vector<std::string> lines = testsupport::ReadLines(setup.output);
  ASSERT_EQ(lines.size(), 2u) << testsupport::ReadText(setup.output);
  EXPECT_EQ(lines[0].rfind("debughost: listening on ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "--luadh:log_style(1,[[hello from the engine]])");
}

TEST_F(LogTest, FileLogAppendsRawTextInTheCurrentDirectory) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // CFileLog writes log.txt in the current directory, so the test moves into its temporary folder.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  CFileLog log;
  log << "one" << std::string(" two\n");
  log.SetDisabled(true);
  log << "dropped";
  log.SetDisabled(false);
  log << "three";
  std::string written = ReadBytes(Path("log.txt"));
  // The old directory is restored before the comparison, so a failed expectation does not leave
  // later tests in the temporary folder.
  ASSERT_EQ(chdir(old), 0);
  // Text is written raw, with no stamp or line ending, and nothing written while disabled is kept.
  EXPECT_EQ(written, "one two\nthree");
}
