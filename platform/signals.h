// The termination signals SIGTERM, SIGHUP and SIGINT: a program ends on them as it does when the
// close box of its window is clicked, saving what it saves then. The handler only notes the
// signal; the message queue turns it into WM_CLOSE for the main window (WM_QUIT when there is
// none) the next time it is polled, on every backend. A second signal while the first is still
// being handled changes nothing (the close goes on with its saves); a third ends the process at
// once, as the signal would without us. A signal the program
// was started with ignored (nohup) stays ignored. posix/Signals.cpp and windows/Signals.cpp (no
// SIGHUP there) install them; common/QuitSignals.cpp keeps the signal until it is taken.
#pragma once

namespace plat {

// Installs the handlers; plat::StartProgram does this for every program.
void CatchQuitSignals();
// The termination signal that arrived and was not yet taken, 0 when none; taking it clears it.
int TakeQuitSignal();

}  // namespace plat
