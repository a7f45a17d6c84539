// The options screen and the editor in a real X session (Xvfb with openbox, the SDL2 backend):
// a real key press from xdotool rebinds a control, and a real mouse drag draws a wall that F2
// saves. Skipped when Xvfb, xdotool or openbox cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/model/LevelData.h"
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
  testsupport::StartProgram(game, x.Display(), Path("Rivulon"), {"-scale=1"}, Path("output.txt"));
  const std::string window = x.WaitForWindow("Rivulon", std::chrono::seconds(20));
  ASSERT_FALSE(window.empty()) << Output();
  x.Xdotool("windowfocus --sync " + window);
  x.Xdotool("sleep 1");  // the title is up

  auto at = [&](int px, int py) {
    return "mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py) +
           " sleep 0.15 ";
  };
  // Presses are held long enough for a busy machine, where the game may see the buttons and keys
  // seldom; and every step but the drag is one that may be repeated without harm, so each is done
  // twice in case a busy moment swallowed the first.
  const std::string click = "mousedown 1 sleep 0.25 mouseup 1 sleep 0.4 ";
  auto twice = [&](const std::string& step) {
    for (int i = 0; i < 2; ++i) ASSERT_EQ(x.Xdotool(step), 0) << step;
  };

  // Options (the second click hits nothing there), a double click on the row "Left", the key A,
  // Escape back to the title (which ignores the second).
  twice(at(320, 445) + click);
  twice(at(200, 301) +
        "mousedown 1 sleep 0.12 mouseup 1 sleep 0.12 mousedown 1 sleep 0.12 mouseup 1 sleep 0.4 " +
        "keydown a sleep 0.25 keyup a sleep 0.4");
  twice("keydown Escape sleep 0.25 keyup Escape sleep 0.4");

  // The editor (the second click lands on the board and changes nothing), a drag from cell (2, 2)
  // to its right neighbour, F2 with the pointer on the board, then the window's close box.
  twice(at(200, 445) + click);
  ASSERT_EQ(x.Xdotool(at(80, 80) + "mousedown 1 sleep 0.25 " + at(100, 80) + at(112, 80) +
                      "mouseup 1 sleep 0.4"),
            0);
  twice(at(600, 400) + "keydown F2 sleep 0.25 keyup F2 sleep 0.4");
  x.Xdotool("key --window " + window + " alt+F4");
  ASSERT_EQ(game.Wait(std::chrono::seconds(20)), 0) << Output();

  EXPECT_EQ(Settings().GetValue("ControlLeft"), "30");
  LevelData level;
  // The player's own copy: the shipped level/ is only read.
  ASSERT_TRUE(level.Load(Path("data/level/level1.dat")));
  EXPECT_EQ(level.Get(2, 2) & WallRight, uint32_t{WallRight});
  EXPECT_EQ(level.Get(3, 2) & WallLeft, uint32_t{WallLeft});
}

}  // namespace
