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

// Whether the files this program writes reach lasting storage. Natively they always do. In a
// browser tab they may not: its first read of the stored files failed (the tab then never writes,
// so that what is stored stays), another tab of the game holds the storage, or another tab took
// it over from this one.
enum class SavesKept {
  kYes,
  kUnreadable,  // the stored files could not be read at start
  kElsewhere,   // another tab holds the storage
  kTakenOver,   // another tab took the storage over from this one
};
SavesKept SavesKeptHere();

// Makes the files written so far outlast the program. Natively a committed file already does
// (nothing to do); in the browser the user's folder is copied to the page's lasting storage
// (IndexedDB), finishing after the call returns; nothing is copied while SavesKeptHere is not
// kYes. Called after every committed write, removal and rename.
void PersistWrittenFiles();

}  // namespace plat
