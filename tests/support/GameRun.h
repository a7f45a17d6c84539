// Running the real Rivulon program end to end: a sandbox folder with a copy of the binary (the
// game keeps its settings and highscores beside its binary, so every run gets its own), the
// archive and the levels linked in, and an empty data folder; the program runs there on the
// headless backend with an input script, with the sandbox as the working directory, so that a
// script's `capture NAME.png` lands in it. The locale variables are set to English ("C") unless
// the test asks for another locale. Captures are compared pixel for pixel with reference
// PNGs; a differing capture is copied beside its reference as NAME.actual.png (ignored by git),
// and RIVULON_UPDATE_REFERENCE=1 rewrites the references (look at them before committing).
// Header only; needs RIVULON_BIN_DIR and RIVULON_SOURCE_DIR.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/presenter.h"

namespace testsupport {

class GameSandbox {
 public:
  GameSandbox() = default;
  GameSandbox(const GameSandbox&) = delete;
  GameSandbox& operator=(const GameSandbox&) = delete;
  // Removes the folder unless Keep() was called (a failing test keeps it to be looked at).
  ~GameSandbox() {
    std::error_code ec;
    if (!dir_.empty() && !keep_) std::filesystem::remove_all(dir_, ec);
  }

  // Makes the folder: Rivulon copied, Rivulon.wad and level/ linked, data/ empty. False with
  // the reason when something is missing.
  bool Create(std::string* error) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/rivulon-screens-XXXXXX";
    if (!mkdtemp(pattern)) return Fail(error, "cannot make a temporary folder");
    dir_ = pattern;
    const fs::path bin = RIVULON_BIN_DIR;
    std::error_code ec;
    fs::copy_file(bin / "Rivulon", Path("Rivulon"), ec);
    if (ec) return Fail(error, "cannot copy " + (bin / "Rivulon").string() + ": " + ec.message());
    fs::create_symlink(bin / "Rivulon.wad", Path("Rivulon.wad"), ec);
    if (!ec) fs::create_directory_symlink(bin / "level", Path("level"), ec);
    if (!ec) fs::create_directory(Path("data"), ec);
    if (ec) return Fail(error, "cannot fill the sandbox: " + ec.message());
    return true;
  }

  // Runs the program with the script (and extra arguments) for at most `seconds` of real time;
  // its exit status, or -1 when it had to be stopped. Its output goes to output.txt.
  int Run(const std::string& script, const std::vector<std::string>& args = {},
          double seconds = 120) {
    const std::string exe = Path("Rivulon");
    std::vector<std::string> argv = {exe, "--backend=headless", "--script=" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(126);
      setenv("RIVULON_DEBUG_SOCKET", (dir_ + "/debug.sock").c_str(), 1);
      // The desktop's language is the sandbox's: English unless a test chose another.
      for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
      setenv("LANG", locale_.c_str(), 1);
      const int fd = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
      }
      std::vector<char*> raw;
      for (std::string& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      execv(raw[0], raw.data());
      _exit(127);
    }
    if (pid < 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() > end) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Writes a script of these lines into the sandbox and returns its path.
  std::string WriteScript(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name)) << text;
    return Path(name);
  }

  // The locale the program finds in LANG ("de_DE.UTF-8"); "C" (English) until set.
  void SetLocale(const std::string& locale) { locale_ = locale; }

  std::string Path(const std::string& relative) const { return dir_ + "/" + relative; }
  const std::string& Dir() const { return dir_; }
  void Keep() { keep_ = true; }

  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteFile(const std::string& relative, const std::string& bytes) const {
    std::ofstream(Path(relative), std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  bool Fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
  }

  std::string dir_;
  std::string locale_ = "C";
  bool keep_ = false;
};

// A script of the repository (path relative to the source folder).
inline std::string SourcePath(const std::string& relative) {
  return std::string(RIVULON_SOURCE_DIR) + "/" + relative;
}

// Compares a captured PNG with the reference PNG pixel for pixel. "" when they are equal;
// otherwise what differs, and the capture is copied beside the reference as NAME.actual.png.
// With RIVULON_UPDATE_REFERENCE set the capture becomes the reference.
inline std::string CompareWithReference(const std::string& capture, const std::string& reference) {
  namespace fs = std::filesystem;
  plat::RgbFrame actual;
  if (!plat::ReadPng(capture, actual)) return "no capture at " + capture;
  // Only a capture of the reference's own name rewrites it (others are compared against it).
  if (std::getenv("RIVULON_UPDATE_REFERENCE") &&
      fs::path(capture).filename() == fs::path(reference).filename()) {
    if (!plat::WritePng(reference, actual)) return "cannot write " + reference;
  }
  plat::RgbFrame expected;
  std::string problem;
  if (!plat::ReadPng(reference, expected)) {
    problem = "no reference picture " + reference;
  } else if (expected.width != actual.width || expected.height != actual.height) {
    problem = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
              " differs from the reference";
  } else {
    size_t differing = 0;
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
      if ((actual.pixels[i] & 0xFFFFFF) != (expected.pixels[i] & 0xFFFFFF)) ++differing;
    }
    if (differing) problem = std::to_string(differing) + " pixels differ from " + reference;
  }
  if (problem.empty()) return "";
  std::string beside = reference;
  const size_t dot = beside.rfind(".png");
  beside = (dot == std::string::npos ? beside : beside.substr(0, dot)) + ".actual.png";
  std::error_code ec;
  fs::copy_file(capture, beside, fs::copy_options::overwrite_existing, ec);
  return problem + " (the capture is at " + beside +
         "; RIVULON_UPDATE_REFERENCE=1 rewrites the reference)";
}

}  // namespace testsupport
