// SIGTERM, SIGHUP and SIGINT end a program as the close box of its window does: the frame closes,
// runs its exit (the engine sample traces "exit") and the program ends with code 0, on the
// headless backend (in the middle of a long input script) and on SDL2 (dummy video driver). Two
// signals in a row (Ctrl+C twice, TERM then HUP) still close the frame with its exit; a third ends
// the program at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the engine sample with `args`, its output in `out`; the process id.
pid_t StartSample(const std::vector<std::string>& args, const std::string& out) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(file, 1);
  dup2(file, 2);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("RIVULON_BACKEND");
  unsetenv("RIVULON_SCRIPT");
  const std::string exe = std::string(RIVULON_BIN_DIR) + "/enginesample";
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(127);
}

// The exit status as a shell shows it (128 + signal when killed), -1 when still running.
int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(20ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

TEST(QuitSignalTest, EachTerminationSignalClosesTheWindowOnEveryBackend) {
  const std::string base = ::testing::TempDir() + std::to_string(getpid()) + "_quitsignal";
  const std::string script = base + "_script.txt";
  // Far longer than the test runs: only the signal can end the program in time.
  std::ofstream(script) << "wait 1000000000\n";
  for (const char* backend : {"headless", "sdl2"}) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
      SCOPED_TRACE(std::string(backend) + " signal " + std::to_string(sig));
      const std::string out = base + "_out.txt";
      const pid_t pid =
          StartSample({std::string("--backend=") + backend, "--script=" + script, "--trace"}, out);
      ASSERT_GT(pid, 0);
      std::this_thread::sleep_for(1500ms);
      ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "ended by itself:\n" << ReadFile(out);
      kill(pid, sig);
      EXPECT_EQ(WaitExit(pid, 10s), 0) << ReadFile(out);
      EXPECT_NE(ReadFile(out).find("exit\n"), std::string::npos) << ReadFile(out);
      std::remove(out.c_str());
    }
  }
  std::remove(script.c_str());
}

TEST(QuitSignalTest, TwoQuickSignalsStillCloseWithTheExitAndAThirdEndsAtOnce) {
  const std::string base = ::testing::TempDir() + std::to_string(getpid()) + "_twosignals";
  const std::string script = base + "_script.txt";
  std::ofstream(script) << "wait 1000000000\n";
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
    const std::string out = base + "_out.txt";
    const pid_t pid = StartSample({"--backend=headless", "--script=" + script, "--trace"}, out);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "ended by itself:\n" << ReadFile(out);
    // Back to back: the later ones come while the first is waiting or being handled.
    for (int sig : c.signals) kill(pid, sig);
    const int exit = WaitExit(pid, 10s);
    if (c.closes) EXPECT_EQ(exit, 0) << ReadFile(out);
    else EXPECT_GT(exit, 128) << "not ended by the third signal\n" << ReadFile(out);
    EXPECT_EQ(ReadFile(out).find("exit\n") != std::string::npos, c.closes) << ReadFile(out);
    std::remove(out.c_str());
  }
  std::remove(script.c_str());
}

}  // namespace
