// RawFile of engine/files/RawFile.h over the platform's file calls.
#include "engine/files/RawFile.h"

#include <algorithm>

// Both rights are cleared first, so a failed open keeps none from an earlier file. For the four
// known modes they are then set from the mode alone, even when the open failed; Readable and
// Writable also require IsOpen, so a failed open still refuses every read and write. A second Open
// on an open file changes nothing, so callers Close first.
int32_t RawFile::Open(const char* path, int32_t mode) {
  if (IsOpen()) return 0;
  canRead_ = canWrite_ = 0;
  mode_ = mode;
  plat::FileHandle file = plat::kInvalidFile;
  switch (mode) {
    case kModeRead:
      file = plat::OpenFile(path, plat::kAccessRead, plat::FileCreation::OpenExisting);
      break;
    case kModeWrite:
      file = plat::OpenFile(path, plat::kAccessWrite, plat::FileCreation::CreateAlways);
      break;
    case kModeAppend:
      file = plat::OpenFile(path, plat::kAccessWrite, plat::FileCreation::OpenAlways);
      // Append opens without truncating and moves the pointer to the end once, so the existing
      // contents stay ahead of the new data.
      if (file != plat::kInvalidFile) plat::SetFilePointer(file, 0, plat::kFileEnd);
      break;
    case kModeReadWrite:
      file = plat::OpenFile(path, plat::kAccessReadWrite, plat::FileCreation::CreateAlways);
      break;
    default: return 0;
  }
  canRead_ = (mode == kModeRead || mode == kModeReadWrite) ? 1 : 0;
  canWrite_ = mode != kModeRead ? 1 : 0;
  handle_ = file;
  return IsOpen() ? 1 : 0;
}

// The handle belongs to replacement_. Close gives it back through Abandon and Commit through the
// rename; neither uses CloseFile. Read rights stay off, so every read returns 0.
int32_t RawFile::OpenReplace(const char* path) {
  if (IsOpen()) return 0;
  canRead_ = canWrite_ = 0;
  mode_ = kModeWrite;
  if (!replacement_.Begin(path)) return 0;
  canWrite_ = 1;
  handle_ = replacement_.Handle();
  return 1;
}

bool RawFile::Commit() {
  if (!replacement_.InProgress()) return false;
  // The object reads as closed before the result is known, so after a failed Commit, Close has
  // nothing left to do.
  handle_ = plat::kInvalidFile;
  canRead_ = canWrite_ = 0;
  return replacement_.Commit();
}

int32_t RawFile::Close() {
  if (!IsOpen()) return 0;
  if (replacement_.InProgress()) replacement_.Abandon();
  else plat::CloseFile(handle_);
  handle_ = plat::kInvalidFile;
  return 1;
}

// Only the low `bytes` of the four-byte buffer are filled and the rest stay 0. A short read at the
// end therefore leaves 0 in the missing high bytes. Example: the bytes 0x34 0x12 read with 2 give
// 0x1234.
uint32_t RawFile::ReadLittle(int bytes) {
  if (!Readable()) return 0;
  unsigned char buf[4] = {0, 0, 0, 0};
  plat::ReadFile(handle_, buf, static_cast<uint32_t>(bytes), &lastRead_);
  return uint32_t{buf[0]} | uint32_t{buf[1]} << 8 | uint32_t{buf[2]} << 16 | uint32_t{buf[3]} << 24;
}

uint8_t RawFile::ReadU8() { return static_cast<uint8_t>(ReadLittle(1)); }
uint16_t RawFile::ReadU16() { return static_cast<uint16_t>(ReadLittle(2)); }
uint32_t RawFile::ReadU32() { return ReadLittle(4); }

uint32_t RawFile::Read(void* buffer, uint32_t count) {
  lastRead_ = 0;
  if (Readable()) plat::ReadFile(handle_, buffer, count, &lastRead_);
  return lastRead_;
}

uint32_t RawFile::ReadString(std::string& text) {
  text.clear();
  if (!Readable()) return 0;
  uint32_t length = ReadU32();
  // The length comes from the file: room is made only for what the file can still deliver.
  text.reserve(std::min(length, Remaining()));
  char chunk[4096];
  // Reading in 4096-byte chunks lets the string grow only as bytes arrive, and a short chunk ends
  // the loop. Remaining is measured after the length word, so a 100-byte file at position 4 that
  // claims 0xFFFFFFFF reserves 96 and returns 96.
  while (text.size() < length) {
    uint32_t want = std::min<uint32_t>(sizeof chunk, length - static_cast<uint32_t>(text.size()));
    uint32_t got = Read(chunk, want);
    text.append(chunk, got);
    if (got < want) break;
  }
  return static_cast<uint32_t>(text.size());
}

uint32_t RawFile::WriteBytes(const void* buffer, uint32_t count) {
  lastWrite_ = 0;
  if (!Writable()) return 0;
  plat::WriteFile(handle_, buffer, count, &lastWrite_);
  // A short write during a replacement marks it failed, so Commit later refuses to put a truncated
  // file over the target.
  if (lastWrite_ != count && replacement_.InProgress()) replacement_.MarkFailed();
  return lastWrite_;
}

uint32_t RawFile::WriteU16(uint16_t value) {
  unsigned char buf[2] = {static_cast<unsigned char>(value),
                          static_cast<unsigned char>(value >> 8)};
  return WriteBytes(buf, 2);
}

uint32_t RawFile::WriteU32(uint32_t value) {
  unsigned char buf[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                          static_cast<unsigned char>(value >> 16),
                          static_cast<unsigned char>(value >> 24)};
  return WriteBytes(buf, 4);
}

uint32_t RawFile::Write(const void* buffer, uint32_t count) { return WriteBytes(buffer, count); }

uint32_t RawFile::GetSize() const {
  if (!IsOpen()) return 0;
  uint32_t size = plat::GetFileSize(handle_);
  return size == plat::kInvalidFileSize ? 0 : size;
}

uint32_t RawFile::Tell() const {
  if (!IsOpen()) return 0;
  uint32_t pos = plat::SetFilePointer(handle_, 0, plat::kFileCurrent);
  return pos == plat::kInvalidSetFilePointer ? 0 : pos;
}

bool RawFile::SeekTo(uint32_t offset) {
  if (!IsOpen()) return false;
  // Seek in two steps when the offset does not fit the signed distance.
  if (offset > 0x7FFFFFFFu) {
    // Example: 0x80000005 first moves to 0x7FFFFFFF from the start, then 6 forward from there.
    // Only the second step's result decides the return value.
    plat::SetFilePointer(handle_, 0x7FFFFFFF, plat::kFileBegin);
    return plat::SetFilePointer(handle_, static_cast<int32_t>(offset - 0x7FFFFFFFu),
                                plat::kFileCurrent) != plat::kInvalidSetFilePointer;
  }
  return plat::SetFilePointer(handle_, static_cast<int32_t>(offset), plat::kFileBegin) !=
         plat::kInvalidSetFilePointer;
}

// Tell and GetSize both give 0 when closed or on failure, so those cases count as nothing
// remaining. A position past the end also gives 0 instead of wrapping.
uint32_t RawFile::Remaining() const {
  uint32_t size = GetSize();
  uint32_t pos = Tell();
  return pos < size ? size - pos : 0;
}

bool RawFile::AtEnd() const { return Remaining() == 0; }
