// Engine sample: a master frame of its own that opens the window, runs the main loop, toggles the
// console with F11 (typed lines run as console commands) and quits cleanly on "quit", on closing
// the window or at the end of a headless input script. With --trace it writes what reaches the
// frame to stdout, one line each: key messages with their virtual-key numbers, characters, mouse
// buttons, input codes that go down, console lines and the console's visibility.
// Relies on engine/frame (QELMasterFrame) and the platform's backend choice and input scripts.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/frame/QELMasterFrame.h"
#include "platform/inputscript.h"
#include "platform/program.h"
#include "platform/system.h"

namespace {

class SampleFrame : public QELMasterFrame {
 public:
  bool trace = false;

  int OnInit() override {
    SetTitle("Rivulon engine sample");
    if (!Create(640, 480, 16, FRAME_CAPTION)) return 0;
    Settings().SetInt(QELMasterFrame::kFrameTimeSetting, 30);
    SetLockedFps(60);
    Print("F11: console; type help, set, quit");
    // Tells an outside viewer (tools/debughost) that the sample is up; nothing happens without one.
    DebugReport("enginesample: window open, main loop starting");
    return 1;
  }

  void OnExit() override {
    ReportConsole();
    Report("exit");
    std::fflush(stdout);
  }

  void OnEvent(const FrameEvent& e) override {
    if (e.type == EVENT_CONSOLE_LINE) Print("unknown command: %s", e.name.c_str());
    if (!trace) return;
    if (e.type == EVENT_INPUT && e.p1 == 1) Trace("input char code=%d char=%d", e.p2, e.p3);
    if (e.type == EVENT_INPUT && e.p1 != 1) Trace("input wheel %s", e.p1 == 2 ? "up" : "down");
    if (e.type != EVENT_WINDOW_MESSAGE) return;
    const uint32_t m = uint32_t(e.p1);
    const int x = int16_t(plat::LoWord(uint32_t(e.p3)));
    const int y = int16_t(plat::HiWord(uint32_t(e.p3)));
    if (m == plat::WM_KEYDOWN || m == plat::WM_SYSKEYDOWN) Trace("keydown vk=%d", e.p2);
    if (m == plat::WM_KEYUP || m == plat::WM_SYSKEYUP) Trace("keyup vk=%d", e.p2);
    if (m == plat::WM_CHAR) Trace("char %d", e.p2);
    if (m == plat::WM_LBUTTONDOWN) Trace("mousedown left %d %d", x, y);
    if (m == plat::WM_RBUTTONDOWN) Trace("mousedown right %d %d", x, y);
    if (m == plat::WM_MBUTTONDOWN) Trace("mousedown middle %d %d", x, y);
    if (m == plat::WM_ACTIVATE) Trace("activate %d", e.p2);
  }

  int Run() override { return RunMainLoop(); }

 protected:
  void LoopUpdate() override {
    if (trace) TraceInputCodes();
    ReportConsole();
  }
  bool LoopHasPage() override { return true; }

 private:
  void Trace(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
  }
  void Report(const char* what) { Trace("%s", what); }

  // Input codes that went down since the last step (key numbers, mouse buttons 216..218).
  void TraceInputCodes() {
    for (int code = 1; code <= QELInput::kLastCode; ++code) {
      const bool down = Input().IsDown(code);
      if (down && !wasDown_[code]) Trace("input down %d", code);
      wasDown_[code] = down;
    }
  }

  // The console's visibility and every new history line go to stdout.
  void ReportConsole() {
    const bool shown = Flags() & FRAME_CONSOLE;
    if (shown != consoleShown_) {
      consoleShown_ = shown;
      Report(shown ? "console shown" : "console hidden");
    }
    while (printed_ != ConsoleLineIndex()) {
      std::printf("console: %s\n", HistoryLine(printed_).c_str());
      printed_ = (printed_ + 1) % kHistoryLines;
    }
    std::fflush(stdout);
  }

  bool wasDown_[QELInput::kCodeCount] = {};
  bool consoleShown_ = false;
  int printed_ = 0;
};

SampleFrame g_sample;

}  // namespace

int main(int argc, char** argv) {
  if (int code = plat::StartProgram("enginesample", argc, argv)) return code;
  for (int i = 1; i < argc; ++i)
    g_sample.trace = g_sample.trace || std::strcmp(argv[i], "--trace") == 0;
  return g_sample.Run();
}
