// The widget sample on the SDL2 backend in a real X server (Xvfb): xdotool moves the pointer,
// clicks and types with real X events, and the sample's trace must report what a user did.
// Skipped when Xvfb or xdotool is missing or the server cannot start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string Display(int n) { return ":" + std::to_string(n); }

// xdotool with the display; its exit status.
int Xdotool(int display, const std::vector<std::string>& args, const std::string& out = "") {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, {"DISPLAY=" + Display(display)}, out, 15);
}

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
    if (!Exists("/usr/bin/Xvfb") || !Exists("/usr/bin/xdotool"))
      GTEST_SKIP() << "no Xvfb or xdotool";
    TempDirTest::SetUp();
    dir = dir_;
    for (int n = 90 + getpid() % 50; n < 200 && display < 0; ++n) {
      if (Exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
          Exists("/tmp/.X" + std::to_string(n) + "-lock")) {
        continue;
      }
      server =
          Spawn({"/usr/bin/Xvfb", Display(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                {}, dir + "/xvfb.log");
      for (int i = 0; i < 100 && !Exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i) {
        if (WaitFor(server, 0.05) != -1) break;  // the server gave up
      }
      if (Exists("/tmp/.X11-unix/X" + std::to_string(n)) && WaitFor(server, 0) == -1) {
        display = n;
      } else {
        Stop(server);
        server = -1;
        GTEST_SKIP() << "Xvfb cannot start";
      }
    }
    if (display < 0) GTEST_SKIP() << "no free X display number";
  }
  void TearDown() override {
    Stop(sample);
    Stop(server);
    TempDirTest::TearDown();
  }

  // Starts the widget sample on SDL2 in the server with its output in `trace`; the id of its
  // focused window, or "" when it does not show.
  std::string StartSample(const std::string& trace, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv = {std::string(RIVULON_BIN_DIR) + "/widgetsample",
                                     "--backend=sdl2"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // SDL's X11 start-up leaves a block of libdbus behind for good: not ours to report in a
    // sanitizer build.
    sample = Spawn(argv,
                   {"DISPLAY=" + Display(display), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                    "RIVULON_BACKEND=sdl2", "ASAN_OPTIONS=detect_leaks=0"},
                   trace);
    if (sample <= 0) return "";
    const std::string ids = dir + "/window.txt";
    if (Xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "Rivulon widget sample"},
                ids) != 0) {
      return "";
    }
    std::vector<std::string> found = ReadLines(ids);
    if (found.empty()) return "";
    Xdotool(display, {"windowfocus", "--sync", found.front()});
    return found.front();
  }

  std::string dir;
  int display = -1;
  pid_t server = -1;
  pid_t sample = -1;
};

TEST_F(XvfbSample, ClicksAndTypingReachTheWidgets) {
  const std::string trace = dir + "/trace.txt";
  const std::string window = StartSample(trace);
  ASSERT_FALSE(window.empty());

  // Press and release with a pause, as a hand would: the sample reads the buttons every step.
  auto click = [&](int x, int y) {
    return Xdotool(display,
                   {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "sleep",
                    "0.1", "mousedown", "1", "sleep", "0.15", "mouseup", "1", "sleep", "0.15"});
  };
  ASSERT_EQ(click(400, 54), 0);  // the edit field
  ASSERT_EQ(Xdotool(display, {"type", "--delay", "80", "abc"}), 0);
  ASSERT_EQ(Xdotool(display, {"key", "--delay", "80", "Return"}), 0);
  EXPECT_TRUE(AwaitTrace(trace, "enter 3 ABC", 5));
  EXPECT_TRUE(TraceHas(trace, "text 3 AB"));

  // List row 2, clicked twice within the double-click time.
  ASSERT_EQ(Xdotool(display,
                    {"mousemove", "--window", window, "310",     "318", "sleep", "0.1", "mousedown",
                     "1",         "sleep",    "0.1",  "mouseup", "1",   "sleep", "0.1", "mousedown",
                     "1",         "sleep",    "0.1",  "mouseup", "1",   "sleep", "0.15"}),
            0);
  EXPECT_TRUE(AwaitTrace(trace, "select 5 2", 5));
  EXPECT_TRUE(AwaitTrace(trace, "activate 5 2", 5));

  ASSERT_EQ(click(600, 94), 0);  // the slider's right arrow
  EXPECT_TRUE(AwaitTrace(trace, "value 4 1", 5));

  ASSERT_EQ(click(470, 205), 0);  // quit
  EXPECT_TRUE(AwaitTrace(trace, "clicked 2", 5));
  EXPECT_EQ(WaitFor(sample, 10), 0);
  sample = -1;
}

// Clicks with no hold at all (press and release in one X request, as a touchpad tap makes them)
// both fall between two polls of the sample; each must still reach the button.
TEST_F(XvfbSample, ClicksWithoutHoldAreNotLost) {
  const std::string trace = dir + "/trace.txt";
  const std::string window = StartSample(trace);
  ASSERT_FALSE(window.empty());
  // The OK button ("clicked 1"); clicks apart by more than the double-click time.
  ASSERT_EQ(Xdotool(display, {"mousemove", "--window", window, "154", "200", "sleep", "0.2",
                              "click", "--repeat", "5", "--delay", "600", "1", "sleep", "0.3"}),
            0);
  const auto clicks = [&] {
    const std::vector<std::string> lines = ReadLines(trace);
    return std::count(lines.begin(), lines.end(), "clicked 1");
  };
  for (int i = 0; i < 40 && clicks() < 5; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(clicks(), 5);
  ASSERT_EQ(Xdotool(display, {"mousemove", "--window", window, "470", "205", "click", "1"}),
            0);  // quit
  EXPECT_EQ(WaitFor(sample, 10), 0);
  sample = -1;
}

// A session recorded with --record on SDL2 (real X input from xdotool) replays on the headless
// backend to the same notifications, in the same order.
TEST_F(XvfbSample, RecordedSessionReplaysHeadlessToTheSameOutput) {
  const std::string trace = dir + "/trace.txt", recording = dir + "/session.txt";
  const std::string window = StartSample(trace, {"--record=" + recording});
  ASSERT_FALSE(window.empty());
  auto x = [&](const std::vector<std::string>& args) { return Xdotool(display, args); };
  const std::string w = window;
  ASSERT_EQ(
      x({"mousemove", "--window", w, "400", "54", "sleep", "0.1", "click", "1", "sleep", "0.2"}),
      0);
  ASSERT_EQ(x({"type", "--delay", "80", "ab"}), 0);
  ASSERT_EQ(x({"key", "--delay", "80", "BackSpace", "c", "Return"}), 0);
  ASSERT_EQ(x({"mousemove", "--window", w, "310", "318", "sleep", "0.1", "mousedown", "1", "sleep",
               "0.1", "mouseup", "1", "sleep", "0.3"}),
            0);
  ASSERT_EQ(x({"mousemove", "--window", w, "600", "94", "sleep", "0.1", "click", "--repeat", "2",
               "--delay", "200", "1", "sleep", "0.2"}),
            0);
  ASSERT_EQ(
      x({"mousemove", "--window", w, "154", "200", "sleep", "0.1", "click", "1", "sleep", "0.2"}),
      0);
  ASSERT_EQ(x({"mousemove", "--window", w, "470", "205", "sleep", "0.1", "click", "1"}), 0);
  ASSERT_EQ(WaitFor(sample, 10), 0);
  sample = -1;
  const std::vector<std::string> live = ReadLines(trace);
  for (const char* line : {"enter 3 AC", "select 5 2", "value 4 2", "clicked 1", "clicked 2"}) {
    EXPECT_NE(std::find(live.begin(), live.end(), line), live.end()) << line;
  }

  const std::string replayTrace = dir + "/replay.txt";
  EXPECT_EQ(RunProgram({std::string(RIVULON_BIN_DIR) + "/widgetsample", "--backend=headless",
                        "--script=" + recording},
                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, replayTrace, 60),
            0);
  EXPECT_EQ(ReadLines(replayTrace), live);
}

}  // namespace
