// The debug channel of platform/debugchannel.h: Unix-domain datagrams to a socket in a folder
// only the current user can enter.
#include "platform/debugchannel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {
namespace {

// The socket's file name, placed inside whichever private folder DebugChannelPath picks.
const char kSocketName[] = "rivulon-debughost.sock";

// A folder that exists, is not a link, belongs to us and is closed to everybody else.
bool IsPrivateFolder(const std::string& dir) {
  // lstat rather than stat, so a symbolic link to a folder is refused instead of followed; (mode &
  // 077) == 0 means group and others have no permission bits at all.
  struct stat st;
  if (::lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Refuses an empty path and one that would not fit sun_path together with its terminating NUL; the
// copy of size + 1 bytes includes that NUL.
bool FillAddress(const std::string& path, sockaddr_un& addr) {
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

// Order of choice: RIVULON_DEBUG_SOCKET taken as given and unchecked, then XDG_RUNTIME_DIR when it
// is private, then /tmp/rivulon-UID made with 0700. When that folder exists but is not private
// (say another user made it), the result is empty and FillAddress rejects it.
std::string DebugChannelPath() {
  if (const char* forced = std::getenv("RIVULON_DEBUG_SOCKET"); forced && *forced) return forced;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    if (IsPrivateFolder(runtime)) return std::string(runtime) + "/" + kSocketName;
  }
  std::string dir = "/tmp/rivulon-" + std::to_string(::getuid());
  ::mkdir(dir.c_str(), 0700);
  if (!IsPrivateFolder(dir)) return std::string();
  return dir + "/" + kSocketName;
}

// Each message opens a fresh unbound socket, sends one datagram without blocking and closes it;
// false when nobody listens, the send would block, or fewer bytes went out than asked.
bool SendDebugMessage(const void* data, size_t size) {
  sockaddr_un addr;
  if (!FillAddress(DebugChannelPath(), addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ssize_t sent = ::sendto(fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  ::close(fd);
  return sent >= 0 && static_cast<size_t>(sent) == size;
}

DebugListener::~DebugListener() { Close(); }

bool DebugListener::Open(const std::string& path) {
  // Opening again first releases any socket held before, including its file.
  Close();
  std::string where = path.empty() ? DebugChannelPath() : path;
  sockaddr_un addr;
  if (!FillAddress(where, addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A socket file nobody listens on is stale and replaced; a live one belongs to another viewer.
  struct stat st;
  // An existing path must be a socket; a connect that succeeds proves a live listener, so only a
  // dead socket file is unlinked.
  if (::lstat(where.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      ::close(fd);
      return false;
    }
    int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool live =
        probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    if (probe >= 0) ::close(probe);
    if (live) {
      ::close(fd);
      return false;
    }
    ::unlink(where.c_str());
  }
  // The umask of 077 during bind keeps the new socket file closed to group and others.
  mode_t old = ::umask(077);
  int rc = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  ::umask(old);
  if (rc != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = where;
  return true;
}

// timeoutMs follows poll: negative waits without limit, 0 only checks. False on timeout or error;
// a datagram longer than the buffer is cut to its 65536 bytes by recv.
bool DebugListener::Receive(std::string& out, int timeoutMs) {
  if (fd_ < 0) return false;
  pollfd p{static_cast<int>(fd_), POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  char buf[65536];
  ssize_t n = ::recv(static_cast<int>(fd_), buf, sizeof buf, 0);
  if (n < 0) return false;
  out.assign(buf, static_cast<size_t>(n));
  return true;
}

// Unlinking the bound file here lets a later Open find no stale socket.
void DebugListener::Close() {
  if (fd_ < 0) return;
  ::close(static_cast<int>(fd_));
  ::unlink(path_.c_str());
  fd_ = -1;
  path_.clear();
}

}  // namespace plat
