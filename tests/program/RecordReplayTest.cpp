// A bug report is a file: a session of the real game on SDL2 under Xvfb, played with real key
// presses and clicks from xdotool and recorded with --record, replays on the headless backend to
// the same settings file and the same final picture. Skips where Xvfb, xdotool or openbox cannot
// start.
#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/presenter.h"
#include "tests/program/GameRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbSession.h"

namespace {

using namespace std::chrono_literals;

// The window's 640 x 480 pixels as 0xRRGGBB, read with XGetImage from libX11 (loaded at run time,
// so the test needs no X headers); empty when they cannot be read.
std::vector<uint32_t> WindowPixels(const std::string& display, const std::string& id) {
  std::vector<uint32_t> pixels;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11) return pixels;
  using OpenDisplay = void* (*)(const char*);
  using GetImage = void* (*)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int);
  using DestroyImage = int (*)(void*);
  using CloseDisplay = int (*)(void*);
  auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  auto get = reinterpret_cast<GetImage>(dlsym(x11, "XGetImage"));
  auto destroy = reinterpret_cast<DestroyImage>(dlsym(x11, "XDestroyImage"));
  auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  if (void* dpy = (open && get && destroy && close) ? open(display.c_str()) : nullptr) {
    if (void* image = get(dpy, std::stoul(id), 0, 0, 640, 480, ~0ul, 2)) {  // ZPixmap
      // XImage: data at 16, bytes_per_line at 44, bits_per_pixel at 48 (LP64).
      const auto* fields = static_cast<const uint8_t*>(image);
      const auto* data = *reinterpret_cast<const uint8_t* const*>(fields + 16);
      const int perLine = *reinterpret_cast<const int*>(fields + 44);
      const int bits = *reinterpret_cast<const int*>(fields + 48);
      if (data && bits == 32) {
        for (int y = 0; y < 480; ++y) {
          const auto* row = reinterpret_cast<const uint32_t*>(data + y * perLine);
          for (int x = 0; x < 640; ++x) pixels.push_back(row[x] & 0xFFFFFF);
        }
      }
      destroy(image);
    }
    close(dpy);
  }
  dlclose(x11);
  return pixels;
}

}  // namespace

class RecordReplayTest : public TempDirTest {};

TEST_F(RecordReplayTest, RecordedGameReplaysHeadlessToTheSameSettingsAndPicture) {
  testsupport::XvfbSession x;
  std::string why;
  if (!x.Start(why, "1024x768x24")) GTEST_SKIP() << why;
  if (!x.StartWindowManager()) GTEST_SKIP() << "no window manager (scripts/setup.sh installs openbox)";
  const std::string live = Path("live"), replay = Path("replay"), recording = Path("session.txt");
  gamerun::CopyGame(live);
  gamerun::CopyGame(replay);

  testsupport::Child game;
  testsupport::StartProgram(game, x.Display(), live + "/Rivulon",
                            {"--backend=sdl2", "-scale=1", "--record=" + recording}, Path("live.txt"));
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
    livePicture = WindowPixels(x.Display(), id);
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
  gamerun::Run run = gamerun::RunProgram({replay + "/Rivulon", "--backend=headless", "--script=" + Path("replay-session.txt")},
                                         replay, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, 120);
  ASSERT_EQ(run.code, 0) << run.output;

  EXPECT_NE(ReadBytes(live + "/data/config.dat").find("recorded"), std::string::npos) << "the setting was not made";
  EXPECT_EQ(ReadBytes(replay + "/data/config.dat"), ReadBytes(live + "/data/config.dat"));
  EXPECT_EQ(ReadBytes(replay + "/data/high.hsc"), ReadBytes(live + "/data/high.hsc"));
  plat::RgbFrame replayPicture;
  ASSERT_TRUE(plat::ReadPng(Path("replay.png"), replayPicture)) << "no capture from the replay of\n" << script << run.output;
  ASSERT_EQ(replayPicture.pixels.size(), livePicture.size());
  size_t differing = 0;
  for (size_t i = 0; i < livePicture.size(); ++i) differing += (replayPicture.pixels[i] & 0xFFFFFF) != livePicture[i];
  EXPECT_EQ(differing, 0u) << "pixels differ between the live window and the replay";
  if (differing) {  // both pictures beside the build's programs, to look at
    plat::RgbFrame liveFrame{640, 480, livePicture};
    plat::WritePng(RIVULON_BIN_DIR "/record-replay.live.png", liveFrame);
    plat::WritePng(RIVULON_BIN_DIR "/record-replay.replay.png", replayPicture);
  }
}
