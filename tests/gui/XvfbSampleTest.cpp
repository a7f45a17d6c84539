// The widget sample on the SDL2 backend in a real X server (Xvfb): xdotool moves the pointer,
// clicks and types with real X events, and the sample's trace must report what a user did.
// Skipped when Xvfb or xdotool is missing or the server cannot start.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    if (!Exists("/usr/bin/Xvfb") || !Exists("/usr/bin/xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
    TempDirTest::SetUp();
    dir = dir_;
    for (int n = 90 + getpid() % 50; n < 200 && display < 0; ++n) {
      if (Exists("/tmp/.X11-unix/X" + std::to_string(n)) || Exists("/tmp/.X" + std::to_string(n) + "-lock")) {
        continue;
      }
      server = Spawn({"/usr/bin/Xvfb", Display(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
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

  std::string dir;
  int display = -1;
  pid_t server = -1;
  pid_t sample = -1;
};

TEST_F(XvfbSample, ClicksAndTypingReachTheWidgets) {
  const std::string trace = dir + "/trace.txt";
  sample = Spawn({std::string(RIVULON_BIN_DIR) + "/widgetsample", "--backend=sdl2"},
                 // SDL's X11 start-up leaves a block of libdbus behind for good: not ours to
                 // report in a sanitizer build.
                 {"DISPLAY=" + Display(display), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                  "RIVULON_BACKEND=sdl2", "ASAN_OPTIONS=detect_leaks=0"},
                 trace);
  ASSERT_GT(sample, 0);
  const std::string ids = dir + "/window.txt";
  ASSERT_EQ(Xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "Rivulon widget sample"}, ids),
            0);
  std::vector<std::string> found = ReadLines(ids);
  ASSERT_FALSE(found.empty());
  const std::string window = found.front();
  Xdotool(display, {"windowfocus", "--sync", window});

  // Press and release with a pause, as a hand would: the sample reads the buttons every step.
  auto click = [&](int x, int y) {
    return Xdotool(display, {"mousemove", "--window", window, std::to_string(x), std::to_string(y),
                             "sleep", "0.1", "mousedown", "1", "sleep", "0.15", "mouseup", "1",
                             "sleep", "0.15"});
  };
  ASSERT_EQ(click(400, 54), 0);  // the edit field
  ASSERT_EQ(Xdotool(display, {"type", "--delay", "80", "abc"}), 0);
  ASSERT_EQ(Xdotool(display, {"key", "--delay", "80", "Return"}), 0);
  EXPECT_TRUE(AwaitTrace(trace, "enter 3 ABC", 5));
  EXPECT_TRUE(TraceHas(trace, "text 3 AB"));

  // List row 2, clicked twice within the double-click time.
  ASSERT_EQ(Xdotool(display, {"mousemove", "--window", window, "310", "318", "sleep", "0.1",
                              "mousedown", "1", "sleep", "0.1", "mouseup", "1", "sleep", "0.1",
                              "mousedown", "1", "sleep", "0.1", "mouseup", "1", "sleep", "0.15"}),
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

}  // namespace
