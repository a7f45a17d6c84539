// Internal to the headless backend (and its tests): what the backend keeps that tests look at.
// Relies on common/WindowCore.h.
#pragma once
#include <cstdint>

namespace plat {
struct WindowBackend;
}

namespace plat::headless {

// The window hooks of the headless window table.
const WindowBackend& WindowHooks();
// How often a main loop called IdleWait (a pass that did no work) since the process started.
uint64_t IdleWaitCount();

}  // namespace plat::headless
