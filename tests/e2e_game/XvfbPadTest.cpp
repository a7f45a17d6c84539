// A gamepad through the real device path: the game on the SDL2 backend in an Xvfb session (with
// openbox, so that the window has the focus SDL wants before it passes pad events on), and one
// of SDL's virtual game controllers plugged in while it runs. SDL maps it, reports its buttons
// through the game-controller layer, and A on the title opens the level-code screen; the
// window's picture then matches the headless capture of that screen outside the code box (whose
// cursor blinks). Skips where Xvfb, xdotool or openbox cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gui/EditField.h"
#include "game/app/GameFrame.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::XvfbSession;

// The game with a script of its own in the update step: focus the window, plug the pad in, press
// and release A, wait for the code box, take the window's picture and quit.
class PadGame : public GameFrame {
 public:
  explicit PadGame(const XvfbSession& x) : x_(x) {}

  void Update() override {
    GameFrame::Update();
    const auto now = Clock::now();
    if (phase_ == 0) start_ = now;
    const auto since = now - start_;
    switch (phase_) {
      case 0:
        window_ = x_.WaitForWindow("^Rivulon$", 10s);
        if (!window_.empty()) x_.Xdotool("windowfocus --sync " + window_);
        phase_ = 1;
        break;
      case 1:
        if (since < 1s) break;
        pad_ = plat::AttachVirtualPad();
        phase_ = pad_ >= 0 ? 2 : 9;
        break;
      case 2:
        if (since < 2s) break;
        padsSeen_ = plat::JoystickCount();
        for (int slot = 0; slot < plat::kMaxJoysticks; ++slot) {
          plat::JoystickState state;
          if (plat::ReadJoystick(slot, state)) gamepad_ = state.gamepad;
        }
        codeBoxBefore_ = CodeBox();
        plat::SetVirtualPadButton(pad_, plat::kPadA, true);
        phase_ = 3;
        break;
      case 3:
        if (since < 2300ms) break;
        plat::SetVirtualPadButton(pad_, plat::kPadA, false);
        phase_ = 4;
        break;
      case 4:
        if (!CodeBox() && since < 8s) break;
        codeBoxAfter_ = CodeBox();
        shotAt_ = now + 700ms;
        phase_ = 5;
        break;
      case 5:
        if (now < shotAt_) break;
        if (!window_.empty()) picture_ = testsupport::WindowPixels(x_.Display(), window_);
        phase_ = 9;
        break;
      default: break;
    }
    if (phase_ == 9 || since > 20s) Quit();
  }

  bool CodeBox() { return dynamic_cast<EditField*>(Gui().FindById(1)) != nullptr; }

  const XvfbSession& x_;
  int phase_ = 0;
  Clock::time_point start_, shotAt_;
  std::string window_;
  int pad_ = -1;
  int padsSeen_ = 0;
  bool gamepad_ = false;  // opened through SDL's game-controller layer, not as a plain joystick
  bool codeBoxBefore_ = false, codeBoxAfter_ = false;
  std::vector<uint32_t> picture_;
};

TEST(XvfbPad, AOnAVirtualControllerOpensTheLevelCodeScreen) {
  XvfbSession x;
  std::string why;
  if (!x.Start(why, "1024x768x24")) GTEST_SKIP() << why;
  if (!x.StartWindowManager())
    GTEST_SKIP() << "no window manager (scripts/setup.sh installs openbox)";
  TempDir files;
  ASSERT_FALSE(files.Dir().empty());
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  PadGame game(x);
  testsupport::PrepareGame(game, files.Dir(), plat::Backend::Sdl2);
  game.Run();
  ASSERT_TRUE(game.StartedUp());
  ASSERT_GE(game.pad_, 0) << "SDL made no virtual joystick";
  EXPECT_EQ(game.padsSeen_, 1) << "the virtual controller did not arrive";
  EXPECT_TRUE(game.gamepad_) << "SDL did not map the virtual controller as a game controller";
  EXPECT_FALSE(game.codeBoxBefore_) << "not on the title before A";
  ASSERT_TRUE(game.codeBoxAfter_) << "A did not open the level-code screen";

  // The window at scale 1 shows the page; the reference is the headless capture of the screen.
  ASSERT_EQ(game.picture_.size(), 640u * 480u) << "the window's picture cannot be read";
  plat::RgbFrame shot{640, 480, game.picture_};
  ASSERT_TRUE(plat::WritePng(files.Path("levelcode.png"), shot));
  plat::RgbFrame reference;
  ASSERT_TRUE(plat::ReadPng(
      std::string(RIVULON_SOURCE_DIR) + "/tests/e2e_game/data/levelcode_pad.png", reference));
  // Outside the code box, where the edit field's cursor blinks on the real clock.
  const long differing = testsupport::DifferingPixels(
      shot, reference, [](int x, int y) { return !(x >= 286 && x < 394 && y >= 236 && y < 264); });
  EXPECT_EQ(differing, 0) << "the window (" << files.Path("levelcode.png")
                          << ") is not the level-code screen";
  if (differing) files.Keep();
}

}  // namespace
