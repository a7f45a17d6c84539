// Internal to the headless backend: the input-script player the message queue calls when it is
// empty. Relies on platform/inputscript.h.
#pragma once

namespace plat::headless {

// Runs the script until a step queues messages or a wait is running (a wait advances the
// virtual clock by one millisecond per call); after the last step closes the window.
void PlayInputScript();

}  // namespace plat::headless
