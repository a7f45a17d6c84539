// The host of a program of its own (Linux, Windows): the main loop is a plain loop, and files are
// durable once committed.
#include "platform/host.h"
#include "platform/window.h"

namespace plat {

void RunMainLoop(std::function<LoopPass()> pass, std::function<void()> finish) {
  for (;;) {
    const LoopPass result = pass();
    if (result == LoopPass::kQuit) break;
    if (result == LoopPass::kIdle) IdleWait();
  }
  finish();
}

SavesKept SavesKeptHere() { return SavesKept::kYes; }

void PersistWrittenFiles() {}

}  // namespace plat
