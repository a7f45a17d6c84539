// The local time of platform/clock.h on POSIX: the system clock through localtime_r.
#include <chrono>
#include <ctime>

#include "platform/clock.h"

namespace plat {

// The milliseconds come from the same clock reading as the seconds, so both agree. A failed
// conversion leaves the fields of a zeroed tm: year 1900, month 1, day 0.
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
