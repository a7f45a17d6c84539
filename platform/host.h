// What differs between a program of its own and one that lives in a web page: who runs the main
// loop, and what makes a written file last. The build chooses the implementation (native/ for
// Linux and Windows, web/ for the browser); no code above it asks which one it got.
#pragma once
#include <functional>

namespace plat {

// What one pass of a main loop did.
enum class LoopPass {
  kBusy,  // it stepped, drew or handled a message: the next pass may follow at once
  kIdle,  // nothing was due: wait a moment before the next
  kQuit,  // the quit message came: the loop ends
};

// Runs `pass` until it returns kQuit, then `finish`.
// Natively: a plain loop that calls IdleWait after an idle pass; returns after `finish`.
// In the browser: one pass per animation frame, the browser running between them (an idle pass
// just returns to it); the call does not return, the page keeps the loop going, and `finish`
// runs when the quit message comes. Both functions are kept (copied) for as long as the loop runs.
void RunMainLoop(std::function<LoopPass()> pass, std::function<void()> finish);

// Makes the files written so far outlast the program. Natively a committed file already does
// (nothing to do); in the browser the user's folder is copied to the page's lasting storage
// (IndexedDB), finishing after the call returns.
void PersistWrittenFiles();

}  // namespace plat
