// Test support for programs run in a real X session: child processes, an Xvfb server on a free
// display, and xdotool commands against it. Header only; tests that use it skip themselves when
// Xvfb or xdotool cannot start (XvfbSession::Start returns false with the reason).
#pragma once
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A child process; terminated (SIGTERM, then waited for) if still running at the end.
struct Child {
  pid_t pid = -1;
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  bool Running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
  // Waits up to `limit` for the exit; the exit code, or -1 on timeout or signal.
  int Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
};

// Starts `exe` with `args` in the X session `display` ("" for SDL's dummy video driver), with
// dummy audio, its output in `out`.
inline void StartProgram(Child& child, const std::string& display, const std::string& exe,
                         const std::vector<std::string>& args, const std::string& out) {
  child.pid = fork();
  if (child.pid != 0) return;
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
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(127);
}

// An Xvfb server on a display it picks itself, ended with the session.
class XvfbSession {
 public:
  // Starts the server with one screen of the given size; false with `why` when it cannot.
  bool Start(std::string& why, const char* screen = "1024x768x24") {
    if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
      why = "Xvfb or xdotool is not installed (scripts/setup.sh installs both)";
      return false;
    }
    int fds[2];
    if (pipe(fds) != 0) return why = "no pipe", false;
    server_.pid = fork();
    if (server_.pid == 0) {
      close(fds[0]);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return why = "Xvfb cannot start on this machine", false;
    display_ = ":" + number;
    return true;
  }
  const std::string& Display() const { return display_; }

  // Starts a window manager (openbox) on the display and waits until it has taken over, so that
  // full-screen requests and placement behave as on a desktop. False when there is none.
  bool StartWindowManager() {
    if (std::system("command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1") != 0)
      return false;
    windowManager_.pid = fork();
    if (windowManager_.pid == 0) {
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      setenv("DISPLAY", display_.c_str(), 1);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::string check =
        "DISPLAY=" + display_ +
        " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
    for (int i = 0; i < 100; ++i) {
      if (std::system(check.c_str()) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Runs xdotool with `args` (10 s at most); its exit status, its output in `out` when given.
  int Xdotool(const std::string& args, std::string* out = nullptr) const {
    const std::string command = "DISPLAY=" + display_ + " timeout 10 xdotool " + args;
    if (!out) return std::system((command + " >/dev/null 2>&1").c_str());
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) *out += buffer;
    return pclose(pipe);
  }

  // Polls xdotool for a visible window whose name matches; its id, or "" after `limit`.
  std::string WaitForWindow(const std::string& name, std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      std::string id;
      if (Xdotool("search --onlyvisible --name '" + name + "'", &id) == 0 && !id.empty()) {
        return id.substr(0, id.find('\n'));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }

 private:
  Child server_;  // declared first: ended last
  Child windowManager_;
  std::string display_;
};

// The window's 640 x 480 pixels as 0xRRGGBB, read with XGetImage from libX11 (loaded at run time,
// so the test needs no X headers); empty when they cannot be read.
inline std::vector<uint32_t> WindowPixels(const std::string& display, const std::string& id) {
  std::vector<uint32_t> pixels;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11) return pixels;
  using OpenDisplay = void* (*)(const char*);
  using GetImage =
      void* (*)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int);
  using DestroyImage = int (*)(void*);
  using CloseDisplay = int (*)(void*);
  auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  auto get = reinterpret_cast<GetImage>(dlsym(x11, "XGetImage"));
  auto destroy = reinterpret_cast<DestroyImage>(dlsym(x11, "XDestroyImage"));
  auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  if (void* dpy = (open && get && destroy && close) ? open(display.c_str()) : nullptr) {
    if (void* image = get(dpy, std::stoul(id), 0, 0, 640, 480, ~0ul, 2)) {  // ZPixmap
      // XImage: data at 16, bytes_per_line at 44, bits_per_pixel at 48 (LP64).
      const auto* fields = static_cast<const uint8_t*>(image);
      const auto* data = *reinterpret_cast<const uint8_t* const*>(fields + 16);
      const int perLine = *reinterpret_cast<const int*>(fields + 44);
      const int bits = *reinterpret_cast<const int*>(fields + 48);
      if (data && bits == 32) {
        for (int y = 0; y < 480; ++y) {
          const auto* row = reinterpret_cast<const uint32_t*>(data + y * perLine);
          for (int x = 0; x < 640; ++x) pixels.push_back(row[x] & 0xFFFFFF);
        }
      }
      destroy(image);
    }
    close(dpy);
  }
  dlclose(x11);
  return pixels;
}

}  // namespace testsupport
