// Fuzz target: the temporary-name parser that the clean-up of leftover AtomicFile temporaries
// trusts with every name in a folder. Any name gives 0 or the process id written in it, never a
// read past its end; a name made the way AtomicFile makes it, from any stem, gives back its id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/common/TempNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The name as a folder listing gives it: up to the first NUL, in a buffer of its own size.
  const std::string name(reinterpret_cast<const char*>(data),
                         strnlen(reinterpret_cast<const char*>(data), size));
  const long owner = plat::TempFileOwner(name.c_str());
  if (owner < 0 || owner > 999999999) std::abort();
  if (owner != 0 && name.find(".tmp-") == std::string::npos) std::abort();
  if (name.empty()) return 0;
  const long pid = static_cast<long>(size % 999999) + 1;
  const std::string made = name + ".tmp-" + std::to_string(pid) + "-" + std::to_string(size);
  if (plat::TempFileOwner(made.c_str()) != pid) std::abort();
  return 0;
}
