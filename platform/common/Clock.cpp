// The millisecond tick (real or virtual) and sleeping of platform/clock.h; the local time is the
// system's business (posix/LocalTime.cpp, windows/LocalTime.cpp).
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace plat {
namespace {
bool g_virtual = false;
uint32_t g_virtualTick = 0;

uint32_t RealTick() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}
}  // namespace

uint32_t GetTickCount() { return g_virtual ? g_virtualTick : RealTick(); }

void SetVirtualClock(bool on, uint32_t start) {
  g_virtual = on;
  g_virtualTick = start;
}

bool IsVirtualClock() { return g_virtual; }

void AdvanceClock(uint32_t ms) {
  if (g_virtual) g_virtualTick += ms;  // unsigned: wraps at 2^32 like the real tick
}

void Sleep(uint32_t ms) {
  if (g_virtual) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace plat
