// The debug channel: the engine's debug reports go to an outside viewer ("DebugHost"), never over
// a network port. On POSIX (posix/DebugChannel.cpp) the viewer listens on a Unix-domain datagram
// socket that only the current user can reach: in $XDG_RUNTIME_DIR, else in a 0700 folder
// /tmp/rivulon-<uid>. On Windows (windows/DebugChannel.cpp) it listens on a local message-mode
// named pipe, \\.\pipe\rivulon-debughost-<user>, one message per connection. The variable
// RIVULON_DEBUG_SOCKET names another path (tests use it; on Windows it becomes a pipe name).
// Sending never waits: with no listener, or a listener that is not keeping up, the message is
// dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// The socket path the viewer listens on and reports go to; empty when no safe folder exists.
std::string DebugChannelPath();

// Sends one message to the viewer. True when a listener took it; false at once otherwise.
bool SendDebugMessage(const void* data, size_t size);

// The viewer's end: receives the messages sent to DebugChannelPath.
class DebugListener {
 public:
  DebugListener() = default;
  ~DebugListener();
  DebugListener(const DebugListener&) = delete;
  DebugListener& operator=(const DebugListener&) = delete;

  // Binds the socket at `path` (DebugChannelPath when empty), replacing a stale one. False when
  // the path is unusable or another viewer is listening there.
  bool Open(const std::string& path = std::string());
  // Waits up to `timeoutMs` (-1: forever) for one message. True with the message in `out`; false
  // on time-out or error.
  bool Receive(std::string& out, int timeoutMs);
  // Stops listening and removes the socket file.
  void Close();
  const std::string& Path() const { return path_; }

 private:
  intptr_t fd_ = -1;                       // the socket (POSIX) or the pipe (Windows)
  [[maybe_unused]] void* wait_ = nullptr;  // Windows: the pipe's pending connection
                                           // (an OVERLAPPED of its own); unused on POSIX
  std::string path_;
};

}  // namespace plat
