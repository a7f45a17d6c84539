// debughost: the outside viewer of the engine's debug reports. Listens on the debug channel (a
// socket only the current user can reach) and prints every message it receives on its own line.
// Relies on platform/debugchannel.h.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/debugchannel.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

void PrintUsage() {
  std::printf(
      "usage: debughost [--socket PATH] [--count N]\n"
      "Listens for the debug reports of Rivulon programs and prints each on its own line.\n"
      "  --socket PATH  listen on PATH instead of the default channel (%s)\n"
      "  --count N      exit after N messages\n"
      "The variable RIVULON_DEBUG_SOCKET changes the default channel for listener and senders.\n",
      plat::DebugChannelPath().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string socketPath;
  long count = -1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      PrintUsage();
      return 0;
    }
    if (!std::strcmp(argv[i], "--socket") && i + 1 < argc) {
      socketPath = argv[++i];
    } else if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
      count = std::strtol(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "debughost: unknown argument %s (see --help)\n", argv[i]);
      return 2;
    }
  }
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
