// The bookkeeping of the termination signals (platform/signals.h) that is the same on every
// operating system; posix/Signals.cpp and windows/Signals.cpp install the handlers.
#pragma once

namespace plat {

// Called by the signal handler: notes the first `sig` for TakeQuitSignal; a second one (Ctrl+C
// twice, TERM then HUP) changes nothing, so the close still runs with its saves. A third one is
// given its default action at once instead (the program may be stuck) and false is returned.
// Safe inside a signal handler.
bool NoteQuitSignal(int sig);

}  // namespace plat
