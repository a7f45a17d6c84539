// RawFile: the plain file object for data on disk outside the archive (settings, levels,
// highscores, the archive's own directory): typed little-endian reads and writes over one handle,
// no messages, closed on destruction. Files the game keeps are written with OpenReplace and
// Commit so that a failed save never loses the previous file. Relies on platform/files.h.
#pragma once
#include <cstdint>
#include <string>

#include "platform/files.h"

class RawFile {
 public:
  // Open modes (FileStream numbers its modes differently).
  static constexpr int32_t kModeRead = 1;       // open existing, read
  static constexpr int32_t kModeWrite = 2;      // create or truncate, write
  static constexpr int32_t kModeAppend = 3;     // open or create, write at the end
  static constexpr int32_t kModeReadWrite = 4;  // create or truncate, read and write

  RawFile() = default;
  ~RawFile() { Close(); }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  // Opens `path` in `mode`. 0 without any change when a file is already open; 0 when the mode is
  // unknown or the file cannot be opened; 1 on success.
  int32_t Open(const char* path, int32_t mode);
  // Opens a temporary file beside `path` for writing (mode 2 rights); Commit puts it in place.
  // 0 when a file is already open or the temporary file cannot be created.
  int32_t OpenReplace(const char* path);
  // For a file opened with OpenReplace: flushes, closes and renames it over the target. False
  // when any write came up short or the rename failed; the target then keeps its old contents.
  bool Commit();
  // Closes the file (a replacement that was not committed is dropped). 1, or 0 when not open.
  int32_t Close();
  bool IsOpen() const { return handle_ != plat::kInvalidFile; }

  // Typed reads: 0 when closed or not readable; bytes the end of the file withholds read as 0.
  uint8_t ReadU8();
  uint16_t ReadU16();
  uint32_t ReadU32();
  // Reads up to `count` bytes; returns the number delivered (0 when closed or not readable).
  uint32_t Read(void* buffer, uint32_t count);
  // Reads a sized string (u32 length, then the bytes) into `text`; returns the bytes read, fewer
  // than the length when the file ends first. Never reserves more than the file still holds.
  uint32_t ReadString(std::string& text);

  // Writes return the bytes written: 0 when closed or not writable.
  uint32_t WriteU16(uint16_t value);
  uint32_t WriteU32(uint32_t value);
  uint32_t Write(const void* buffer, uint32_t count);

  uint32_t LastReadCount() const { return lastRead_; }
  uint32_t LastWriteCount() const { return lastWrite_; }
  int32_t Mode() const { return mode_; }
  // Size of the whole file, 0 when closed.
  uint32_t GetSize() const;
  // Current position, 0 when closed.
  uint32_t Tell() const;
  // Moves to `offset` from the start. False when closed.
  bool SeekTo(uint32_t offset);
  // True when closed or the position is at or past the end of the file.
  bool AtEnd() const;
  // Bytes between the position and the end of the file (0 when closed).
  uint32_t Remaining() const;

 private:
  bool Readable() const { return IsOpen() && canRead_; }
  bool Writable() const { return IsOpen() && canWrite_; }
  uint32_t ReadLittle(int bytes);
  uint32_t WriteBytes(const void* buffer, uint32_t count);

  int32_t canRead_ = 0;
  int32_t canWrite_ = 0;
  int32_t mode_ = 0;
  uint32_t lastRead_ = 0;
  uint32_t lastWrite_ = 0;
  plat::FileHandle handle_ = plat::kInvalidFile;
  plat::AtomicFile replacement_;
};
