// The termination signals' state: one signal waiting to be taken, and whether one was taken.
#include "platform/common/QuitSignals.h"

#include <csignal>

#include "platform/signals.h"

namespace plat {
namespace {

volatile std::sig_atomic_t g_pending = 0;  // the signal not yet taken
volatile std::sig_atomic_t g_taken = 0;    // a signal was taken: the program is closing

}  // namespace

bool NoteQuitSignal(int sig) {
  if (g_pending || g_taken) {
    // Asked again while closing (or before the first was seen): the signal does what it would do
    // without us.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return false;
  }
  g_pending = sig;
  return true;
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
