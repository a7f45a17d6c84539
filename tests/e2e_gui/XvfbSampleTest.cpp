// The widget sample on the SDL2 backend in a real X server (Xvfb): xdotool moves the pointer,
// clicks and types with real X events, and the sample's trace must report what a user did.
// Skipped when Xvfb or xdotool is missing or the server cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbSession.h"

namespace {

using testsupport::ReadLines;

bool TraceHas(const std::string& path, const std::string& line) {
  for (const std::string& l : ReadLines(path)) {
    if (l == line) return true;
  }
  return false;
}

// Waits up to `seconds` for the trace to hold the line.
bool AwaitTrace(const std::string& path, const std::string& line, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (TraceHas(path, line)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class XvfbSample : public TempDirTest {
 protected:
  void SetUp() override {
    std::string why;
    if (!x.Start(why)) GTEST_SKIP() << why;
    TempDirTest::SetUp();
    dir = dir_;
  }

  // xdotool in the session with these words; its exit status.
  int Xdotool(const std::vector<std::string>& args) {
    std::string words;
    for (const std::string& a : args) words += " '" + a + "'";
    return x.Xdotool(words);
  }

  // Starts the widget sample on SDL2 in the server with its output in `trace`; the id of its
  // focused window, or "" when it does not show.
  std::string StartSample(const std::string& trace, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--backend=sdl2"};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!testsupport::StartProgram(sample, x.Display(),
                                   std::string(RIVULON_BIN_DIR) + "/widgetsample", args, trace)) {
      return "";
    }
    std::string found;
    if (x.Xdotool("search --sync --onlyvisible --name 'Rivulon widget sample'", &found) != 0 ||
        found.empty()) {
      return "";
    }
    found = found.substr(0, found.find('\n'));
    x.Xdotool("windowfocus --sync " + found);
    return found;
  }

  testsupport::XvfbSession x;  // declared first: ended after the sample
  testsupport::Child sample;
  std::string dir;
};

TEST_F(XvfbSample, ClicksAndTypingReachTheWidgets) {
  const std::string trace = dir + "/trace.txt";
  const std::string window = StartSample(trace);
  ASSERT_FALSE(window.empty());

  // Press and release with a pause, as a hand would: the sample reads the buttons every step.
  auto click = [&](int x, int y) {
    return Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "sleep",
                    "0.1", "mousedown", "1", "sleep", "0.15", "mouseup", "1", "sleep", "0.15"});
  };
  ASSERT_EQ(click(400, 54), 0);  // the edit field
  ASSERT_EQ(Xdotool({"type", "--delay", "80", "abc"}), 0);
  ASSERT_EQ(Xdotool({"key", "--delay", "80", "Return"}), 0);
  EXPECT_TRUE(AwaitTrace(trace, "enter 3 ABC", 5));
  EXPECT_TRUE(TraceHas(trace, "text 3 AB"));

  // List row 2, clicked twice within the double-click time.
  ASSERT_EQ(Xdotool({"mousemove", "--window", window, "310",     "318", "sleep", "0.1", "mousedown",
                     "1",         "sleep",    "0.1",  "mouseup", "1",   "sleep", "0.1", "mousedown",
                     "1",         "sleep",    "0.1",  "mouseup", "1",   "sleep", "0.15"}),
            0);
  EXPECT_TRUE(AwaitTrace(trace, "select 5 2", 5));
  EXPECT_TRUE(AwaitTrace(trace, "activate 5 2", 5));

  ASSERT_EQ(click(600, 94), 0);  // the slider's right arrow
  EXPECT_TRUE(AwaitTrace(trace, "value 4 1", 5));

  ASSERT_EQ(click(470, 205), 0);  // quit
  EXPECT_TRUE(AwaitTrace(trace, "clicked 2", 5));
  EXPECT_EQ(sample.Wait(10), 0);
}

// Clicks with no hold at all (press and release in one X request, as a touchpad tap makes them)
// both fall between two polls of the sample; each must still reach the button.
TEST_F(XvfbSample, ClicksWithoutHoldAreNotLost) {
  const std::string trace = dir + "/trace.txt";
  const std::string window = StartSample(trace);
  ASSERT_FALSE(window.empty());
  // The OK button ("clicked 1"); clicks apart by more than the double-click time.
  ASSERT_EQ(Xdotool({"mousemove", "--window", window, "154", "200", "sleep", "0.2", "click",
                     "--repeat", "5", "--delay", "600", "1", "sleep", "0.3"}),
            0);
  const auto clicks = [&] {
    const std::vector<std::string> lines = ReadLines(trace);
    return std::count(lines.begin(), lines.end(), "clicked 1");
  };
  for (int i = 0; i < 40 && clicks() < 5; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(clicks(), 5);
  ASSERT_EQ(Xdotool({"mousemove", "--window", window, "470", "205", "click", "1"}),
            0);  // quit
  EXPECT_EQ(sample.Wait(10), 0);
}

// A session recorded with --record on SDL2 (real X input from xdotool) replays on the headless
// backend to the same notifications, in the same order.
TEST_F(XvfbSample, RecordedSessionReplaysHeadlessToTheSameOutput) {
  const std::string trace = dir + "/trace.txt", recording = dir + "/session.txt";
  const std::string window = StartSample(trace, {"--record=" + recording});
  ASSERT_FALSE(window.empty());
  auto xdo = [&](const std::vector<std::string>& args) { return Xdotool(args); };
  const std::string w = window;
  ASSERT_EQ(
      xdo({"mousemove", "--window", w, "400", "54", "sleep", "0.1", "click", "1", "sleep", "0.2"}),
      0);
  ASSERT_EQ(xdo({"type", "--delay", "80", "ab"}), 0);
  ASSERT_EQ(xdo({"key", "--delay", "80", "BackSpace", "c", "Return"}), 0);
  ASSERT_EQ(xdo({"mousemove", "--window", w, "310", "318", "sleep", "0.1", "mousedown", "1",
                 "sleep", "0.1", "mouseup", "1", "sleep", "0.3"}),
            0);
  ASSERT_EQ(xdo({"mousemove", "--window", w, "600", "94", "sleep", "0.1", "click", "--repeat", "2",
                 "--delay", "200", "1", "sleep", "0.2"}),
            0);
  ASSERT_EQ(
      xdo({"mousemove", "--window", w, "154", "200", "sleep", "0.1", "click", "1", "sleep", "0.2"}),
      0);
  ASSERT_EQ(xdo({"mousemove", "--window", w, "470", "205", "sleep", "0.1", "click", "1"}), 0);
  ASSERT_EQ(sample.Wait(10), 0);
  const std::vector<std::string> live = ReadLines(trace);
  for (const char* line : {"enter 3 AC", "select 5 2", "value 4 2", "clicked 1", "clicked 2"}) {
    EXPECT_NE(std::find(live.begin(), live.end(), line), live.end()) << line;
  }

  const std::string replayTrace = dir + "/replay.txt";
  testsupport::ProcessSetup replay;
  replay.env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  replay.output = replayTrace;
  EXPECT_EQ(testsupport::RunProgram({std::string(RIVULON_BIN_DIR) + "/widgetsample",
                                     "--backend=headless", "--script=" + recording},
                                    replay, 60),
            0);
  EXPECT_EQ(ReadLines(replayTrace), live);
}

}  // namespace
