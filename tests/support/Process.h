// Running programs from the tests, the one way every test starts a process: spawn a program, or a
// function in a child process, with a working folder, extra environment, stdout and stderr to a
// file and a file size limit; wait with a time limit; stop what was started (by its process id
// only). Header only.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace testsupport {

// How a program (or a function in a child process) is started.
struct ProcessSetup {
  // Extra environment: "NAME=value" sets NAME, "NAME=" with nothing after the sign removes it.
  std::vector<std::string> env;
  // The file that gets stdout and stderr ("" for /dev/null).
  std::string output;
  // The working folder ("" for the test's own).
  std::string cwd;
  // Above 0: every file the program writes ends there, as on a full disk (writes past it fail,
  // SIGXFSZ is ignored).
  uint64_t fileSizeLimit = 0;
  // With a file size limit: SIGXFSZ ends the process at the limit instead (without a core file).
  bool killedAtFileSizeLimit = false;
};

// Sets up a started child as `setup` says, before it runs anything; false when the folder cannot
// be entered or the limit not set.
inline bool ApplySetup(const ProcessSetup& setup) {
  if (!setup.cwd.empty() && chdir(setup.cwd.c_str()) != 0) return false;
  for (const std::string& e : setup.env) {
    const size_t eq = e.find('=');
    if (eq == std::string::npos) continue;
    if (eq + 1 == e.size()) {
      unsetenv(e.substr(0, eq).c_str());
    } else {
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
  }
  const std::string& out = setup.output.empty() ? std::string("/dev/null") : setup.output;
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);
  }
  if (setup.fileSizeLimit > 0) {
    if (setup.killedAtFileSizeLimit) {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
    }
    signal(SIGXFSZ, setup.killedAtFileSizeLimit ? SIG_DFL : SIG_IGN);
    const rlimit limit{rlim_t(setup.fileSizeLimit), rlim_t(setup.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  }
  return true;
}

// Starts `argv` (argv[0] a path, or a name looked up in PATH). The process id, or -1.
inline pid_t Spawn(const std::vector<std::string>& argv, const ProcessSetup& setup = {}) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!ApplySetup(setup)) _exit(126);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Runs `body` (returning an int) in a child process, a copy of this one set up as Spawn sets up a
// program; the child ends with what `body` returns as its exit code. The process id, or -1.
template <class Body>
pid_t SpawnFunction(const Body& body, const ProcessSetup& setup = {}) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!ApplySetup(setup)) _exit(126);
  _exit(body());
}

// Waits up to `seconds` for the process: its exit code, 128 + the signal when a signal ended it,
// or -1 while it is still running.
inline int WaitFor(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0 || std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Stops a process this test started (SIGTERM, SIGKILL when it does not end), and reaps it.
inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  if (WaitFor(pid, 0) != -1) return;
  kill(pid, SIGTERM);
  if (WaitFor(pid, 3) == -1) {
    kill(pid, SIGKILL);
    WaitFor(pid, 3);
  }
}

// A process id that no process has any more: that of a child that has ended and been reaped.
inline pid_t DeadProcessId() {
  const pid_t pid = SpawnFunction([] { return 0; });
  WaitFor(pid, 10);
  return pid;
}

// Runs a program to its end (at most `seconds`): as WaitFor, -1 when it overran and was stopped.
inline int RunProgram(const std::vector<std::string>& argv, const ProcessSetup& setup,
                      double seconds) {
  const pid_t pid = Spawn(argv, setup);
  if (pid < 0) return -1;
  const int status = WaitFor(pid, seconds);
  if (status == -1) Stop(pid);
  return status;
}

// A run whose output is wanted as text.
struct ProgramRun {
  int code = -1;       // as RunProgram
  std::string output;  // stdout and stderr together
};

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// RunProgram with the output collected (setup.output is ignored: a private file is used).
inline ProgramRun RunCapturing(const std::vector<std::string>& argv, ProcessSetup setup,
                               double seconds = 60) {
  TempDir folder("rivulon-run");
  ProgramRun run;
  if (folder.Dir().empty()) return run;
  setup.output = folder.Path("output.txt");
  run.code = RunProgram(argv, setup, seconds);
  run.output = ReadText(setup.output);
  folder.Remove();  // the output is in the result, also when the test fails
  return run;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A started process that is stopped when this goes out of scope.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(pid_); }

  bool Start(const std::vector<std::string>& argv, const ProcessSetup& setup = {}) {
    Stop(pid_);
    pid_ = Spawn(argv, setup);
    return pid_ > 0;
  }
  // Whether it still runs (an ended child is left to Wait, which reads its status).
  bool Running() const {
    if (pid_ <= 0) return false;
    siginfo_t info{};
    return waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }
  // As WaitFor; once it has ended the child is forgotten.
  int Wait(double seconds) {
    if (pid_ <= 0) return -1;
    const int status = WaitFor(pid_, seconds);
    if (status != -1) pid_ = -1;
    return status;
  }
  template <class Rep, class Period>
  int Wait(std::chrono::duration<Rep, Period> limit) {
    return Wait(std::chrono::duration<double>(limit).count());
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

}  // namespace testsupport
