// Headless window backend: windows exist only as records, the screen is 1024 x 768, the clock is
// virtual and the input script fills the message queue. Relies on WindowCore.h, clock.h and the
// script player.
#include "platform/clock.h"
#include "platform/common/WindowCore.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/inputscript.h"

namespace plat::headless {
namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Where the virtual clock starts when nobody set it: far enough from 0 that the first pass of a
// main loop sees its step clock (-1) as long overdue, as on a machine that has been running.
constexpr uint32_t kClockStart = 100000;

bool OpenDisplay() {
  if (!IsVirtualClock()) SetVirtualClock(true, kClockStart);
  return true;
}
bool CreateNative(Window&) { return true; }
void NoWindow(Window&) {}
void ShowNative(Window&, bool) {}
void FillClient(Window&, uint32_t) {}
void ScreenSize(int& w, int& h) {
  w = kScreenWidth;
  h = kScreenHeight;
}
uint64_t g_idleWaits = 0;
// Nothing to wait for on a virtual clock; counted so that tests can see a loop idle.
void IdleWait() { ++g_idleWaits; }
void NoCursor(bool) {}

}  // namespace

uint64_t IdleWaitCount() { return g_idleWaits; }

// The icon stays in the window record (GetWindowIcon), where tests read it.
const WindowBackend& WindowHooks() {
  static const WindowBackend backend{OpenDisplay,
                                     CreateNative,
                                     NoWindow,
                                     ShowNative,
                                     NoWindow,
                                     NoWindow,
                                     NoWindow,
                                     NoWindow,
                                     FillClient,
                                     PlayInputScript,
                                     ScreenSize,
                                     IdleWait,
                                     NoCursor,
                                     /*paintBeforePump=*/true};
  return backend;
}

}  // namespace plat::headless
