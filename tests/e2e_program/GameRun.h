// Running the real game in tests: a copy of the build's runtime layout (program, archive, levels)
// in a temporary folder, and a run of a program with its own working folder and environment, its
// output captured and a time limit. Header only.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace gamerun {

struct Run {
  int code = -1;       // exit code; 128 + signal when killed; -1 when it overran the limit
  std::string output;  // stdout and stderr together
};

// Runs `argv` in `cwd` with the extra environment ("NAME=value"; "NAME=" with nothing after the
// sign removes the variable) for at most `seconds`. A `fileSizeLimit` above 0 makes every file
// the program writes end there, as on a full disk (writes past it fail, SIGXFSZ is ignored).
inline Run RunProgram(const std::vector<std::string>& argv, const std::string& cwd,
                      const std::vector<std::string>& env, double seconds = 60,
                      rlim_t fileSizeLimit = 0) {
  char pattern[] = "/tmp/rivulon-run-XXXXXX";
  const int outFd = mkstemp(pattern);
  Run run;
  if (outFd < 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    for (const std::string& e : env) {
      const size_t eq = e.find('=');
      if (eq + 1 == e.size()) unsetenv(e.substr(0, eq).c_str());
      else setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    dup2(outFd, 1);
    dup2(outFd, 2);
    if (fileSizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(pattern, std::ios::binary);
  run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  close(outFd);
  unlink(pattern);
  return run;
}

// Copies the game's runtime layout from the build (program, archive, shipped levels, an empty
// data folder) into `folder`, which then works as a portable game.
inline void CopyGame(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path bin = RIVULON_BIN_DIR;
  fs::create_directories(fs::path(folder) / "data");
  fs::copy_file(bin / "Rivulon", fs::path(folder) / "Rivulon");
  fs::copy_file(bin / "Rivulon.wad", fs::path(folder) / "Rivulon.wad");
  fs::create_directories(fs::path(folder) / "level");
  for (const auto& entry : fs::directory_iterator(RIVULON_SOURCE_DIR "/assets/levels")) {
    if (entry.path().extension() != ".txt") continue;  // the level sources; plans lie beside them
    const std::string name = entry.path().stem().string() + ".dat";
    fs::copy_file(bin / "level" / name, fs::path(folder) / "level" / name);
  }
}

}  // namespace gamerun
