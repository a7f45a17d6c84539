// The debug channel of platform/debugchannel.h on Windows: a local message-mode named pipe. The
// viewer keeps one pipe instance waiting for a connection, from Open on and again as soon as it has
// read a message; a sender connects, writes its message without waiting and closes. A sender that
// finds no listener, or finds it busy with another sender, drops its message.
// The pipe's name is predictable, so the pipe is guarded: the viewer creates it with a security
// descriptor that lets only the current user in, the sender connects with identification-only
// impersonation (a server of another user's making cannot act as the game's user), and the write
// is overlapped and given up after a moment (a server that does not read never freezes the game).
#include "platform/debugchannel.h"

#include <memory>
#include <vector>

#include "platform/windows/WinApi.h"

namespace plat {
namespace {

constexpr DWORD kBufferSize = 65536;
// How long a sender waits for its write to be taken before dropping the message.
constexpr DWORD kSendWaitMs = 20;
// CreateFileW's impersonation flags for a pipe client (winbase.h names them; given here so that
// the values are ours to read): SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION.
constexpr DWORD kSqosPresent = 0x00100000;
constexpr DWORD kSqosIdentification = 0x00010000;  // SecurityIdentification << 16

// A security descriptor whose access list allows the current user alone (no other user, no
// Everyone, not even administrators' default access).
class UserOnlySecurity {
 public:
  bool Build() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user_.resize(size);
    const bool got = size > 0 && ::GetTokenInformation(token, TokenUser, user_.data(), size, &size);
    ::CloseHandle(token);
    if (!got) return false;
    PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
    if (!::IsValidSid(sid)) return false;
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid);
    acl_.resize(aclSize);
    auto* acl = reinterpret_cast<ACL*>(acl_.data());
    return ::InitializeAcl(acl, aclSize, ACL_REVISION) &&
           ::AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) &&
           ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
           ::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE);
  }
  SECURITY_ATTRIBUTES* Attributes() {
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
    return &attributes_;
  }

 private:
  std::vector<unsigned char> user_;  // TOKEN_USER and the SID after it
  std::vector<unsigned char> acl_;
  SECURITY_DESCRIPTOR descriptor_{};
  SECURITY_ATTRIBUTES attributes_{};
};

// Characters a pipe name cannot hold become dashes.
std::string PipeName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c == '\\' || c == '/' || c == ':') c = '-';
  }
  return "\\\\.\\pipe\\" + out;
}

struct PendingConnect {
  OVERLAPPED overlapped{};
  bool connected = false;
  bool pending = false;
  ~PendingConnect() {
    if (overlapped.hEvent) ::CloseHandle(overlapped.hEvent);
  }
};

HANDLE PipeOf(intptr_t fd) { return reinterpret_cast<HANDLE>(fd); }

// Starts waiting for the next sender; true when one is connected already.
void Listen(HANDLE pipe, PendingConnect& wait) {
  wait.connected = false;
  wait.pending = false;
  ::ResetEvent(wait.overlapped.hEvent);
  if (::ConnectNamedPipe(pipe, &wait.overlapped)) {
    wait.connected = true;
    return;
  }
  const DWORD err = ::GetLastError();
  if (err == ERROR_PIPE_CONNECTED) wait.connected = true;
  else if (err == ERROR_IO_PENDING) wait.pending = true;
}

}  // namespace

std::string DebugChannelPath() {
  const std::string forced = win::Environment(L"RIVULON_DEBUG_SOCKET");
  if (!forced.empty()) {
    if (forced.rfind("\\\\.\\pipe\\", 0) == 0) return forced;
    return PipeName(forced);
  }
  std::string user = win::Environment(L"USERNAME");
  if (user.empty()) user = "user";
  return PipeName("rivulon-debughost-" + user);
}

bool SendDebugMessage(const void* data, size_t size) {
  if (size > kBufferSize) return false;
  const std::wstring name = win::Wide(DebugChannelPath());
  HANDLE pipe = ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED | kSqosPresent | kSqosIdentification, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return false;
  // One message of at most the listener's buffer into a fresh connection: our viewer takes it at
  // once. A server that keeps no buffer and does not read would hold a plain write for ever, so
  // the write is overlapped and cancelled when it is not done after a moment.
  DWORD mode = PIPE_READMODE_MESSAGE;
  ::SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr);
  OVERLAPPED write{};
  write.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!write.hEvent) {
    ::CloseHandle(pipe);
    return false;
  }
  DWORD sent = 0;
  bool ok = ::WriteFile(pipe, data, static_cast<DWORD>(size), &sent, &write);
  if (!ok && ::GetLastError() == ERROR_IO_PENDING) {
    if (::WaitForSingleObject(write.hEvent, kSendWaitMs) != WAIT_OBJECT_0) ::CancelIo(pipe);
    // Done, failed or cancelled: the result is final either way (a cancel completes at once).
    ok = ::GetOverlappedResult(pipe, &write, &sent, TRUE);
  } else if (ok) {
    ok = ::GetOverlappedResult(pipe, &write, &sent, FALSE);
  }
  ::CloseHandle(write.hEvent);
  ::CloseHandle(pipe);
  return ok && sent == size;
}

DebugListener::~DebugListener() { Close(); }

bool DebugListener::Open(const std::string& path) {
  Close();
  std::string where = path.empty() ? DebugChannelPath() : path;
  if (where.rfind("\\\\.\\pipe\\", 0) != 0) where = PipeName(where);
  // The first instance only: a pipe of that name that exists belongs to another viewer. Only the
  // current user may connect.
  UserOnlySecurity security;
  if (!security.Build()) return false;
  HANDLE pipe = ::CreateNamedPipeW(
      win::Wide(where).c_str(),
      PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
      kBufferSize, 0, security.Attributes());
  if (pipe == INVALID_HANDLE_VALUE) return false;
  auto wait = std::make_unique<PendingConnect>();
  wait->overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!wait->overlapped.hEvent) {
    ::CloseHandle(pipe);
    return false;
  }
  Listen(pipe, *wait);
  fd_ = reinterpret_cast<intptr_t>(pipe);
  wait_ = wait.release();
  path_ = where;
  return true;
}

bool DebugListener::Receive(std::string& out, int timeoutMs) {
  if (fd_ == -1 || !wait_) return false;
  HANDLE pipe = PipeOf(fd_);
  auto& wait = *static_cast<PendingConnect*>(wait_);
  const DWORD deadline = ::GetTickCount() + static_cast<DWORD>(timeoutMs < 0 ? 0 : timeoutMs);
  auto left = [&]() -> DWORD {
    if (timeoutMs < 0) return INFINITE;
    const DWORD now = ::GetTickCount();
    return static_cast<int32_t>(deadline - now) > 0 ? deadline - now : 0;
  };
  for (;;) {
    if (!wait.connected) {
      if (!wait.pending) Listen(pipe, wait);
      if (!wait.connected) {
        if (!wait.pending) return false;
        if (::WaitForSingleObject(wait.overlapped.hEvent, left()) != WAIT_OBJECT_0) return false;
        DWORD ignored = 0;
        wait.pending = false;
        if (!::GetOverlappedResult(pipe, &wait.overlapped, &ignored, FALSE)) continue;
        wait.connected = true;
      }
    }
    // One message per sender: read it (the sender may have closed already), then let go.
    char buf[kBufferSize];
    OVERLAPPED read{};
    read.hEvent = wait.overlapped.hEvent;
    ::ResetEvent(read.hEvent);
    DWORD n = 0;
    bool ok = ::ReadFile(pipe, buf, sizeof buf, &n, &read);
    if (!ok && ::GetLastError() == ERROR_IO_PENDING) {
      if (::WaitForSingleObject(read.hEvent, left()) != WAIT_OBJECT_0) {
        ::CancelIo(pipe);
        ::GetOverlappedResult(pipe, &read, &n, TRUE);
        return false;
      }
      ok = ::GetOverlappedResult(pipe, &read, &n, FALSE);
    }
    // Listening again at once: a pipe instance that is disconnected and not yet waiting for the
    // next connection turns senders away as busy, so the next sender must find it listening even
    // when the viewer has not called Receive again yet.
    ::DisconnectNamedPipe(pipe);
    Listen(pipe, wait);
    if (ok) {
      out.assign(buf, n);
      return true;
    }
    if (timeoutMs >= 0 && left() == 0) return false;
  }
}

void DebugListener::Close() {
  if (fd_ == -1) return;
  HANDLE pipe = PipeOf(fd_);
  ::CancelIo(pipe);
  ::DisconnectNamedPipe(pipe);
  ::CloseHandle(pipe);
  delete static_cast<PendingConnect*>(wait_);
  wait_ = nullptr;
  fd_ = -1;
  path_.clear();
}

}  // namespace plat
