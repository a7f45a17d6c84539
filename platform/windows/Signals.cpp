// Installs the termination signals of platform/signals.h on Windows: the C runtime's SIGINT
// (Ctrl+C in the console the game was started from) and SIGTERM, through its signal(); Windows has
// no SIGHUP.
#include <csignal>
#include <initializer_list>

#include "platform/common/QuitSignals.h"
#include "platform/signals.h"

namespace plat {
namespace {

void OnQuitSignal(int sig) {
  // The runtime resets the handler before calling it: catch the next one too.
  if (NoteQuitSignal(sig)) std::signal(sig, OnQuitSignal);
}

}  // namespace

void CatchQuitSignals() {
  for (int sig : {SIGTERM, SIGINT}) std::signal(sig, OnQuitSignal);
}

}  // namespace plat
