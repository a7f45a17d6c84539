// The local time of platform/clock.h on Windows: GetLocalTime, whose SYSTEMTIME has the fields of
// our SystemTime.
#include "platform/clock.h"
#include "platform/windows/WinApi.h"

namespace plat {

SystemTime GetLocalTime() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  SystemTime t{};
  t.year = now.wYear;
  t.month = now.wMonth;
  t.dayOfWeek = now.wDayOfWeek;
  t.day = now.wDay;
  t.hour = now.wHour;
  t.minute = now.wMinute;
  t.second = now.wSecond;
  t.milliseconds = now.wMilliseconds;
  return t;
}

}  // namespace plat
