// The millisecond tick (real or virtual), local time and sleeping of platform/clock.h.
#include "platform/clock.h"

#include <chrono>
#include <ctime>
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

SystemTime GetLocalTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  if (!localtime_r(&secs, &tm)) tm = std::tm{};
  SystemTime t{};
  t.year = static_cast<uint16_t>(tm.tm_year + 1900);
  t.month = static_cast<uint16_t>(tm.tm_mon + 1);
  t.dayOfWeek = static_cast<uint16_t>(tm.tm_wday);
  t.day = static_cast<uint16_t>(tm.tm_mday);
  t.hour = static_cast<uint16_t>(tm.tm_hour);
  t.minute = static_cast<uint16_t>(tm.tm_min);
  t.second = static_cast<uint16_t>(tm.tm_sec);
  t.milliseconds = static_cast<uint16_t>(ms % 1000);
  return t;
}

}  // namespace plat
