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
  const std::string dir = ::testing::TempDir() + std::to_string(getpid()) + "_";
  const std::string script = dir + "frame_e2e_script.txt";
  const std::string out = dir + "frame_e2e_out.txt";
  std::ofstream(script) << kScript;
  const std::string command = std::string(RIVULON_BIN_DIR) +
                              "/enginesample --backend=headless --trace --script=" + script +
                              " > " + out + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::string text = ReadFile(out);
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  for (const char* line : {"keydown vk=122\n", "input down 87\n", "console shown\n", "char 115\n",
                           "char=115\n", "console: >set x 5\n", "console: >quit\n", "exit\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "in\n" << text;
  }
  // A broken script is refused before the program starts.
  std::ofstream(script) << "press F11\n";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  EXPECT_NE(ReadFile(out).find("line 1: unknown command \"press\""), std::string::npos);
  std::remove(script.c_str());
  std::remove(out.c_str());
}

// The debug viewer prints the report the engine sample sends at start-up, on a channel of this
// test's own (RIVULON_DEBUG_SOCKET), so parallel runs do not meet.
TEST(HeadlessEndToEndTest, DebugHostPrintsTheSamplesReport) {
  const std::string dir = ::testing::TempDir() + std::to_string(getpid()) + "_";
  const std::string socket = dir + "debug.sock";
  const std::string script = dir + "debug_script.txt";
  const std::string out = dir + "debug_out.txt";
  std::ofstream(script) << "wait 100\n";
  const std::string env = "RIVULON_DEBUG_SOCKET='" + socket + "' ";
  const std::string host =
      env + "timeout 20 '" RIVULON_BIN_DIR "/debughost' --count 1 > '" + out + "' 2>&1 &";
  ASSERT_EQ(std::system(host.c_str()), 0);
  for (int i = 0; i < 100 && ReadFile(out).find("listening") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string sample = env +
                             "'" RIVULON_BIN_DIR "/enginesample' --backend=headless --script='" +
                             script + "' > /dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(sample.c_str())), 0);
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text = ReadFile(out);
    if (text.find("main loop starting") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(text.find("--luadh:log_style(1,[[enginesample: window open, main loop starting]])"),
            std::string::npos)
      << text;
  std::remove(script.c_str());
  std::remove(out.c_str());
  std::remove(socket.c_str());
}

}  // namespace
