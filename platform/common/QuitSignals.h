// The bookkeeping of the termination signals (platform/signals.h) that is the same on every
// operating system; posix/Signals.cpp and windows/Signals.cpp install the handlers.
#pragma once

namespace plat {

// Called by the signal handler: notes `sig` for TakeQuitSignal. When a signal is already waiting
// or the program is already closing, the signal is given its default action at once instead (the
// program may be stuck) and false is returned. Safe inside a signal handler.
bool NoteQuitSignal(int sig);

}  // namespace plat
