// The engine sample on the SDL2 backend. With SDL's dummy video driver it must start and end
// cleanly when asked to terminate (SDL turns the signal into a close of the window).
// Real X input: the engine sample runs on SDL2 under Xvfb, and xdotool sends key presses, typed
// text and a mouse click through the X server. The frame must see them as the right virtual-key
// numbers, characters, input codes (F11 is 87, the left button 216) and mouse messages, and the
// console line typed must run. Skips when Xvfb or xdotool cannot be started here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A child process started by this test; killed (by its own pid) if still running at the end.
struct Child {
  pid_t pid = -1;
  ~Child() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  // Waits up to `limit` for the exit; the exit code, or -1 on timeout or signal.
  int Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }
};

// Starts Xvfb on a free display it picks itself; the display name, or "" when it cannot start.
std::string StartXvfb(Child& xvfb) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  xvfb.pid = fork();
  if (xvfb.pid == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  return number.empty() ? "" : ":" + number;
}

int Xdotool(const std::string& display, const std::string& args, std::string* out = nullptr) {
  const std::string command = "DISPLAY=" + display + " timeout 10 xdotool " + args;
  if (!out) return std::system((command + " >/dev/null 2>&1").c_str());
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) *out += buffer;
  return pclose(pipe);
}

// A file name in the temporary folder that no other test process uses (tests of several build
// trees may run at the same time on one machine).
std::string UniqueTempPath(const std::string& name) {
  return ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the engine sample with `display` ("" for SDL's dummy driver), output to `out`.
void StartSample(Child& sample, const std::string& display, const std::string& out) {
  sample.pid = fork();
  if (sample.pid != 0) return;
  const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(file, 1);
  dup2(file, 2);
  if (display.empty()) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  } else {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the X and SDL libraries keep memory until exit
  unsetenv("RIVULON_BACKEND");
  unsetenv("RIVULON_SCRIPT");
  const std::string exe = std::string(RIVULON_BIN_DIR) + "/enginesample";
  execl(exe.c_str(), exe.c_str(), "--backend=sdl2", "--trace", static_cast<char*>(nullptr));
  _exit(127);
}

TEST(SdlDummyTest, EngineSampleRunsAndEndsOnTerminate) {
  const std::string out = UniqueTempPath("frame_sdl_dummy_out.txt");
  Child sample;
  StartSample(sample, "", out);
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(waitpid(sample.pid, nullptr, WNOHANG), 0) << "the sample ended by itself:\n" << ReadFile(out);
  kill(sample.pid, SIGTERM);
  EXPECT_EQ(sample.Wait(10s), 0) << ReadFile(out);
  const std::string text = ReadFile(out);
  EXPECT_NE(text.find("console: QELMasterFrame V0.99\n"), std::string::npos) << text;
  EXPECT_NE(text.find("exit\n"), std::string::npos) << text;
  std::remove(out.c_str());
}

TEST(XvfbTest, RealKeyPressesAndClicksReachTheFrame) {
  if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup.sh installs both)";
  }
  Child xvfb;
  const std::string display = StartXvfb(xvfb);
  if (display.empty()) GTEST_SKIP() << "Xvfb cannot start on this machine";

  const std::string out = UniqueTempPath("frame_xvfb_out.txt");
  Child sample;
  StartSample(sample, display, out);

  std::string window;
  ASSERT_EQ(Xdotool(display, "search --sync --name \"Rivulon engine sample\"", &window), 0) << ReadFile(out);
  window = window.substr(0, window.find('\n'));
  ASSERT_EQ(Xdotool(display, "windowfocus --sync " + window), 0);
  // Keys and buttons are held for a while: the frame samples device state once per update step,
  // as the engine always has, and a tap shorter than a step is not seen as held.
  Xdotool(display, "keydown F11 sleep 0.3 keyup F11");
  Xdotool(display, "type --delay 60 \"set x 5\"");
  Xdotool(display, "key --delay 150 Return");
  Xdotool(display, "mousemove --window " + window + " 100 80");
  Xdotool(display, "mousedown 1 sleep 0.3 mouseup 1");
  Xdotool(display, "type --delay 60 quit");
  Xdotool(display, "key --delay 150 Return");
  const int code = sample.Wait(15s);
  const std::string text = ReadFile(out);
  EXPECT_EQ(code, 0) << text;
  for (const char* line : {"keydown vk=122\n",           // VK_F11
                           "input down 87\n",            // DIK_F11
                           "console shown\n",
                           "keydown vk=83\n", "char 115\n",  // 's'
                           "char=115\n",                // 's' through the input callback
                           "char 32\n", "char 53\n",     // blank, '5'
                           "keydown vk=13\n", "char 13\n",   // Return
                           "mousedown left 100 80\n",
                           "input down 216\n",           // left mouse button
                           "console: >set x 5\n", "console: >quit\n", "exit\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "in\n" << text;
  }
  std::remove(out.c_str());
}

}  // namespace
