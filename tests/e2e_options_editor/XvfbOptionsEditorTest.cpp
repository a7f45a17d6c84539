// The options screen and the editor in a real X session (Xvfb with openbox, the SDL2 backend):
// a real key press from xdotool rebinds a control, and a real mouse drag draws a wall that F2
// saves. Skipped when Xvfb, xdotool or openbox cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/LevelData.h"
#include "tests/e2e_options_editor/GameCopy.h"
#include "tests/support/XvfbSession.h"

namespace {

using XvfbOptionsEditorTest = GameCopyTest;

TEST_F(XvfbOptionsEditorTest, RealKeyRebindsAndRealDragDrawsAWall) {
  testsupport::XvfbSession x;
  std::string why;
  if (!x.Start(why)) GTEST_SKIP() << why;
  if (!x.StartWindowManager()) GTEST_SKIP() << "openbox cannot start";
  testsupport::Child game;
  testsupport::StartProgram(game, x.Display(), Path("Rivulon"), {"-scale=1"}, Path("out.txt"));
  const std::string window = x.WaitForWindow("Rivulon", std::chrono::seconds(20));
  ASSERT_FALSE(window.empty()) << Output();
  x.Xdotool("windowfocus --sync " + window);
  x.Xdotool("sleep 0.5");

  auto at = [&](int px, int py) {
    return "mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py) + " sleep 0.15 ";
  };
  const std::string click = "mousedown 1 sleep 0.15 mouseup 1 sleep 0.3 ";

  // Options, a double click on the row "Left", the key A, back to the title.
  ASSERT_EQ(x.Xdotool(at(320, 445) + click), 0);
  ASSERT_EQ(x.Xdotool(at(200, 301) + "mousedown 1 sleep 0.1 mouseup 1 sleep 0.1 mousedown 1 sleep 0.1 mouseup 1 sleep 0.3"), 0);
  ASSERT_EQ(x.Xdotool("key --delay 150 a sleep 0.3"), 0);
  ASSERT_EQ(x.Xdotool(at(560, 445) + click), 0);

  // The editor (level 1): a drag from cell (2, 2) to its right neighbour, F2, back, quit.
  ASSERT_EQ(x.Xdotool(at(200, 445) + click), 0);
  ASSERT_EQ(x.Xdotool(at(80, 80) + "mousedown 1 sleep 0.15 " + at(100, 80) + at(112, 80) + "mouseup 1 sleep 0.3"), 0);
  ASSERT_EQ(x.Xdotool(at(600, 400) + "key --delay 150 F2 sleep 0.3"), 0);
  ASSERT_EQ(x.Xdotool(at(320, 339) + click), 0);
  ASSERT_EQ(x.Xdotool(at(560, 445) + click), 0);
  ASSERT_EQ(game.Wait(std::chrono::seconds(20)), 0) << Output();

  EXPECT_EQ(Settings().GetValue("ControlLeft"), "30");
  LevelData level;
  ASSERT_TRUE(level.Load(Path("level/level1.dat")));
  EXPECT_EQ(level.Get(2, 2) & WallRight, uint32_t{WallRight});
  EXPECT_EQ(level.Get(3, 2) & WallLeft, uint32_t{WallLeft});
}

}  // namespace
