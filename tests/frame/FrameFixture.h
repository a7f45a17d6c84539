// A master frame for tests on the headless backend: it records its updates, renders, events and
// device releases with the virtual tick, and runs the real main loop driven by an input script.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/QELMasterFrame.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/inputscript.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/window.h"

class TestFrame : public QELMasterFrame {
 public:
  uint32_t createFlags = FRAME_CAPTION;
  int frametime = 50;
  int maxupdates = 20;
  int lockedFps = 0;  // 0: frame cap off
  bool hasPage = true;
  bool pausedAtStart = false;
  int quitAtUpdate = -1;  // Quit() in this update (counted from 0)
  int swallowCloses = 0;  // WM_CLOSE messages ignored before one closes the window
  std::vector<uint32_t> updates, renders;
  std::vector<FrameEvent> events;  // other than window messages
  std::vector<uint32_t> messages;  // window messages, from EVENT_WINDOW_MESSAGE
  std::vector<std::string> calls;
  int toggles = 0;

  int OnInit() override {
    if (!Create(640, 480, 16, createFlags)) return 0;
    Settings().SetInt(QELMasterFrame::kFrameTimeSetting, frametime);
    Settings().SetInt("maxupdates", maxupdates);
    SetLockedFps(lockedFps);
    if (pausedAtStart) Pause();
    return 1;
  }
  void OnExit() override {
    calls.push_back(IsInputReady() || IsSoundReady() ? "OnExit with devices" : "OnExit");
  }
  int ReleaseDevices() override {
    if (IsInputReady() || IsSoundReady()) calls.push_back("ReleaseDevices");
    return QELMasterFrame::ReleaseDevices();
  }
  void OnEvent(const FrameEvent& e) override {
    if (e.type == EVENT_WINDOW_MESSAGE) {
      messages.push_back(uint32_t(e.p1));
    } else {
      events.push_back(e);
    }
  }
  int Run() override { return RunMainLoop(); }
  int ToggleFullscreen() override {
    ++toggles;
    return 1;
  }
  plat::LResult WindowProc(plat::Window* w, uint32_t m, plat::WParam wp, plat::LParam lp) override {
    if (m == plat::WM_CLOSE && swallowCloses > 0) {
      --swallowCloses;
      return 0;
    }
    return QELMasterFrame::WindowProc(w, m, wp, lp);
  }

 protected:
  void LoopUpdate() override {
    if (int(updates.size()) == quitAtUpdate) Quit();
    updates.push_back(plat::GetTickCount());
  }
  bool LoopHasPage() override { return hasPage; }
  void LoopRender(uint32_t) override { renders.push_back(plat::GetTickCount()); }
};

// Headless backend, a fresh virtual clock, no window class, no script, no held keys.
class FrameTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kStart = 100000;
  void SetUp() override {
    plat::SetBackend(plat::Backend::Headless);
    plat::SetVirtualClock(true, kStart);
    plat::UnregisterWindowClass(QELMasterFrame::kWindowClassName);
    plat::ResetInputScript();
    plat::ResetInputState();
    plat::SetCommandLine(1, kArgs);
  }
  void TearDown() override {
    plat::ResetWindows();
    plat::ResetInputScript();
  }
  // Runs `frame` on `script`; fails the test when the script does not parse.
  int RunWith(TestFrame& frame, const std::string& script) {
    std::string error;
    EXPECT_TRUE(plat::LoadInputScript(script, &error)) << error;
    return frame.Run();
  }
  static constexpr const char* kArgs[] = {"/opt/rivulon/bin/test"};
};
