// Plain files of platform/files.h on Windows: the file calls themselves (CreateFileW and the
// rest) on UTF-16 names made from our UTF-8 paths, and the atomic writer (temporary file beside
// the target, FlushFileBuffers, MoveFileExW with replace and write-through; the replaced file's
// attributes are carried over to the new one).
#include "platform/files.h"

#include <atomic>
#include <cstdio>

#include "platform/common/TempNames.h"
#include "platform/windows/WinApi.h"

namespace plat {
namespace {

thread_local uint32_t t_lastError = 0;

// Windows' own error numbers are the ones files.h reports; a few are folded into them.
bool Fail(DWORD err) {
  switch (err) {
    case ERROR_HANDLE_DISK_FULL: err = kErrorDiskFull; break;
    case ERROR_NEGATIVE_SEEK: err = kErrorInvalidParameter; break;
    case 0: err = kErrorGenFailure; break;
    default: break;
  }
  t_lastError = err;
  return false;
}

bool FailLast() { return Fail(::GetLastError()); }

bool Succeed() {
  t_lastError = 0;
  return true;
}

HANDLE AsHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

bool ValidHandle(FileHandle file) { return file != kInvalidFile && file != 0; }

std::wstring WidePath(const char* path) { return win::Wide(HostPath(path)); }

}  // namespace

std::string HostPath(const char* path) {
  std::string out = path ? path : "";
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

FileHandle OpenFile(const char* path, uint32_t access, FileCreation creation) {
  DWORD desired = 0;
  if (access == kAccessRead) desired = GENERIC_READ;
  else if (access == kAccessWrite) desired = GENERIC_WRITE;
  else if (access == kAccessReadWrite) desired = GENERIC_READ | GENERIC_WRITE;
  else {
    Fail(ERROR_INVALID_PARAMETER);
    return kInvalidFile;
  }
  DWORD disposition = OPEN_EXISTING;
  if (creation == FileCreation::CreateAlways) disposition = CREATE_ALWAYS;
  if (creation == FileCreation::OpenAlways) disposition = OPEN_ALWAYS;
  const std::wstring wide = WidePath(path);
  if (wide.empty()) {
    Fail(ERROR_FILE_NOT_FOUND);
    return kInvalidFile;
  }
  // Others may read, write and rename meanwhile, as on POSIX: a save may replace a file that is
  // open for reading.
  HANDLE h =
      ::CreateFileW(wide.c_str(), desired, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    FailLast();
    return kInvalidFile;
  }
  Succeed();
  return reinterpret_cast<FileHandle>(h);
}

uint32_t LastFileError() { return t_lastError; }

bool ReadFile(FileHandle file, void* buffer, uint32_t count, uint32_t* got) {
  if (got) *got = 0;
  if (!ValidHandle(file)) return Fail(ERROR_INVALID_HANDLE);
  DWORD n = 0;
  if (!::ReadFile(AsHandle(file), buffer, count, &n, nullptr)) {
    if (got) *got = n;
    return FailLast();
  }
  if (got) *got = n;
  return Succeed();
}

bool WriteFile(FileHandle file, const void* buffer, uint32_t count, uint32_t* written) {
  if (written) *written = 0;
  if (!ValidHandle(file)) return Fail(ERROR_INVALID_HANDLE);
  DWORD n = 0;
  const bool ok = ::WriteFile(AsHandle(file), buffer, count, &n, nullptr);
  if (written) *written = n;
  if (!ok) return FailLast();
  if (n != count) return Fail(ERROR_DISK_FULL);
  return Succeed();
}

uint32_t SetFilePointer(FileHandle file, int32_t distance, int origin) {
  if (!ValidHandle(file)) {
    Fail(ERROR_INVALID_HANDLE);
    return kInvalidSetFilePointer;
  }
  DWORD method;
  switch (origin) {
    case kFileBegin: method = FILE_BEGIN; break;
    case kFileCurrent: method = FILE_CURRENT; break;
    case kFileEnd: method = FILE_END; break;
    default: Fail(ERROR_INVALID_PARAMETER); return kInvalidSetFilePointer;
  }
  LARGE_INTEGER move, now;
  move.QuadPart = distance;
  if (!::SetFilePointerEx(AsHandle(file), move, &now, method)) {
    FailLast();
    return kInvalidSetFilePointer;
  }
  Succeed();
  return static_cast<uint32_t>(static_cast<uint64_t>(now.QuadPart) & 0xFFFFFFFFu);
}

uint32_t GetFileSize(FileHandle file) {
  if (!ValidHandle(file)) {
    Fail(ERROR_INVALID_HANDLE);
    return kInvalidFileSize;
  }
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(AsHandle(file), &size)) {
    FailLast();
    return kInvalidFileSize;
  }
  Succeed();
  return static_cast<uint32_t>(static_cast<uint64_t>(size.QuadPart) & 0xFFFFFFFFu);
}

bool FlushFile(FileHandle file) {
  if (!ValidHandle(file)) return Fail(ERROR_INVALID_HANDLE);
  if (!::FlushFileBuffers(AsHandle(file))) return FailLast();
  return Succeed();
}

bool LockOpenFile(FileHandle file) {
  if (!ValidHandle(file)) return Fail(ERROR_INVALID_HANDLE);
  // A byte range lock belongs to the handle: a second handle in this process is refused too.
  OVERLAPPED at{};
  if (!::LockFileEx(AsHandle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &at))
    return FailLast();
  return Succeed();
}

bool CloseFile(FileHandle file) {
  if (!ValidHandle(file)) return Fail(ERROR_INVALID_HANDLE);
  if (!::CloseHandle(AsHandle(file))) return FailLast();
  return Succeed();
}

bool PathExists(const char* path) {
  const std::wstring wide = WidePath(path);
  return !wide.empty() && ::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CreateDirectory(const char* path) {
  const std::wstring wide = WidePath(path);
  if (::CreateDirectoryW(wide.c_str(), nullptr)) return Succeed();
  const DWORD err = ::GetLastError();
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (err == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return Succeed();
  return Fail(err);
}

bool DeleteFile(const char* path) {
  if (!::DeleteFileW(WidePath(path).c_str())) return FailLast();
  return Succeed();
}

bool MoveFile(const char* from, const char* to) {
  if (!::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING))
    return FailLast();
  return Succeed();
}

// A temporary file that a running save still holds cannot be deleted: AtomicFile opens it without
// sharing, so Windows refuses the deletion, and only the files of ended saves go.
int RemoveLeftoverTempFiles(const char* folder) {
  std::string dir = HostPath(folder);
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(win::Wide(dir + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  const long self = static_cast<long>(::GetCurrentProcessId());
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    const std::string name = win::Utf8(found.cFileName);
    const long owner = TempFileOwner(name.c_str());
    if (owner <= 0 || owner == self) continue;
    if (::DeleteFileW(win::Wide(dir + name).c_str())) ++removed;
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return removed;
}

// ---- AtomicFile ----

namespace {
// The attributes a replaced file hands on to its successor. Read-only is not among them: a
// read-only target refuses the replacement, as Windows' own rename does.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
}  // namespace

bool AtomicFile::Begin(const char* path) {
  if (InProgress()) return false;
  target_ = HostPath(path);
  if (target_.empty()) return Fail(ERROR_FILE_NOT_FOUND);
  static std::atomic<unsigned> counter{0};
  DWORD err = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 16 && err == ERROR_FILE_EXISTS; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%lu-%u",
                  static_cast<unsigned long>(::GetCurrentProcessId()), counter.fetch_add(1));
    temp_ = target_ + suffix;
    HANDLE h = ::CreateFileW(win::Wide(temp_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<FileHandle>(h);
      failed_ = false;
      return Succeed();
    }
    err = ::GetLastError();
  }
  temp_.clear();
  return Fail(err);
}

bool AtomicFile::Commit() {
  if (!InProgress()) return false;
  bool ok = !failed_ && ::FlushFileBuffers(AsHandle(handle_));
  DWORD err = ok ? 0 : (failed_ ? ERROR_WRITE_FAULT : ::GetLastError());
  if (!::CloseHandle(AsHandle(handle_)) && ok) {
    ok = false;
    err = ::GetLastError();
  }
  handle_ = kInvalidFile;
  const std::wstring temp = win::Wide(temp_), target = win::Wide(target_);
  if (ok) {
    const DWORD old = ::GetFileAttributesW(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) {
      ok = false;  // refused here, as Windows refuses it (Wine would replace it)
      err = ERROR_ACCESS_DENIED;
    } else if (old != INVALID_FILE_ATTRIBUTES && (old & kKeptAttributes)) {
      ::SetFileAttributesW(temp.c_str(), old & kKeptAttributes);
    }
    if (ok && !::MoveFileExW(temp.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      ok = false;
      err = ::GetLastError();
    }
  }
  if (!ok) {
    ::DeleteFileW(temp.c_str());
    temp_.clear();
    return Fail(err);
  }
  temp_.clear();
  return Succeed();
}

void AtomicFile::Abandon() {
  if (!InProgress()) return;
  ::CloseHandle(AsHandle(handle_));
  handle_ = kInvalidFile;
  ::DeleteFileW(win::Wide(temp_).c_str());
  temp_.clear();
}

}  // namespace plat
