// Running programs from the tests: spawn with extra environment and stdout to a file,
// wait with a time limit, stop what was started (by its process id only).
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Starts `argv` with the extra environment entries ("NAME=value") and stdout (and stderr) sent
// to `outFile` (or /dev/null when empty). Returns the process id, or -1.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& outFile) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : env) putenv(strdup(e.c_str()));
  int fd =
      open(outFile.empty() ? "/dev/null" : outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

// Waits up to `seconds` for the process; its exit status, or -1 when it is still running.
inline int WaitFor(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0 || std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Stops a process this test started, and reaps it.
inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  if (WaitFor(pid, 0) != -1) return;
  kill(pid, SIGTERM);
  if (WaitFor(pid, 3) == -1) {
    kill(pid, SIGKILL);
    WaitFor(pid, 3);
  }
}

// Runs a program to its end (at most `seconds`); its exit status, or -1 on timeout.
inline int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::string& outFile, double seconds) {
  pid_t pid = Spawn(argv, env, outFile);
  if (pid < 0) return -1;
  int status = WaitFor(pid, seconds);
  if (status == -1) Stop(pid);
  return status;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
