// SIGTERM, SIGHUP and SIGINT end a program as the close box of its window does: the frame closes,
// runs its exit (the engine sample traces "exit") and the program ends with code 0, on the
// headless backend (in the middle of a long input script) and on SDL2 (dummy video driver). Two
// signals in a row (Ctrl+C twice, TERM then HUP) still close the frame with its exit; a third ends
// the program at once.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

TEST(QuitSignalTest, EachTerminationSignalClosesTheWindowOnEveryBackend) {
  TempDir dir;
  const std::string script = dir.Path("script.txt");
  // Far longer than the test runs: only the signal can end the program in time.
  std::ofstream(script) << "wait 1000000000\n";
  testsupport::ProcessSetup setup;
  setup.env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
               "RIVULON_BACKEND=", "RIVULON_SCRIPT="};
  setup.output = dir.Path("out.txt");
  for (const char* backend : {"headless", "sdl2"}) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
      SCOPED_TRACE(std::string(backend) + " signal " + std::to_string(sig));
      testsupport::Child sample;
      ASSERT_TRUE(
          sample.Start({std::string(RIVULON_BIN_DIR) + "/enginesample",
                        std::string("--backend=") + backend, "--script=" + script, "--trace"},
                       setup));
      std::this_thread::sleep_for(1500ms);
      ASSERT_TRUE(sample.Running()) << "ended by itself:\n" << testsupport::ReadText(setup.output);
      kill(sample.Pid(), sig);  // the program this test started, by its id
      EXPECT_EQ(sample.Wait(10s), 0) << testsupport::ReadText(setup.output);
      EXPECT_NE(testsupport::ReadText(setup.output).find("exit\n"), std::string::npos)
          << testsupport::ReadText(setup.output);
    }
  }
}

TEST(QuitSignalTest, TwoQuickSignalsStillCloseWithTheExitAndAThirdEndsAtOnce) {
  TempDir dir;
  const std::string script = dir.Path("script.txt");
  std::ofstream(script) << "wait 1000000000\n";
  testsupport::ProcessSetup setup;
  setup.env = {"RIVULON_BACKEND=", "RIVULON_SCRIPT="};
  setup.output = dir.Path("out.txt");
  // Three of one kind could merge into fewer while the handler runs: the third is another kind.
  const struct {
    std::vector<int> signals;
    bool closes;
  } cases[] = {
      {{SIGTERM, SIGHUP}, true},
      {{SIGINT, SIGINT}, true},
      {{SIGTERM, SIGHUP, SIGINT}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signals.size());
    testsupport::Child sample;
    ASSERT_TRUE(sample.Start({std::string(RIVULON_BIN_DIR) + "/enginesample", "--backend=headless",
                              "--script=" + script, "--trace"},
                             setup));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(sample.Running()) << "ended by itself:\n" << testsupport::ReadText(setup.output);
    // Back to back: the later ones come while the first is waiting or being handled.
    for (int sig : c.signals) kill(sample.Pid(), sig);  // the program this test started
    const int exit = sample.Wait(10s);
    const std::string out = testsupport::ReadText(setup.output);
    if (c.closes) EXPECT_EQ(exit, 0) << out;
    else EXPECT_GT(exit, 128) << "not ended by the third signal\n" << out;
    EXPECT_EQ(out.find("exit\n") != std::string::npos, c.closes) << out;
  }
}

}  // namespace
