// debughost: the outside viewer of the engine's debug reports. Listens on the debug channel (a
// socket only the current user can reach) and prints every message it receives on its own line.
// Relies on platform/debugchannel.h and tools/common (command line).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../common/Cli.h"
#include "platform/debugchannel.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Listens for the debug reports of Rivulon programs and prints each on its own line.",
               "debughost"};
  app.footer(
      "The variable RIVULON_DEBUG_SOCKET changes the default channel for listener and senders.");
  std::string socketPath;
  long count = -1;
  app.add_option(
      "--socket", socketPath,
      "listen on PATH instead of the default channel (" + plat::DebugChannelPath() + ")");
  app.add_option("--count", count, "exit after N messages")->check(CLI::Range(1L, 0x7FFFFFFFL));
  if (const int code = ParseToolLine(app, argc, argv); code >= 0) return code;
  plat::DebugListener listener;
  if (!listener.Open(socketPath)) {
    std::fprintf(stderr, "debughost: cannot listen on %s (another viewer running?)\n",
                 socketPath.empty() ? plat::DebugChannelPath().c_str() : socketPath.c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::fprintf(stderr, "debughost: listening on %s\n", listener.Path().c_str());
  std::string message;
  while (!g_stop && count != 0) {
    if (!listener.Receive(message, 200)) continue;
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (count > 0) --count;
  }
  return 0;
}
