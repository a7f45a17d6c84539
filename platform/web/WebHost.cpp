// The host of the browser build: the page runs the main loop, one pass per animation frame
// (emscripten's main loop over requestAnimationFrame), and files written under the user's folder
// reach IndexedDB through the page's Module.rivulonPersist (web/rivulon-pre.js).
#include <emscripten.h>

#include "platform/host.h"

namespace plat {
namespace {

std::function<LoopPass()> g_pass;
std::function<void()> g_finish;

void OneFrame() {
  if (g_pass() != LoopPass::kQuit) return;
  emscripten_cancel_main_loop();
  std::function<void()> finish = std::move(g_finish);
  g_pass = nullptr;
  finish();
  EM_ASM({
    if (Module.rivulonClosed) Module.rivulonClosed();
  });
}

}  // namespace

void RunMainLoop(std::function<LoopPass()> pass, std::function<void()> finish) {
  g_pass = std::move(pass);
  g_finish = std::move(finish);
  // 0 frames per second: the browser's animation frames. The last argument unwinds the caller's
  // stack and returns to the browser; the caller never continues.
  emscripten_set_main_loop(OneFrame, 0, 1);
}

SavesKept SavesKeptHere() {
  // Module.rivulonSaveState (web/rivulon-pre.js): 0 kept, 1 unreadable, 2 elsewhere, 3 taken over.
  switch (EM_ASM_INT({ return Module.rivulonSaveState | 0; })) {
    case 0: return SavesKept::kYes;
    case 1: return SavesKept::kUnreadable;
    case 2: return SavesKept::kElsewhere;
    default: return SavesKept::kTakenOver;
  }
}

void PersistWrittenFiles() {
  EM_ASM({
    if (Module.rivulonPersist) Module.rivulonPersist();
  });
}

}  // namespace plat
