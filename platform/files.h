// Plain files with the semantics of the Windows file calls the engine was designed on: open
// existing / create always / open always, read, write, seek from start, current or end, size,
// flush and close over a small integer handle. Paths may be written Windows-style
// ("data\\config.dat"); backslashes are mapped to slashes for the host. Also the atomic writer
// that every file the game keeps is saved through (temporary file beside the target, flush,
// rename over it). posix/Files.cpp and windows/Files.cpp implement it; the atomic writer's
// members that only write through the handle are in common/AtomicFile.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

using FileHandle = intptr_t;
constexpr FileHandle kInvalidFile = -1;
constexpr uint32_t kInvalidFileSize = 0xFFFFFFFFu;        // INVALID_FILE_SIZE
constexpr uint32_t kInvalidSetFilePointer = 0xFFFFFFFFu;  // INVALID_SET_FILE_POINTER

// Desired access, as GENERIC_READ / GENERIC_WRITE.
enum FileAccess : uint32_t { kAccessRead = 1, kAccessWrite = 2, kAccessReadWrite = 3 };
// Creation disposition.
enum class FileCreation { OpenExisting, CreateAlways, OpenAlways };
// Seek origins, as FILE_BEGIN, FILE_CURRENT, FILE_END.
enum FileOrigin : int { kFileBegin = 0, kFileCurrent = 1, kFileEnd = 2 };

// Windows-style error numbers reported by LastFileError (the values the engine prints).
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorTooManyOpenFiles = 4;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorInvalidHandle = 6;
constexpr uint32_t kErrorWriteProtect = 19;
constexpr uint32_t kErrorGenFailure = 31;
constexpr uint32_t kErrorDiskFull = 112;
constexpr uint32_t kErrorInvalidParameter = 87;

// The host path for a Windows-style path: every backslash becomes a slash.
std::string HostPath(const char* path);

// Opens a file (others may read it meanwhile). Directories are refused. Returns kInvalidFile on
// failure and sets LastFileError.
FileHandle OpenFile(const char* path, uint32_t access, FileCreation creation);
// The error number of the last failed call of this header on this thread (0 after success).
uint32_t LastFileError();
// Reads up to `count` bytes at the file position; `*got` receives the number read (0 at the end).
// False only on an error (bad handle, not readable).
bool ReadFile(FileHandle file, void* buffer, uint32_t count, uint32_t* got);
// Writes `count` bytes; `*written` receives the number written. False on an error or short write.
bool WriteFile(FileHandle file, const void* buffer, uint32_t count, uint32_t* written);
// Moves the file position; returns the new position (low 32 bits), or kInvalidSetFilePointer when
// the handle is bad, the origin unknown or the result would be negative (position unchanged).
uint32_t SetFilePointer(FileHandle file, int32_t distance, int origin);
// The size of the whole file (low 32 bits), or kInvalidFileSize on a bad handle.
uint32_t GetFileSize(FileHandle file);
// Pushes written data to the disk. False on a bad handle or when the system refuses.
bool FlushFile(FileHandle file);
// Closes the handle. False when it was not open.
bool CloseFile(FileHandle file);
// True when a file or directory exists at the (Windows-style) path.
bool PathExists(const char* path);
// Creates one directory (0755 before umask). True when it exists afterwards.
bool CreateDirectory(const char* path);
// Removes a file. False when it could not be removed.
bool DeleteFile(const char* path);
// Renames a file (on the same file system); an existing `to` is replaced. False when it failed.
bool MoveFile(const char* from, const char* to);

// Writes a file so that the target holds either its old or its new contents whole, whatever
// happens meanwhile: the data goes to a temporary file beside the target, which is flushed and
// then renamed over it. Not committing (or destroying the writer first) removes the temporary
// file and leaves the target untouched.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file for `path`. False (nothing created) when that fails or a write is
  // already in progress.
  bool Begin(const char* path);
  // The temporary file's handle for writing, kInvalidFile when no write is in progress.
  FileHandle Handle() const { return handle_; }
  // Writes bytes to the temporary file; a failed or short write makes Commit fail.
  bool Write(const void* data, size_t size);
  // Marks the write as failed (a caller's own write through Handle() came up short).
  void MarkFailed() { failed_ = true; }
  // Flushes, closes and renames the temporary file over the target. False (target untouched,
  // temporary removed) when any write failed, or flushing or renaming fails.
  bool Commit();
  // Drops the temporary file; the target is untouched.
  void Abandon();
  bool InProgress() const { return handle_ != kInvalidFile; }

 private:
  FileHandle handle_ = kInvalidFile;
  std::string target_;
  std::string temp_;
  bool failed_ = false;
};

// Takes an exclusive lock on an open file for as long as the handle stays open (closing it, or the
// process ending, lets it go). False at once when another handle holds it, of another process or
// of this one: two programs that share files tell each other apart this way.
bool LockOpenFile(FileHandle file);

// Removes from `folder` (not its subfolders) the temporary files that saves interrupted by a crash
// or a kill left behind: regular files named like AtomicFile's, "NAME.tmp-PID-N", whose process
// PID no longer runs (a running program, this one or another, may still be writing its own).
// Nothing else is touched. Returns the number removed.
int RemoveLeftoverTempFiles(const char* folder);

// Writes `size` bytes as the whole new contents of `path` through AtomicFile. False when the
// previous file is still in place.
bool WriteFileAtomic(const char* path, const void* data, size_t size);

}  // namespace plat
