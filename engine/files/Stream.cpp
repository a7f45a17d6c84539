// The typed and text operations of Stream, and FileStream's primitives over the platform's files.
#include "engine/files/Stream.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

// ---- Stream: primitives ----

bool Stream::Open(const char*, int32_t) { return false; }
// The base primitives deliver nothing. The text readers stop on the end flag, and only a
// subclass's Read sets it here.
uint32_t Stream::Read(void*, uint32_t) { return 0; }
uint32_t Stream::Write(const void*, uint32_t) { return 0; }
int32_t Stream::Seek(int32_t, int32_t) { return 0; }

// ---- Stream: typed reads and writes ----

namespace {
// Byte 0 is the least significant, so 0x78 0x56 0x34 0x12 give 0x12345678 whatever the host's byte
// order.
uint32_t FromLittle(const unsigned char* b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}
void ToLittle(uint32_t v, unsigned char* b) {
  b[0] = static_cast<unsigned char>(v);
  b[1] = static_cast<unsigned char>(v >> 8);
  b[2] = static_cast<unsigned char>(v >> 16);
  b[3] = static_cast<unsigned char>(v >> 24);
}
}  // namespace

uint8_t Stream::ReadU8() {
  // The buffer starts zeroed, so a byte the data withholds reads as 0.
  unsigned char b[4] = {0, 0, 0, 0};
  Read(b, 1);
  return b[0];
}

uint16_t Stream::ReadU16() {
  // The buffer has four bytes because FromLittle always reads four. The two bytes never filled
  // stay 0, so 0x34 0x12 give 0x1234.
  unsigned char b[4] = {0, 0, 0, 0};
  Read(b, 2);
  return static_cast<uint16_t>(FromLittle(b));
}

uint32_t Stream::ReadU32() {
  unsigned char b[4] = {0, 0, 0, 0};
  Read(b, 4);
  return FromLittle(b);
}

float Stream::ReadFloat() {
  // The float travels as its raw 32-bit pattern in little-endian order; memcpy moves the bits
  // without any numeric conversion.
  uint32_t bits = ReadU32();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A single byte has no byte order, so it is written as is.
uint32_t Stream::WriteU8(uint8_t value) { return Write(&value, 1); }

uint32_t Stream::WriteU16(uint16_t value) {
  unsigned char b[4];
  ToLittle(value, b);
  return Write(b, 2);
}

uint32_t Stream::WriteU32(uint32_t value) {
  unsigned char b[4];
  ToLittle(value, b);
  return Write(b, 4);
}

uint32_t Stream::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return WriteU32(bits);
}

// ---- Stream: texts ----

bool Stream::ReadLine(std::string& line) {
  // CR is dropped wherever it appears, not only before LF. A last line without LF still returns
  // true, and only reaching the end before any character returns false. Example: "ab\r\ncd" gives
  // "ab", then "cd", then false.
  line.clear();
  for (;;) {
    uint8_t c = ReadU8();
    if (end_) return !line.empty();
    if (c == 10) return true;
    if (c != 13) line += static_cast<char>(c);
  }
}

// The delimiters are consumed but never stored. The room test runs before storing so the last slot
// stays free for the terminator. Example: size 4 and "abcdef" store "abc", consume 'd' and return
// 4.
uint32_t Stream::ReadDelimited(char* buffer, uint32_t size, bool token, bool cstring) {
  uint32_t stored = 0;
  for (;;) {
    uint8_t c = ReadU8();
    if (end_) break;
    if (stored + 1 >= size) break;  // no room: the byte just read is lost
    // In this mode only a zero byte ends the text; CR, LF and ';' are kept as data.
    if (cstring) {
      if (c == 0) break;
    } else {
      if (c == 10) break;
      if (token && c == ';') break;
      if (c == 13) continue;
    }
    buffer[stored++] = static_cast<char>(c);
  }
  // With size 0 nothing is written, yet the result is still stored + 1.
  if (size > 0) buffer[stored] = '\0';
  return stored + 1;
}

bool Stream::ReadLineBuffer(char* buffer, uint32_t size) {
  ReadDelimited(buffer, size, false, false);
  // Always true, whether a line was found or the data had already ended.
  return true;
}

uint32_t Stream::ReadToken(char* buffer, uint32_t size) {
  return ReadDelimited(buffer, size, true, false);
}

uint32_t Stream::ReadCString(char* buffer, uint32_t size) {
  return ReadDelimited(buffer, size, false, true);
}

uint32_t Stream::ReadString(std::string& text) {
  text.clear();
  uint32_t length = ReadU32();
  // The length comes from the data: make room only for what the stream can still deliver.
  uint32_t size = GetSize();
  // A closed FileStream gives -1 from Tell and the invalid size from GetSize, and either one makes
  // remaining 0. Example: size 100 at position 4, after the length word, reserves at most 96.
  int32_t pos = Tell();
  uint32_t remaining =
      (pos >= 0 && size != plat::kInvalidFileSize && static_cast<uint32_t>(pos) < size)
          ? size - static_cast<uint32_t>(pos)
          : 0;
  text.reserve(std::min(length, remaining));
  char chunk[4096];
  while (text.size() < length) {
    uint32_t want = std::min<uint32_t>(sizeof chunk, length - static_cast<uint32_t>(text.size()));
    uint32_t got = Read(chunk, want);
    // Taking the minimum stops a Read that reports more than asked from appending past the chunk.
    text.append(chunk, std::min(got, want));
    // Stops on the end flag or a short chunk, so the result is below length when the data ends
    // early.
    if (end_ || got < want) break;
  }
  return static_cast<uint32_t>(text.size());
}

uint32_t Stream::WriteLine(const char* text) {
  uint32_t n = Write(text, static_cast<uint32_t>(std::strlen(text)));
  // The count adds Write's bytes and the two line-end bytes, each written separately.
  n += WriteU8(13);
  n += WriteU8(10);
  return n;
}

uint32_t Stream::Printf(const char* format, ...) {
  char buffer[kFormatLimit];
  va_list args;
  va_start(args, format);
  size_t length = FormatTextV(buffer, sizeof buffer, format, args);
  va_end(args);
  // A length that reaches the buffer size means the text did not fit, so nothing is written rather
  // than a partial text.
  if (length >= sizeof buffer) return 0;
  return Write(buffer, static_cast<uint32_t>(length));
}

uint32_t Stream::WriteToken(const char* text) {
  uint32_t length = static_cast<uint32_t>(std::strlen(text));
  // An empty text writes only the ';'.
  if (length > 0) Write(text, length);
  return length + WriteU8(';');
}

uint32_t Stream::WriteCString(const char* text) {
  uint32_t length = static_cast<uint32_t>(std::strlen(text));
  if (length > 0) Write(text, length);
  return length + WriteU8(0);
}

uint32_t Stream::WriteString(const std::string& text) {
  // The length word goes first so ReadString can take the bytes back. The result counts the length
  // word and the text bytes together.
  uint32_t n = WriteU32(static_cast<uint32_t>(text.size()));
  return n + Write(text.data(), static_cast<uint32_t>(text.size()));
}

// ---- FileStream ----

FileStream::FileStream(FileStream&& other) noexcept
    : Stream(other), mode_(other.mode_), handle_(other.handle_) {
  // Stream(other) also copies the end flag. The source is left with an invalid handle, so its
  // destructor's Close does nothing.
  other.mode_ = 0;
  other.handle_ = plat::kInvalidFile;
}

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    // The target's own file is closed first so that its handle is not lost.
    Close();
    end_ = other.end_;
    mode_ = other.mode_;
    handle_ = other.handle_;
    other.mode_ = 0;
    other.handle_ = plat::kInvalidFile;
  }
  return *this;
}

bool FileStream::Open(const char* path, int32_t mode) {
  if (IsOpen()) return false;
  mode_ = mode;
  // The invalid-parameter code covers an unknown mode, where no open was tried. For known modes
  // the platform's error is read right after the open attempt.
  uint32_t error = plat::kErrorInvalidParameter;
  switch (mode) {
    case kModeRead:
      handle_ = plat::OpenFile(path, plat::kAccessRead, plat::FileCreation::OpenExisting);
      break;
    case kModeWrite:
      handle_ = plat::OpenFile(path, plat::kAccessWrite, plat::FileCreation::CreateAlways);
      break;
    case kModeReadWrite:
      handle_ = plat::OpenFile(path, plat::kAccessReadWrite, plat::FileCreation::CreateAlways);
      break;
    case kModeAppend:
      handle_ = plat::OpenFile(path, plat::kAccessWrite, plat::FileCreation::OpenAlways);
      break;
    default: break;
  }
  if (mode >= kModeRead && mode <= kModeAppend) error = plat::LastFileError();
  if (!IsOpen()) {
    mode_ = 0;
    DebugReport("FileStream::Open (%s) failed (%x)\n", path, error);
    return false;
  }
  // Append moves to the end once, so the existing contents stay ahead of the new data.
  if (mode == kModeAppend) Seek(0, plat::kFileEnd);
  return true;
}

void FileStream::Close() {
  if (!IsOpen()) return;
  plat::CloseFile(handle_);
  handle_ = plat::kInvalidFile;
  // mode_ goes back to 0, so the mode tests in Read and Write see no stale mode.
  mode_ = 0;
}

bool FileStream::Flush() { return IsOpen() && plat::FlushFile(handle_); }

uint32_t FileStream::GetSize() {
  return IsOpen() ? plat::GetFileSize(handle_) : plat::kInvalidFileSize;
}

uint32_t FileStream::Read(void* buffer, uint32_t count) {
  // Write-only modes are refused like a closed file, and the end flag is set so the text readers
  // stop.
  if (!IsOpen() || mode_ == kModeWrite || mode_ == kModeAppend) {
    end_ = true;
    return 0;
  }
  uint32_t got = 0;
  plat::ReadFile(handle_, buffer, count, &got);
  // A request for 0 bytes clears the end flag.
  end_ = got < count;
  return got;
}

uint32_t FileStream::Write(const void* buffer, uint32_t count) {
  if (!IsOpen() || mode_ == kModeRead) return 0;
  uint32_t written = 0;
  plat::WriteFile(handle_, buffer, count, &written);
  return written;
}

int32_t FileStream::Seek(int32_t distance, int32_t origin) {
  if (!IsOpen()) return -1;
  // The unsigned position is cast to signed, so positions beyond 0x7FFFFFFF come out negative.
  return static_cast<int32_t>(plat::SetFilePointer(handle_, distance, origin));
}

int32_t FileStream::Tell() {
  if (!IsOpen()) return -1;
  return static_cast<int32_t>(plat::SetFilePointer(handle_, 0, plat::kFileCurrent));
}
