// Rivulon in a real X session (Xvfb with openbox), played with real key presses and clicks from
// xdotool: title -> Play -> a level code -> play (the arrow keys move the player: the window's
// picture changes) -> Escape -> pause -> Resume -> Escape -> Quit to the title -> the close box.
// The program must exit with 0 and leave its settings. Skips where Xvfb, xdotool or openbox
// cannot start.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "tests/e2e_game/GameProcess.h"
#include "tests/support/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Child;
using testsupport::XvfbSession;

// A hash of the window's pixels, read with XGetImage from libX11 (loaded at run time, so the
// test needs no X headers); 0 when the picture cannot be read.
uint64_t WindowHash(const std::string& display, const std::string& id) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11) return 0;
  using OpenDisplay = void* (*)(const char*);
  using GetImage = void* (*)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int);
  using DestroyImage = int (*)(void*);
  using CloseDisplay = int (*)(void*);
  auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  auto get = reinterpret_cast<GetImage>(dlsym(x11, "XGetImage"));
  auto destroy = reinterpret_cast<DestroyImage>(dlsym(x11, "XDestroyImage"));
  auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  uint64_t hash = 0;
  if (void* dpy = (open && get && destroy && close) ? open(display.c_str()) : nullptr) {
    // ZPixmap (2), all planes.
    if (void* image = get(dpy, std::stoul(id), 0, 0, 640, 480, ~0ul, 2)) {
      // XImage: int width, height, xoffset, format; char* data; ... int bytes_per_line at 44.
      const auto* bytes = static_cast<const uint8_t*>(image);
      const char* data = *reinterpret_cast<char* const*>(bytes + 16);
      const int perLine = *reinterpret_cast<const int*>(bytes + 44);
      hash = 1469598103934665603ull;
      for (int i = 0; data && i < perLine * 480; ++i) hash = (hash ^ uint8_t(data[i])) * 1099511628211ull;
      destroy(image);
    }
    close(dpy);
  }
  dlclose(x11);
  return hash;
}

// Holds a key long enough for several of the game's input polls.
void Hold(const XvfbSession& x, const std::string& key, std::chrono::milliseconds time) {
  x.Xdotool("keydown " + key);
  std::this_thread::sleep_for(time);
  x.Xdotool("keyup " + key);
  std::this_thread::sleep_for(200ms);
}

void Click(const XvfbSession& x, const std::string& id, int px, int py) {
  x.Xdotool("mousemove --window " + id + " " + std::to_string(px) + " " + std::to_string(py));
  std::this_thread::sleep_for(200ms);
  x.Xdotool("mousedown 1");
  std::this_thread::sleep_for(150ms);
  x.Xdotool("mouseup 1");
  std::this_thread::sleep_for(400ms);
}

}  // namespace

TEST(XvfbGame, TitleCodePlayPauseResumeQuitAndCloseBox) {
  XvfbSession x;
  std::string why;
  if (!x.Start(why, "1024x768x24")) GTEST_SKIP() << why;
  if (!x.StartWindowManager()) GTEST_SKIP() << "no window manager (scripts/setup.sh installs openbox)";
  const e2e::fs::path dir = e2e::PrepareRun("xvfb");
  Child game;
  testsupport::StartProgram(game, x.Display(), (dir / "Rivulon").string(), {"--backend=sdl2"},
                            (dir / "output.txt").string());
  const std::string id = x.WaitForWindow("^Rivulon$", 20s);
  ASSERT_FALSE(id.empty()) << "no window appeared";
  x.Xdotool("windowfocus --sync " + id);
  std::this_thread::sleep_for(1500ms);

  // A 1024 x 768 screen leaves the window at scale 1: page and window pixels are the same.
  Click(x, id, 80, 445);  // Play
  x.Xdotool("type --delay 120 8LSD");
  Hold(x, "Return", 150ms);
  std::this_thread::sleep_for(500ms);
  Hold(x, "space", 150ms);  // "ok" skips the opening
  std::this_thread::sleep_for(500ms);
  const uint64_t standing = WindowHash(x.Display(), id);
  ASSERT_NE(standing, 0u) << "the window's picture cannot be read";
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(WindowHash(x.Display(), id), standing) << "the board changes with nobody playing";
  Hold(x, "Left", 400ms);
  EXPECT_NE(WindowHash(x.Display(), id), standing) << "the player did not move";

  Hold(x, "Escape", 150ms);
  const uint64_t paused = WindowHash(x.Display(), id);
  Click(x, id, 320, 195);  // Resume
  std::this_thread::sleep_for(300ms);
  EXPECT_NE(WindowHash(x.Display(), id), paused) << "the pause screen did not go";
  Hold(x, "Escape", 150ms);
  Click(x, id, 320, 245);  // Quit, to the title
  std::this_thread::sleep_for(300ms);

  x.Xdotool("key --window " + id + " alt+F4");  // openbox closes the window as its close box does
  EXPECT_EQ(game.Wait(20s), 0) << e2e::GameRun{0, dir, ""}.Read("output.txt");
  auto settings = e2e::ParseSettings(e2e::GameRun{0, dir, ""}.Read("data/config.dat"));
  EXPECT_EQ(settings["Level"], "1");
  EXPECT_EQ(settings["HighestReachedLevel"], "1");
  EXPECT_EQ(settings["ControlLeft"], "203");
}
