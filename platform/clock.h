// Time for the engine: the 32-bit millisecond tick that wraps like GetTickCount, local time with
// milliseconds like GetLocalTime, and a sleep. The tick can be made virtual: it then moves only
// when the driver advances it, so a headless run is deterministic. The tick and sleep rely on the
// C++ clock only; the local time comes from the system (posix/ and windows/LocalTime.cpp).
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start, wrapping at 2^32. Virtual when virtual time is on.
uint32_t GetTickCount();

// Turns virtual time on or off. On: the tick starts at `start` and moves only by AdvanceClock
// (the headless backend turns it on). Off: the tick follows the monotonic clock again.
void SetVirtualClock(bool on, uint32_t start = 0);
bool IsVirtualClock();
// Moves the virtual tick forward by `ms` (wrapping). Does nothing when virtual time is off.
void AdvanceClock(uint32_t ms);

// Waits `ms` milliseconds of real time; returns at once when virtual time is on (the driver
// moves the clock instead).
void Sleep(uint32_t ms);

// Local calendar time, as SYSTEMTIME.
struct SystemTime {
  uint16_t year;
  uint16_t month;      // 1-12
  uint16_t dayOfWeek;  // 0 = Sunday
  uint16_t day;        // 1-31
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
};

// The current local time with milliseconds (never fails; the epoch when the host has no clock).
SystemTime GetLocalTime();

}  // namespace plat
