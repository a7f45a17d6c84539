// End to end: the display sample on the headless backend, driven by an input script, captures its
// page as PNG; the captures must show the picture, the transparent sprite, the text and the
// console, identically on every run, and survive a round trip to full screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/presenter.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct SampleRun {
  int exitCode = -1;
  std::shared_ptr<TempDir> folder;  // removed with the last copy (kept when the test failed)
  fs::path dir;
};

// Runs the sample with `script` in a fresh folder; captures land in that folder.
SampleRun RunSample(const std::string& name, const std::string& script) {
  SampleRun run;
  run.folder = std::make_shared<TempDir>("rivulon-display-" + name);
  run.dir = run.folder->Dir();
  std::ofstream(run.dir / "script.txt") << script;
  testsupport::ProcessSetup setup;
  setup.cwd = run.dir.string();
  setup.output = (run.dir / "out.txt").string();
  run.exitCode = testsupport::RunProgram(
      {RIVULON_BIN_DIR "/displaysample", "--backend=headless", "--script=script.txt"}, setup, 120);
  return run;
}

plat::RgbFrame Load(const fs::path& file) {
  plat::RgbFrame frame;
  EXPECT_TRUE(plat::ReadPng(file.string(), frame)) << file;
  return frame;
}

uint32_t At(const plat::RgbFrame& f, int x, int y) {
  return f.pixels[static_cast<size_t>(y) * f.width + x] & 0xFFFFFF;
}

int CountInRect(const plat::RgbFrame& f, int x0, int y0, int x1, int y1, bool (*pred)(uint32_t)) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pred(At(f, x, y)) ? 1 : 0;
  return n;
}

// (28, 85, 136) through 5-5-5 and 5-6-5 pixels, expanded back to 8 bits a channel.
constexpr uint32_t kGradient555 = 0x18528C;
constexpr uint32_t kGradient565 = 0x18558C;

bool IsWhite(uint32_t c) { return c == 0xFFFFFF; }
bool IsOrange(uint32_t c) {
  return c == 0xF78421 || ((c >> 16) > 0xE0 && ((c >> 8) & 0xFF) > 0x70 &&
                           ((c >> 8) & 0xFF) < 0x90 && (c & 0xFF) < 0x30);
}
bool IsBlack(uint32_t c) { return c == 0; }

const char* kScript =
    "wait 400\n"
    "capture plain.png\n"
    "key F11\n"
    "type help\n"
    "key Return\n"
    "wait 200\n"
    "capture console.png\n";

TEST(DisplaySample, CaptureShowsPictureSpriteTextAndConsole) {
  SampleRun run = RunSample("main", kScript);
  ASSERT_EQ(run.exitCode, 0);
  const plat::RgbFrame plain = Load(run.dir / "plain.png");
  const plat::RgbFrame console = Load(run.dir / "console.png");
  ASSERT_EQ(plain.width, 640);
  ASSERT_EQ(plain.height, 480);

  // The background gradient at y = 100 is (28, 85, 136); a 5-5-5 page keeps 5 bits a channel.
  EXPECT_EQ(At(plain, 100, 100), kGradient555);
  // The ball is drawn (orange), and its transparent corners let no key colour (black) through.
  EXPECT_GT(CountInRect(plain, 0, 300, 640, 364, IsOrange), 1500);
  EXPECT_EQ(CountInRect(plain, 0, 300, 640, 364, IsBlack), 0);
  // The caption: white text near the top left.
  EXPECT_GT(CountInRect(plain, 20, 20, 400, 34, IsWhite), 100);
  // The console: hidden in the first capture, shown with the input line at the bottom later.
  EXPECT_EQ(CountInRect(plain, 0, 440, 640, 480, IsWhite), 0);
  EXPECT_GT(CountInRect(console, 0, 440, 640, 480, IsWhite), 50);
}

TEST(DisplaySample, CapturesAreTheSameOnEveryRun) {
  SampleRun a = RunSample("a", kScript);
  SampleRun b = RunSample("b", kScript);
  ASSERT_EQ(a.exitCode, 0);
  ASSERT_EQ(b.exitCode, 0);
  EXPECT_EQ(Load(a.dir / "console.png").pixels, Load(b.dir / "console.png").pixels);
}

TEST(DisplaySample, FullScreenAndBackKeepsThePage) {
  SampleRun run = RunSample("toggle",
                            "wait 200\n"
                            "down LeftAlt\nkey Return\nup LeftAlt\n"
                            "wait 200\ncapture full.png\n"
                            "down LeftAlt\nkey Return\nup LeftAlt\n"
                            "wait 200\ncapture back.png\n");
  ASSERT_EQ(run.exitCode, 0);
  const plat::RgbFrame full = Load(run.dir / "full.png");
  const plat::RgbFrame back = Load(run.dir / "back.png");
  ASSERT_EQ(full.width, 640);
  ASSERT_EQ(full.height, 480);
  ASSERT_EQ(back.width, 640);
  // The full-screen page is 5-6-5 (the sixth green bit shows); back in the window it is 5-5-5.
  EXPECT_EQ(At(full, 100, 100), kGradient565);
  EXPECT_GT(CountInRect(full, 20, 20, 400, 34, IsWhite), 100);
  EXPECT_EQ(At(back, 100, 100), kGradient555);
}

}  // namespace
