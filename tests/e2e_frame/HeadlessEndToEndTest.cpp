// End to end on the headless backend: an input script opens the console with F11, types
// "set x 5" and "quit"; the frame must hold the variable, show the line in its history, release
// its devices before OnExit and end with code 0 because of the quit command (the script would
// only close the window seconds later). The engine sample runs the same script as a program.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/frame/QELMasterFrame.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/inputscript.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/window.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

const char kScript[] =
    "# open the console, set a variable, quit through the console\n"
    "wait 100\n"
    "key F11\n"
    "type set x 5\n"
    "key Return\n"
    "type quit\n"
    "key Return\n"
    "wait 5000\n";

class ScriptedFrame : public QELMasterFrame {
 public:
  std::vector<std::string> calls;

  int OnInit() override { return Create(640, 480, 16, FRAME_CAPTION); }
  void OnExit() override {
    calls.push_back(IsInputReady() || IsSoundReady() ? "OnExit (devices still ready)" : "OnExit");
    scriptDoneAtExit = plat::InputScriptFinished();
  }
  int ReleaseDevices() override {
    if (IsInputReady() || IsSoundReady()) calls.push_back("ReleaseDevices");
    return QELMasterFrame::ReleaseDevices();
  }
  void OnEvent(const FrameEvent&) override {}
  int Run() override { return RunMainLoop(); }

  bool scriptDoneAtExit = true;
};

bool HistoryHas(const QELMasterFrame& f, const std::string& line) {
  for (int i = 0; i < QELMasterFrame::kHistoryLines; ++i) {
    if (f.HistoryLine(i) == line) return true;
  }
  return false;
}

TEST(HeadlessEndToEndTest, ConsoleSetAndQuitThroughAnInputScript) {
  plat::SetBackend(plat::Backend::Headless);
  plat::SetVirtualClock(true, 500000);
  plat::UnregisterWindowClass(QELMasterFrame::kWindowClassName);
  plat::ResetInputState();
  std::string error;
  ASSERT_TRUE(plat::LoadInputScript(kScript, &error)) << error;

  ScriptedFrame frame;
  const int code = frame.Run();

  EXPECT_EQ(code, 0);
  EXPECT_EQ(frame.Variables().GetValue("x"), "5");
  EXPECT_TRUE(HistoryHas(frame, ">set x 5"));
  EXPECT_TRUE(HistoryHas(frame, ">quit"));
  EXPECT_TRUE(frame.Flags() & FRAME_CONSOLE);
  ASSERT_FALSE(frame.calls.empty());
  EXPECT_EQ(frame.calls.back(), "OnExit");
  EXPECT_EQ(std::count(frame.calls.begin(), frame.calls.end(), "ReleaseDevices"), 1);
  EXPECT_FALSE(frame.scriptDoneAtExit) << "the loop ended only because the script ran out";
  EXPECT_EQ(plat::WindowCount(), 0);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HeadlessEndToEndTest, EngineSampleRunsTheScript) {
  const TempDir folder("rivulon-frame-e2e");
  const std::string script = folder.Path("script.txt");
  const std::string out = folder.Path("out.txt");
  std::ofstream(script) << kScript;
  const std::vector<std::string> command = {RIVULON_BIN_DIR "/enginesample", "--backend=headless",
                                            "--trace", "--script=" + script};
  testsupport::ProcessSetup setup;
  setup.output = out;
  const int status = testsupport::RunProgram(command, setup, 60);
  ASSERT_TRUE(status >= 0 && status < 128) << status;
  const std::string text = ReadFile(out);
  EXPECT_EQ(status, 0) << text;
  for (const char* line : {"keydown vk=122\n", "input down 87\n", "console shown\n", "char 115\n",
                           "char=115\n", "console: >set x 5\n", "console: >quit\n", "exit\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "in\n" << text;
  }
  // A broken script is refused before the program starts.
  std::ofstream(script) << "press F11\n";
  EXPECT_EQ(testsupport::RunProgram(command, setup, 60), 2);
  EXPECT_NE(ReadFile(out).find("line 1: unknown command \"press\""), std::string::npos);
}

// The debug viewer prints the report the engine sample sends at start-up, on a channel of this
// test's own (RIVULON_DEBUG_SOCKET), so parallel runs do not meet.
TEST(HeadlessEndToEndTest, DebugHostPrintsTheSamplesReport) {
  const TempDir folder("rivulon-debug-e2e");
  const std::string socket = folder.Path("debug.sock");
  const std::string script = folder.Path("script.txt");
  const std::string out = folder.Path("out.txt");
  std::ofstream(script) << "wait 100\n";
  testsupport::ProcessSetup hostSetup;
  hostSetup.env = {"RIVULON_DEBUG_SOCKET=" + socket};
  hostSetup.output = out;
  testsupport::Child host;
  ASSERT_TRUE(host.Start({RIVULON_BIN_DIR "/debughost", "--count", "1"}, hostSetup));
  for (int i = 0; i < 100 && ReadFile(out).find("listening") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  testsupport::ProcessSetup sampleSetup;
  sampleSetup.env = hostSetup.env;
  EXPECT_EQ(testsupport::RunProgram(
                {RIVULON_BIN_DIR "/enginesample", "--backend=headless", "--script=" + script},
                sampleSetup, 60),
            0);
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text = ReadFile(out);
    if (text.find("main loop starting") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(text.find("--luadh:log_style(1,[[enginesample: window open, main loop starting]])"),
            std::string::npos)
      << text;
  host.Wait(5);  // the host ends after its one report; the Child stops it otherwise
}

}  // namespace
