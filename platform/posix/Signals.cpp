// Installs the termination signals of platform/signals.h with sigaction; a signal the program was
// started with ignored (nohup) stays ignored.
#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

#include "platform/common/QuitSignals.h"

namespace plat {
namespace {

void OnQuitSignal(int sig) { NoteQuitSignal(sig); }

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

}  // namespace plat
