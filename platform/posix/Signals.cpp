// The termination signals of platform/signals.h.
#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

namespace plat {
namespace {

volatile std::sig_atomic_t g_pending = 0;  // the signal not yet taken
volatile std::sig_atomic_t g_taken = 0;    // a signal was taken: the program is closing

void OnQuitSignal(int sig) {
  if (g_pending || g_taken) {
    // Asked again while closing (or before the first was seen): the program may be stuck, so the
    // signal does what it would do without us.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  g_pending = sig;
}

}  // namespace

void CatchQuitSignals() {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction now {};
    if (::sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, nullptr);
  }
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
