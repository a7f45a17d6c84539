// The display sample in a real X window under Xvfb: the window is the page times the default
// scale that fits the screen, Alt+Enter fills the screen, and Alt+Enter again brings the window
// back to its place and size. Runs under openbox, since full screen is the window manager's
// business. Skips where Xvfb, xdotool or openbox cannot start.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/TempDir.h"
#include "tests/support/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Child;
using testsupport::XvfbSession;

struct Geometry {
  int x = -1, y = -1, width = -1, height = -1;
  bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
}

// Holds Alt+Enter long enough for the frame's input poll to see the keys down.
void PressAltEnter(const XvfbSession& x, const std::string& id) {
  x.Xdotool("windowfocus --sync " + id);
  x.Xdotool("keydown alt+Return");
  std::this_thread::sleep_for(300ms);
  x.Xdotool("keyup alt+Return");
}

Geometry WindowGeometry(const XvfbSession& x, const std::string& id) {
  std::string text;
  x.Xdotool("getwindowgeometry --shell " + id, &text);
  std::map<std::string, int> values;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
  }
  return {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
}

// Polls until the window has the wanted size (mode changes take a few frames) and then until its
// place has stayed the same for half a second: the window manager frames and places a window
// after it has its size, so a place read at once may be the one before the frame. The last seen.
Geometry WaitForSize(const XvfbSession& x, const std::string& id, int width, int height) {
  Geometry g;
  int same = 0;
  for (int i = 0; i < 100 && same < 5; ++i) {
    const Geometry now = WindowGeometry(x, id);
    const bool sized = now.width == width && now.height == height;
    same = sized && now == g ? same + 1 : 0;
    g = now;
    std::this_thread::sleep_for(100ms);
  }
  return g;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(XvfbDisplay, DefaultScaleAndFullScreenRoundTrip) {
  XvfbSession x;
  std::string why;
  if (!x.Start(why, "1600x1200x24")) GTEST_SKIP() << why;
  if (!x.StartWindowManager())
    GTEST_SKIP() << "no window manager (scripts/setup.sh installs openbox)";
  const TempDir folder("rivulon-xvfb-display");
  const std::string out = folder.Path("out.txt");
  Child sample;
  testsupport::StartProgram(sample, x.Display(), RIVULON_BIN_DIR "/displaysample",
                            {"--backend=sdl2"}, out);
  const std::string id = x.WaitForWindow("Rivulon display sample", 20s);
  ASSERT_FALSE(id.empty()) << "no window appeared:\n" << ReadFile(out);

  // 640 x 480 at scale 2 fits a 1600 x 1200 screen with room for a frame; scale 3 would not.
  const Geometry windowed = WaitForSize(x, id, 1280, 960);
  ASSERT_EQ(windowed.width, 1280) << windowed;
  ASSERT_EQ(windowed.height, 960) << windowed;
  // Centred on the screen, give or take the window manager's decoration.
  EXPECT_NEAR(windowed.x + windowed.width / 2, 800, 80) << windowed;
  EXPECT_NEAR(windowed.y + windowed.height / 2, 600, 80) << windowed;

  PressAltEnter(x, id);
  const Geometry full = WaitForSize(x, id, 1600, 1200);
  EXPECT_EQ(full.width, 1600) << full;
  EXPECT_EQ(full.height, 1200) << full;

  PressAltEnter(x, id);
  const Geometry back = WaitForSize(x, id, 1280, 960);
  EXPECT_EQ(back, windowed);

  ASSERT_TRUE(sample.Running()) << ReadFile(out);
  kill(sample.Pid(), SIGTERM);
  EXPECT_EQ(sample.Wait(20s), 0) << ReadFile(out);
}

}  // namespace
