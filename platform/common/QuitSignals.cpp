// The termination signals' state: one signal waiting to be taken, and how many came.
#include "platform/common/QuitSignals.h"

#include <csignal>

#include "platform/signals.h"

namespace plat {
namespace {

volatile std::sig_atomic_t g_pending = 0;  // the signal not yet taken
volatile std::sig_atomic_t g_count = 0;    // signals that came (only 0, 1, 2 are needed)

// A player or a system that ends a program often asks twice in a row (Ctrl+C twice, TERM then
// HUP at logout): the second is still a request to close, with the saves. Only a third, while
// the close goes on, ends the program at once (it may be stuck).
constexpr std::sig_atomic_t kSignalsBeforeForce = 2;

}  // namespace

bool NoteQuitSignal(int sig) {
  if (g_count >= kSignalsBeforeForce) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return false;
  }
  g_count = g_count + 1;
  // The first signal is the one the program closes for; a second one joins it.
  if (g_count == 1) g_pending = sig;
  return true;
}

int TakeQuitSignal() {
  const int sig = g_pending;
  if (sig) g_pending = 0;
  return sig;
}

}  // namespace plat
