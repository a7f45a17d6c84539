// Rivulon in a real X session (Xvfb with openbox), played with real key presses and clicks from
// xdotool: title -> Play -> a level code -> play (the arrow keys move the player: the window's
// picture changes) -> Escape -> pause -> Resume -> Escape -> Quit to the title -> the close box.
// The program must exit with 0 and leave its settings. Skips where Xvfb, xdotool or openbox
// cannot start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/frame/VariableStore.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/XvfbSession.h"
#include "game/app/GameSettings.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Child;
using testsupport::XvfbSession;

// A hash of the window's pixels; 0 when the picture cannot be read.
uint64_t WindowHash(const std::string& display, const std::string& id) {
  const std::vector<uint32_t> pixels = testsupport::WindowPixels(display, id);
  if (pixels.empty()) return 0;
  uint64_t hash = 1469598103934665603ull;
  for (uint32_t p : pixels) hash = (hash ^ p) * 1099511628211ull;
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
  if (!x.StartWindowManager())
    GTEST_SKIP() << "no window manager (scripts/setup.sh installs openbox)";
  testsupport::GameSandbox box;
  std::string error;
  ASSERT_TRUE(box.Create(&error)) << error;
  Child game;
  testsupport::StartProgram(game, x.Display(), box.Path("Rivulon"), {"--backend=sdl2"},
                            box.Path("output.txt"));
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
  EXPECT_EQ(game.Wait(20s), 0) << box.Output();
  VariableStore settings;
  EXPECT_TRUE(box.LoadSettings(settings)) << "no readable data/config.dat";
  EXPECT_EQ(settings.GetValue(GameSettings::kLevel), "1");
  EXPECT_EQ(settings.GetValue(GameSettings::kHighestReachedLevel), "1");
  EXPECT_EQ(settings.GetValue("ControlLeft"), "203");
}
