// The temporary names of platform/common/TempNames.h.
#include "platform/common/TempNames.h"

#include <cstdlib>
#include <cstring>

namespace plat {

long TempFileOwner(const char* name) {
  const char* tag = std::strstr(name, ".tmp-");
  if (!tag) return 0;
  // The last ".tmp-" in the name counts, so a NAME that itself contains the tag still parses:
  // "a.tmp-b.tmp-42-7" gives 42.
  for (const char* next; (next = std::strstr(tag + 1, ".tmp-"));) tag = next;
  if (tag == name) return 0;
  const char* pid = tag + 5;
  const size_t pidDigits = std::strspn(pid, "0123456789");
  // At most 9 PID digits keeps strtol's result within a 32-bit long; the counter must be all
  // digits up to the end of the name.
  if (pidDigits == 0 || pidDigits > 9 || pid[pidDigits] != '-') return 0;
  const char* counter = pid + pidDigits + 1;
  const size_t counterDigits = std::strspn(counter, "0123456789");
  if (counterDigits == 0 || counterDigits > 10 || counter[counterDigits] != '\0') return 0;
  return std::strtol(pid, nullptr, 10);
}

}  // namespace plat
