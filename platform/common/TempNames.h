// The names AtomicFile gives its temporary files ("NAME.tmp-PID-N"), read back by the clean-up of
// leftovers on every operating system.
#pragma once

namespace plat {

// The process id in an AtomicFile temporary name, 0 when the name is not one.
long TempFileOwner(const char* name);

}  // namespace plat
