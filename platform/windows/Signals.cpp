// The termination signals of platform/signals.h on Windows: the C runtime's SIGINT (Ctrl+C in the
// console the game was started from) and SIGTERM, through its signal(); Windows has no SIGHUP.
#include <csignal>
#include <initializer_list>

#include "platform/signals.h"

namespace plat {
namespace {

volatile std::sig_atomic_t g_pending = 0;  // the signal not yet taken
volatile std::sig_atomic_t g_taken = 0;    // a signal was taken: the program is closing

void OnQuitSignal(int sig) {
  if (g_pending || g_taken) {
    // Asked again while closing: the signal does what it would do without us.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  g_pending = sig;
  // The runtime resets the handler before calling it: catch the next one too.
  std::signal(sig, OnQuitSignal);
}

}  // namespace

void CatchQuitSignals() {
  for (int sig : {SIGTERM, SIGINT}) std::signal(sig, OnQuitSignal);
}

int TakeQuitSignal() {
  const int sig = g_pending;
  if (sig) {
    g_taken = 1;
    g_pending = 0;
  }
  return sig;
}

}  // namespace plat
