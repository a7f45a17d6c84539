// Stream and FileStream: the stream every data file is read through. Stream declares the
// primitives (open, close, flush, open-query, size, block read and write, seek, tell) and builds
// typed little-endian reads and writes, line, token, zero-terminated and sized-string texts on
// them; FileStream supplies the primitives over one unbuffered file handle. A FileStream owns no
// more than its handle and is move-only; its holder calls Close. Relies on platform/files.h and the
// formatter and debug report of engine/core/Log.h.
#pragma once
#include <cstdint>
#include <string>

#include "platform/files.h"

class Stream {
 public:
  Stream() = default;
  virtual void Reserved() {}
  virtual ~Stream() = default;

  // Primitives: the base bodies do nothing and report failure.
  virtual bool Open(const char* path, int32_t mode);
  virtual void Close() {}
  virtual bool Flush() { return false; }
  virtual bool IsOpen() { return false; }
  virtual uint32_t GetSize() { return 0; }

  // Typed reads: a value cut short by the end of the data reads its missing bytes as 0 (the end
  // flag is set then).
  virtual uint8_t ReadU8();
  virtual uint16_t ReadU16();
  virtual uint32_t ReadU32();
  virtual float ReadFloat();
  // Primitive: reads up to `count` bytes; returns the number delivered.
  virtual uint32_t Read(void* buffer, uint32_t count);
  // Reads one line (CR dropped, LF ends it, not stored). False when nothing was read before the
  // end of the data.
  virtual bool ReadLine(std::string& line);
  // Reads one line into `buffer` (at most size - 1 characters, always terminated when size > 0).
  virtual bool ReadLineBuffer(char* buffer, uint32_t size);
  // As ReadLineBuffer, but ';' also ends the token. Returns the characters stored plus one.
  virtual uint32_t ReadToken(char* buffer, uint32_t size);
  // Reads a sized string (u32 length, then the bytes); returns the bytes appended, fewer when the
  // data ends first. Room is made only for what the stream can still deliver.
  virtual uint32_t ReadString(std::string& text);
  // Reads up to a zero byte. Returns the characters stored plus one.
  virtual uint32_t ReadCString(char* buffer, uint32_t size);

  // Typed writes return Write's result (0 when the stream cannot write).
  virtual uint32_t WriteU8(uint8_t value);
  virtual uint32_t WriteU16(uint16_t value);
  virtual uint32_t WriteU32(uint32_t value);
  virtual uint32_t WriteFloat(float value);
  // Primitive: writes `count` bytes; returns the number written.
  virtual uint32_t Write(const void* buffer, uint32_t count);
  // Writes the text, then CR LF.
  virtual uint32_t WriteLine(const char* text);
  // Formats (wvsprintf rules) and writes the result; 0 and nothing written when the result does
  // not fit 1024 characters.
  virtual uint32_t Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes the text, then ';'.
  virtual uint32_t WriteToken(const char* text);
  // Writes a u32 length, then the bytes.
  virtual uint32_t WriteString(const std::string& text);
  // Writes the text, then a zero byte.
  virtual uint32_t WriteCString(const char* text);

  // Primitives: origin 0 start, 1 current, 2 end; both return the new position.
  virtual int32_t Seek(int32_t distance, int32_t origin);
  virtual int32_t Tell() { return 0; }

  // True when the last Read was refused or delivered fewer bytes than asked.
  bool EndReached() const { return end_; }

 protected:
  bool end_ = false;

 private:
  // Reads bytes up to a line end (or ';' with `token`, or a zero byte with `cstring`).
  uint32_t ReadDelimited(char* buffer, uint32_t size, bool token, bool cstring);
};

class FileStream : public Stream {
 public:
  // Open modes (RawFile numbers its modes differently).
  static constexpr int32_t kModeRead = 1;       // open existing, read
  static constexpr int32_t kModeWrite = 2;      // create or truncate, write
  static constexpr int32_t kModeReadWrite = 3;  // create or truncate, read and write
  static constexpr int32_t kModeAppend = 4;     // open or create, write at the end

  FileStream() = default;
  // Opens at once; the caller asks IsOpen.
  FileStream(const char* path, int32_t mode) { Open(path, mode); }
  // Moving hands the handle over; the source is left closed.
  FileStream(FileStream&& other) noexcept;
  FileStream& operator=(FileStream&& other) noexcept;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  // Closes a file its holder left open (the type is move-only, so no other copy can still use
  // the handle).
  ~FileStream() override { Close(); }

  // False when already open (nothing changes), the mode is unknown, or the file cannot be opened
  // (debug report "FileStream::Open (%s) failed (%x)\n").
  bool Open(const char* path, int32_t mode) override;
  void Close() override;
  bool Flush() override;
  bool IsOpen() override { return handle_ != plat::kInvalidFile; }
  // Size of the whole file, 0xFFFFFFFF when closed.
  uint32_t GetSize() override;
  // Refused (0, end flag set) when closed or write-only.
  uint32_t Read(void* buffer, uint32_t count) override;
  // 0 when closed or read-only.
  uint32_t Write(const void* buffer, uint32_t count) override;
  // -1 when closed or the position would become negative.
  int32_t Seek(int32_t distance, int32_t origin) override;
  // -1 when closed.
  int32_t Tell() override;
  virtual plat::FileHandle GetHandle() { return handle_; }

  int32_t Mode() const { return mode_; }

 private:
  int32_t mode_ = 0;
  plat::FileHandle handle_ = plat::kInvalidFile;
};
