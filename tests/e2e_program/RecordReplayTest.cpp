// A bug report is a file: a session of the real game on SDL2 under Xvfb, played with real key
// presses and clicks from xdotool and recorded with --record, replays on the headless backend to
// the same settings file and the same final picture. Skips where Xvfb, xdotool or openbox cannot
// start.

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/presenter.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbSession.h"

namespace {

using namespace std::chrono_literals;

}  // namespace

class RecordReplayTest : public TempDirTest {};

TEST_F(RecordReplayTest, RecordedGameReplaysHeadlessToTheSameSettingsAndPicture) {
  testsupport::XvfbSession x;
  std::string why;
  if (!x.Start(why, "1024x768x24")) GTEST_SKIP() << why;
  if (!x.StartWindowManager())
    GTEST_SKIP() << "no window manager (scripts/setup.sh installs openbox)";
  testsupport::GameSandbox liveGame(testsupport::GameFiles::kCopied),
      replayGame(testsupport::GameFiles::kCopied);
  std::string error;
  ASSERT_TRUE(liveGame.Create(&error)) << error;
  ASSERT_TRUE(replayGame.Create(&error)) << error;
  const std::string live = liveGame.Dir(), replay = replayGame.Dir(),
                    recording = Path("session.txt");

  testsupport::Child game;
  testsupport::StartProgram(game, x.Display(), live + "/Rivulon",
                            {"--backend=sdl2", "-scale=1", "--record=" + recording},
                            Path("live.txt"));
  const std::string id = x.WaitForWindow("^Rivulon$", 20s);
  ASSERT_FALSE(id.empty()) << "no window appeared";
  x.Xdotool("windowfocus --sync " + id);
  std::this_thread::sleep_for(1500ms);
  auto click = [&](int px, int py) {
    x.Xdotool("mousemove --window " + id + " " + std::to_string(px) + " " + std::to_string(py));
    std::this_thread::sleep_for(200ms);
    x.Xdotool("click 1");
    std::this_thread::sleep_for(500ms);
  };
  // A setting changed through the console, then the second info page, the mouse on no control.
  x.Xdotool("key F11");
  std::this_thread::sleep_for(300ms);
  x.Xdotool("type --delay 80 'set Player recorded'");
  x.Xdotool("key Return");
  x.Xdotool("key F11");
  std::this_thread::sleep_for(300ms);
  click(440, 445);  // Info
  click(440, 445);  // >>
  x.Xdotool("mousemove --window " + id + " 300 300");
  // The picture once it has settled (a loaded machine may draw the last change late).
  std::vector<uint32_t> livePicture, previous;
  for (int i = 0; i < 20 && (livePicture.empty() || livePicture != previous); ++i) {
    std::this_thread::sleep_for(500ms);
    previous = livePicture;
    livePicture = testsupport::WindowPixels(x.Display(), id);
  }
  ASSERT_EQ(livePicture.size(), 640u * 480u) << "the window's picture cannot be read";
  x.Xdotool("key --window " + id + " alt+F4");  // the close box, through openbox
  ASSERT_EQ(game.Wait(20s), 0) << ReadBytes(Path("live.txt"));

  // The recording ends with the close; the replay takes its picture just before it.
  std::string script = ReadBytes(recording);
  const size_t close = script.find("\nclose\n");
  ASSERT_NE(close, std::string::npos) << script;
  script.insert(close + 1, "capture " + Path("replay.png") + "\n");
  WriteBytes(Path("replay-session.txt"), script);
  ASSERT_EQ(replayGame.RunScript(Path("replay-session.txt")), 0) << replayGame.Output();

  EXPECT_NE(ReadBytes(live + "/data/config.dat").find("recorded"), std::string::npos)
      << "the setting was not made";
  EXPECT_EQ(ReadBytes(replay + "/data/config.dat"), ReadBytes(live + "/data/config.dat"));
  EXPECT_EQ(ReadBytes(replay + "/data/high.hsc"), ReadBytes(live + "/data/high.hsc"));
  plat::RgbFrame replayPicture;
  ASSERT_TRUE(plat::ReadPng(Path("replay.png"), replayPicture)) << "no capture from the replay of\n"
                                                                << script << replayGame.Output();
  plat::RgbFrame liveFrame{640, 480, livePicture};
  const long differing = testsupport::DifferingPixels(replayPicture, liveFrame);
  EXPECT_EQ(differing, 0) << "pixels differ between the live window and the replay";
  if (differing) {  // both pictures beside the build's programs, to look at
    plat::WritePng(RIVULON_BIN_DIR "/record-replay.live.png", liveFrame);
    plat::WritePng(RIVULON_BIN_DIR "/record-replay.replay.png", replayPicture);
  }
}
