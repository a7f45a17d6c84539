// Test support for programs run in a real X session: programs started in it, an Xvfb server on a
// free display, and xdotool commands against it; every process through Process.h. Header only;
// tests that use it skip themselves when Xvfb or xdotool cannot start (XvfbSession::Start returns
// false with the reason).
#pragma once
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"

namespace testsupport {

// Starts `exe` with `args` in the X session `display` ("" for SDL's dummy video driver), with
// dummy audio, its output in `out`.
inline bool StartProgram(Child& child, const std::string& display, const std::string& exe,
                         const std::vector<std::string>& args, const std::string& out) {
  std::vector<std::string> argv = {exe};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessSetup setup;
  if (display.empty()) {
    setup.env = {"SDL_VIDEODRIVER=dummy"};
  } else {
    setup.env = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"};
  }
  // The X and SDL libraries keep memory until exit: not ours to report in a sanitizer build.
  setup.env.insert(setup.env.end(), {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                                     "RIVULON_BACKEND=", "RIVULON_SCRIPT="});
  setup.output = out;
  return child.Start(argv, setup);
}

// Whether every one of these commands is installed.
inline bool CommandsInstalled(const std::string& names) {
  return RunProgram({"sh", "-c", "for c in " + names + "; do command -v $c || exit 1; done"}, {},
                    10) == 0;
}

// An Xvfb server on a display it picks itself, ended with the session.
class XvfbSession {
 public:
  // Starts the server with one screen of the given size; false with `why` when it cannot.
  bool Start(std::string& why, const char* screen = "1024x768x24") {
    if (!CommandsInstalled("Xvfb xdotool")) {
      why = "Xvfb or xdotool is not installed (scripts/setup.sh installs both)";
      return false;
    }
    // The server writes its display number into the pipe it is given (the write end is
    // inherited by it).
    int fds[2];
    if (pipe(fds) != 0) return why = "no pipe", false;
    server_.Start(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"});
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
    if (!CommandsInstalled("openbox xprop")) return false;
    ProcessSetup setup;
    setup.env = {"DISPLAY=" + display_};
    if (!windowManager_.Start({"openbox", "--sm-disable"}, setup)) return false;
    for (int i = 0; i < 100; ++i) {
      ProgramRun check = RunCapturing({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, setup, 10);
      if (check.code == 0 && check.output.find("window id") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Runs xdotool with `args` (words as a shell reads them; 10 s at most): its exit status, its
  // output in `out` when given.
  int Xdotool(const std::string& args, std::string* out = nullptr) const {
    ProcessSetup setup;
    setup.env = {"DISPLAY=" + display_};
    const ProgramRun run =
        RunCapturing({"sh", "-c", "exec xdotool " + args + " 2>/dev/null"}, setup, 10);
    if (out) *out += run.output;
    return run.code;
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
