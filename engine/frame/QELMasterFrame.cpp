// QELMasterFrame life cycle, frame events and the main loop. The window side lives in
// FrameWindow.cpp, the console in FrameConsole.cpp. Relies on platform/window.h, platform/clock.h,
// platform/system.h.
#include "engine/frame/QELMasterFrame.h"

#include <cctype>

#include "platform/clock.h"
#include "platform/system.h"

namespace {

QELMasterFrame* g_frame = nullptr;

// DirectInput key numbers of the frame keys.
constexpr int kKeyF11 = 87;
constexpr int kKeyLeftAlt = 56;
constexpr int kKeyRightAlt = 184;
constexpr int kKeyReturn = 28;
constexpr int kKeyNumpadEnter = 156;

// Whether `path` ends in "\NAME\" (compared without regard to case), NAME being a whole folder.
bool EndsInFolder(const std::string& path, const std::string& name) {
  const size_t n = name.size() + 1;  // the folder and its closing backslash
  if (path.size() < n || path.back() != '\\') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != name[i])
      return false;
  }
  return path.size() == n || path[path.size() - n - 1] == '\\';
}

}  // namespace

QELMasterFrame::QELMasterFrame() {
  if (!g_frame) g_frame = this;
  QELMasterFrame::ResetSettings();
  RegisterFrameCommands();
  consoleLineIndex_ = 0;
  std::string exe = plat::GetModuleFileName();
  for (char& c : exe) c = c == '/' ? '\\' : c;
  baseDirectory_ = BaseDirectoryFor(exe);
  Print("QELMasterFrame V%d.%02d", 0, 99);
}

QELMasterFrame::~QELMasterFrame() {
  QELMasterFrame::ReleaseDevices();
  if (g_frame == this) g_frame = nullptr;
}

QELMasterFrame* QELMasterFrame::Instance() { return g_frame; }

std::string QELMasterFrame::BaseDirectoryFor(const std::string& exePath) {
  const size_t slash = exePath.rfind('\\');
  std::string dir = slash == std::string::npos ? std::string() : exePath.substr(0, slash + 1);
  if (dir.size() >= 8 && EndsInFolder(dir, "release")) dir.resize(dir.size() - 8);
  if (dir.size() >= 6 && EndsInFolder(dir, "debug")) dir.resize(dir.size() - 6);
  return dir;
}

void QELMasterFrame::ResetSettings() {
  active_ = 0;
  fullscreen_ = false;
  inputReady_ = false;
  soundReady_ = false;
  window_ = nullptr;
  instance_ = nullptr;
  flags_ = 0;
  fixedStep_ = true;
  frameCapOn_ = false;
  settings_.SetInt(kFrameTimeSetting, kDefaultFrameTime);
  settings_.SetInt("lockedfps", 60);
  settings_.SetInt("maxupdates", 20);
  stepClock_ = 0xFFFFFFFFu;
}

int QELMasterFrame::ReleaseDevices() {
  if (inputReady_) {
    input_.Release();
    inputReady_ = false;
  }
  if (soundReady_) {
    sound_.Shutdown();
    soundReady_ = false;
  }
  return 1;
}

void QELMasterFrame::Quit() { quitRequested_ = true; }

void QELMasterFrame::ToggleConsole() {
  if (!consoleLocked_) flags_ ^= FRAME_CONSOLE;
}

void QELMasterFrame::Pause() { flags_ |= FRAME_PAUSED; }
void QELMasterFrame::Resume() { flags_ &= ~uint32_t(FRAME_PAUSED); }
int QELMasterFrame::ToggleFullscreen() { return 1; }
plat::Window* QELMasterFrame::GetWindow() { return window_; }
void* QELMasterFrame::GetInstance() { return instance_; }

void QELMasterFrame::PostEvent(const std::string& name, uint32_t type, int32_t p1, int32_t p2,
                               int32_t p3, int32_t p4) {
  events_.push_back(FrameEvent{name, type, p1, p2, p3, p4});
}

void QELMasterFrame::DispatchEvents() {
  // Taken one at a time, so events posted by OnEvent run in this pass and a nested dispatch
  // (a display change inside OnEvent) never sees an event twice.
  while (!events_.empty()) {
    FrameEvent event = std::move(events_.front());
    events_.pop_front();
    OnEvent(event);
  }
}

std::string QELMasterFrame::MakePath(const std::string& relative) const {
  return baseDirectory_ + relative;
}

void QELMasterFrame::SetLockedFps(int n) {
  if (n != 0) {
    settings_.SetInt("lockedfps", n);
    frameCapOn_ = true;
  } else {
    frameCapOn_ = false;
  }
}

int QELMasterFrame::RunMainLoop() {
  ReleaseDevices();
  static const int kModule = 0;
  instance_ = const_cast<int*>(&kModule);  // the program's module handle stand-in
  if (!OnInit()) {
    ReleaseDevices();
    return 0;
  }
  exitCode_ = 0;
  // The host runs the passes: a plain loop natively, one pass per animation frame in a browser.
  plat::RunMainLoop([this] { return MainLoopPass(); },
                    [this] {
                      ReleaseDevices();
                      OnExit();
                    });
  return exitCode_;
}

// One pass: every waiting message, the frame keys, the due update steps, the quit sequence, the
// frame cap, drawing and presenting.
plat::LoopPass QELMasterFrame::MainLoopPass() {
  plat::Message msg;
  while (plat::PeekMessage(msg)) {
    if (msg.message == plat::WM_QUIT) {
      exitCode_ = int(intptr_t(msg.wParam));
      return plat::LoopPass::kQuit;
    }
    plat::TranslateMessage(msg);
    plat::DispatchMessage(msg);
  }
  if (input_.WasPressed(kKeyF11)) ToggleConsole();
  if ((input_.IsDown(kKeyLeftAlt) || input_.IsDown(kKeyRightAlt)) &&
      (input_.WasPressed(kKeyReturn) || input_.WasPressed(kKeyNumpadEnter))) {
    ToggleFullscreen();
  }
  bool worked = false;
  if (flags_ & FRAME_PAUSED) {
    // Paused with a quit requested: nothing runs until a resume, so wait instead of spinning.
    if (quitRequested_) return plat::LoopPass::kIdle;
  } else {
    const uint32_t before = stepClock_;
    RunUpdateSteps();
    worked = before != stepClock_ || !fixedStep_;
    if (quitRequested_) {
      ReleaseDevices();
      // Without a window no close can lead to the quit message: post it directly.
      if (!plat::IsWindow(window_) ||
          !plat::PostMessage(window_, plat::WM_CLOSE, plat::kForcedClose, 0))
        plat::PostQuitMessage(0);
      return plat::LoopPass::kBusy;
    }
  }
  worked = DrawAndPresent() || worked;
  return worked ? plat::LoopPass::kBusy : plat::LoopPass::kIdle;
}

// Update steps of one pass: one without the fixed step; with it, every step that is due, at most
// "maxupdates" of them, the rest of the backlog dropped.
void QELMasterFrame::RunUpdateSteps() {
  if (!fixedStep_) {
    DispatchEvents();
    input_.Poll();
    LoopUpdate();
    return;
  }
  const uint32_t now = plat::GetTickCount();
  if (now - stepClock_ <= uint32_t(frameTime_.GetInt())) return;
  for (int count = 1;; ++count) {
    if (count > maxUpdates_.GetInt()) {
      stepClock_ = now;
      return;
    }
    DispatchEvents();
    input_.Poll();
    LoopUpdate();
    stepClock_ += uint32_t(frameTime_.GetInt());
    if (quitRequested_) return;
    if (!(now - stepClock_ > uint32_t(frameTime_.GetInt()))) return;
  }
}

// Drawing and presenting of one pass; false when the frame cap held the frame back.
bool QELMasterFrame::DrawAndPresent() {
  const uint32_t now = plat::GetTickCount();
  const uint32_t elapsed = now - lastRender_;
  const int lockedFps = lockedFps_.GetInt();
  if (frameCapOn_ && lockedFps > 0 && elapsed < uint32_t(1000 / lockedFps)) return false;
  if (fullscreen_) LoopBeginDraw();
  if (LoopHasPage() && active_ != 0) {
    lastRender_ = now;
    LoopRender(elapsed);
    if (flags_ & FRAME_CONSOLE) LoopDrawConsole();
  }
  if (fullscreen_) {
    LoopPresentFullscreen();
  } else if (plat::IsWindow(window_)) {
    plat::InvalidateWindow(window_, false);
  }
  return true;
}
