// Plain files over POSIX descriptors with the Windows file-call semantics of platform/files.h,
// and the atomic writer (temporary file beside the target, fsync, rename).
#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host.h"
#include "platform/common/TempNames.h"

namespace plat {
namespace {

// Per-thread last error, set by every call through Fail or Succeed and read by LastFileError.
thread_local uint32_t t_lastError = 0;

// Errors not listed here, EEXIST among them, become kErrorGenFailure.
uint32_t ErrorFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kErrorPathNotFound;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return kErrorAccessDenied;
    case EBADF: return kErrorInvalidHandle;
    case EROFS: return kErrorWriteProtect;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kErrorDiskFull;
    case EINVAL: return kErrorInvalidParameter;
    default: return kErrorGenFailure;
  }
}

// Returns false so that callers can write return Fail(errno).
bool Fail(int err) {
  t_lastError = ErrorFromErrno(err);
  return false;
}

bool Succeed() {
  t_lastError = 0;
  return true;
}

int Fd(FileHandle file) { return static_cast<int>(file); }

// A handle is the descriptor itself; only values that fit an int are taken as valid.
bool ValidHandle(FileHandle file) { return file >= 0 && file <= INT32_MAX; }

}  // namespace

// Null becomes empty; backslashes become slashes, so "levels\\a.dat" names "levels/a.dat".
std::string HostPath(const char* path) {
  std::string out = path ? path : "";
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

// access must be exactly one of the three constants. CreateAlways creates or truncates, OpenAlways
// creates when missing, any other creation opens only an existing file.
FileHandle OpenFile(const char* path, uint32_t access, FileCreation creation) {
  int flags = O_CLOEXEC;
  if (access == kAccessRead) flags |= O_RDONLY;
  else if (access == kAccessWrite) flags |= O_WRONLY;
  else if (access == kAccessReadWrite) flags |= O_RDWR;
  else {
    Fail(EINVAL);
    return kInvalidFile;
  }
  if (creation == FileCreation::CreateAlways) flags |= O_CREAT | O_TRUNC;
  if (creation == FileCreation::OpenAlways) flags |= O_CREAT;
  const std::string host = HostPath(path);
  if (host.empty()) {
    Fail(ENOENT);
    return kInvalidFile;
  }
  int fd = ::open(host.c_str(), flags, 0666);
  if (fd < 0) {
    Fail(errno);
    return kInvalidFile;
  }
  struct stat st;
  // A folder can be opened read-only, so it is refused here with access denied.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    Fail(EACCES);
    return kInvalidFile;
  }
  Succeed();
  return fd;
}

uint32_t LastFileError() { return t_lastError; }

// Reads until count bytes or end of file; a short read at end of file still succeeds with *got
// below count. EINTR is retried, and on an error *got still holds the bytes read before it.
bool ReadFile(FileHandle file, void* buffer, uint32_t count, uint32_t* got) {
  if (got) *got = 0;
  if (!ValidHandle(file)) return Fail(EBADF);
  uint32_t total = 0;
  auto* out = static_cast<unsigned char*>(buffer);
  while (total < count) {
    ssize_t n = ::read(Fd(file), out + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (got) *got = total;
      return Fail(errno);
    }
    if (n == 0) break;
    total += static_cast<uint32_t>(n);
  }
  if (got) *got = total;
  return Succeed();
}

bool WriteFile(FileHandle file, const void* buffer, uint32_t count, uint32_t* written) {
  if (written) *written = 0;
  if (!ValidHandle(file)) return Fail(EBADF);
  uint32_t total = 0;
  const auto* in = static_cast<const unsigned char*>(buffer);
  while (total < count) {
    ssize_t n = ::write(Fd(file), in + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (written) *written = total;
      return Fail(errno);
    }
    // A write that makes no progress is reported as a full disk rather than looped on.
    if (n == 0) {
      if (written) *written = total;
      return Fail(ENOSPC);
    }
    total += static_cast<uint32_t>(n);
  }
  if (written) *written = total;
  return Succeed();
}

uint32_t SetFilePointer(FileHandle file, int32_t distance, int origin) {
  if (!ValidHandle(file)) {
    Fail(EBADF);
    return kInvalidSetFilePointer;
  }
  int whence;
  switch (origin) {
    case kFileBegin: whence = SEEK_SET; break;
    case kFileCurrent: whence = SEEK_CUR; break;
    case kFileEnd: whence = SEEK_END; break;
    default: Fail(EINVAL); return kInvalidSetFilePointer;
  }
  off_t pos = ::lseek(Fd(file), static_cast<off_t>(distance), whence);
  if (pos < 0) {
    Fail(errno);
    return kInvalidSetFilePointer;
  }
  Succeed();
  // Only the low 32 bits of the position are returned: at 0x100000010 the result is 0x10.
  return static_cast<uint32_t>(static_cast<uint64_t>(pos) & 0xFFFFFFFFu);
}

uint32_t GetFileSize(FileHandle file) {
  if (!ValidHandle(file)) {
    Fail(EBADF);
    return kInvalidFileSize;
  }
  struct stat st;
  if (::fstat(Fd(file), &st) != 0) {
    Fail(errno);
    return kInvalidFileSize;
  }
  Succeed();
  return static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

bool FlushFile(FileHandle file) {
  if (!ValidHandle(file)) return Fail(EBADF);
  if (::fsync(Fd(file)) != 0) return Fail(errno);
  return Succeed();
}

bool LockOpenFile(FileHandle file) {
  if (!ValidHandle(file)) return Fail(EBADF);
  // flock's lock belongs to the open file, so a second open in this process is refused too.
  if (::flock(int(file), LOCK_EX | LOCK_NB) != 0) return Fail(errno);
  return Succeed();
}

bool CloseFile(FileHandle file) {
  if (!ValidHandle(file)) return Fail(EBADF);
  // EINTR from close is not reported as a failure.
  if (::close(Fd(file)) != 0 && errno != EINTR) return Fail(errno);
  return Succeed();
}

bool PathExists(const char* path) {
  struct stat st;
  return ::stat(HostPath(path).c_str(), &st) == 0;
}

bool CreateDirectory(const char* path) {
  const std::string host = HostPath(path);
  if (::mkdir(host.c_str(), 0755) == 0) return Succeed();
  struct stat st;
  // An existing folder counts as success; an existing plain file fails with kErrorGenFailure,
  // since EEXIST has no entry of its own.
  if (errno == EEXIST && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Succeed();
  return Fail(errno);
}

// A removed or renamed file changes what lasts as much as a written one: in a browser the
// change goes on to IndexedDB too (a reverted level would come back after a reload otherwise).
bool DeleteFile(const char* path) {
  if (::unlink(HostPath(path).c_str()) != 0) return Fail(errno);
  PersistWrittenFiles();
  return Succeed();
}

bool MoveFile(const char* from, const char* to) {
  if (::rename(HostPath(from).c_str(), HostPath(to).c_str()) != 0) return Fail(errno);
  PersistWrittenFiles();
  return Succeed();
}

// ---- AtomicFile ----

namespace {

// The file a path finally names: a symbolic link is followed (also one whose target does not exist
// yet), so that replacing the file keeps the link and writes where it points.
std::string FollowLinks(std::string path) {
  // At most 40 links are followed, which stops link loops. A relative target is joined to the
  // link's own folder: "saves/cur" pointing to "../old" becomes "saves/../old".
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    // A size of 0 (as some special file systems report) gets a 4096-byte buffer; a result that
    // fills the buffer is taken as cut off and the current path kept.
    std::string target(size_t(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || size_t(n) >= target.size()) return path;
    target.resize(size_t(n));
    if (target[0] != '/') {
      const size_t slash = path.find_last_of('/');
      if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
    }
    path = target;
  }
  return path;
}

}  // namespace

// Refused while a write is in progress. The temporary is target plus ".tmp-PID-N", created with
// O_EXCL; up to 16 names are tried, and any error other than EEXIST stops at once.
bool AtomicFile::Begin(const char* path) {
  if (InProgress()) return false;
  target_ = HostPath(path);
  if (target_.empty()) return Fail(ENOENT);
  target_ = FollowLinks(target_);
  // A file that is replaced keeps its permissions; a new one gets the usual 0666 less the umask.
  struct stat old {};
  const bool replacing = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u", static_cast<long>(::getpid()),
                  counter.fetch_add(1));
    temp_ = target_ + suffix;
    int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (replacing) ::fchmod(fd, old.st_mode & 07777);
      handle_ = fd;
      failed_ = false;
      return Succeed();
    }
    if (errno != EEXIST) break;
  }
  int err = errno;
  temp_.clear();
  return Fail(err);
}

// The data is synced and closed before the rename, so the target holds either the old or the
// complete new content. On any failure the first error is kept (EIO when errno is 0) and the
// temporary is removed.
bool AtomicFile::Commit() {
  if (!InProgress()) return false;
  bool ok = !failed_ && ::fsync(Fd(handle_)) == 0;
  int err = ok ? 0 : (errno ? errno : EIO);
  if (::close(Fd(handle_)) != 0 && ok) {
    ok = false;
    err = errno;
  }
  handle_ = kInvalidFile;
  if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp_.c_str());
    temp_.clear();
    return Fail(err);
  }
  // Make the rename itself durable: flush the folder that holds the target.
  std::string dir = target_;
  size_t slash = dir.find_last_of('/');
  // The folder of "/a" is "/", of a bare "a" it is ".".
  dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  temp_.clear();
  PersistWrittenFiles();  // in a browser: on to IndexedDB
  return Succeed();
}

// Closes and removes the temporary and leaves the target untouched.
void AtomicFile::Abandon() {
  if (!InProgress()) return;
  ::close(Fd(handle_));
  handle_ = kInvalidFile;
  ::unlink(temp_.c_str());
  temp_.clear();
}

int RemoveLeftoverTempFiles(const char* folder) {
  const std::string dir = HostPath(folder);
  DIR* list = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!list) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(list)) {
    // TempFileOwner yields the process id in a temporary's name; 0 or less means the entry is no
    // temporary.
    const long owner = TempFileOwner(entry->d_name);
    if (owner <= 0) continue;
    // A process that still runs (or one we may not signal: another user's) keeps its files.
    if (::kill(pid_t(owner), 0) == 0 || errno != ESRCH) continue;
    const std::string path = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + entry->d_name;
    struct stat info {};
    // Only regular files are removed; links and folders under such a name are skipped.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(list);
  return removed;
}

}  // namespace plat
