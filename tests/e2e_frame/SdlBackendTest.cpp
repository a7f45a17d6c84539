// The engine sample on the SDL2 backend. With SDL's dummy video driver it must start and end
// cleanly when asked to terminate (SDL turns the signal into a close of the window).
// Real X input: the engine sample runs on SDL2 under Xvfb, and xdotool sends key presses, typed
// text and a mouse click through the X server. The frame must see them as the right virtual-key
// numbers, characters, input codes (F11 is 87, the left button 216) and mouse messages, and the
// console line typed must run. Skips when Xvfb or xdotool cannot be started here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/TempDir.h"
#include "tests/support/XvfbSession.h"

namespace {

using namespace std::chrono_literals;

using testsupport::Child;
using testsupport::XvfbSession;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the engine sample with `display` ("" for SDL's dummy driver), output to `out`.
void StartSample(Child& sample, const std::string& display, const std::string& out) {
  testsupport::StartProgram(sample, display, std::string(RIVULON_BIN_DIR) + "/enginesample",
                            {"--backend=sdl2", "--trace"}, out);
}

TEST(SdlDummyTest, EngineSampleRunsAndEndsOnTerminate) {
  const TempDir folder("rivulon-sdl-dummy");
  const std::string out = folder.Path("out.txt");
  Child sample;
  StartSample(sample, "", out);
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(sample.Running()) << "the sample ended by itself:\n" << ReadFile(out);
  kill(sample.Pid(), SIGTERM);
  EXPECT_EQ(sample.Wait(10s), 0) << ReadFile(out);
  const std::string text = ReadFile(out);
  EXPECT_NE(text.find("console: QELMasterFrame V0.99\n"), std::string::npos) << text;
  EXPECT_NE(text.find("exit\n"), std::string::npos) << text;
}

TEST(XvfbTest, RealKeyPressesAndClicksReachTheFrame) {
  XvfbSession x;
  std::string why;
  if (!x.Start(why)) GTEST_SKIP() << why;
  const std::string& display = x.Display();

  const TempDir folder("rivulon-sdl-xvfb");
  const std::string out = folder.Path("out.txt");
  Child sample;
  StartSample(sample, display, out);

  std::string window;
  ASSERT_EQ(x.Xdotool("search --sync --name \"Rivulon engine sample\"", &window), 0)
      << ReadFile(out);
  window = window.substr(0, window.find('\n'));
  ASSERT_EQ(x.Xdotool("windowfocus --sync " + window), 0);
  // Keys and buttons are held for a while: the frame samples device state once per update step,
  // as the engine always has, and a tap shorter than a step is not seen as held.
  x.Xdotool("keydown F11 sleep 0.3 keyup F11");
  x.Xdotool("type --delay 60 \"set x 5\"");
  x.Xdotool("key --delay 150 Return");
  x.Xdotool("mousemove --window " + window + " 100 80");
  x.Xdotool("mousedown 1 sleep 0.3 mouseup 1");
  x.Xdotool("type --delay 60 quit");
  x.Xdotool("key --delay 150 Return");
  const int code = sample.Wait(15s);
  const std::string text = ReadFile(out);
  EXPECT_EQ(code, 0) << text;
  for (const char* line : {"keydown vk=122\n",                                  // VK_F11
                           "input down 87\n",                                   // DIK_F11
                           "console shown\n", "keydown vk=83\n", "char 115\n",  // 's'
                           "char=115\n",                    // 's' through the input callback
                           "char 32\n", "char 53\n",        // blank, '5'
                           "keydown vk=13\n", "char 13\n",  // Return
                           "mousedown left 100 80\n",
                           "input down 216\n",  // left mouse button
                           "console: >set x 5\n", "console: >quit\n", "exit\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "in\n" << text;
  }
}

}  // namespace
