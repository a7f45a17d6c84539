// MemoryStream: a read-only Stream over bytes held in memory, with the size and positions a file
// would give. Used by the fuzz targets and tests of the file readers. Relies on Stream.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/files/Stream.h"

// A read-only stream over bytes held in memory (sizes and positions as a file would give them).
class MemoryStream : public Stream {
 public:
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  MemoryStream(const uint8_t* data, size_t size) : bytes_(data, data + size) {}
  void Close() override { open_ = false; }
  bool IsOpen() override { return open_; }
  uint32_t GetSize() override { return static_cast<uint32_t>(bytes_.size()); }
  uint32_t Read(void* buffer, uint32_t count) override {
    if (!open_) {
      end_ = true;
      return 0;
    }
    uint32_t got = static_cast<uint32_t>(std::min<size_t>(count, bytes_.size() - pos_));
    if (got) std::memcpy(buffer, bytes_.data() + pos_, got);
    pos_ += got;
    end_ = got < count;
    return got;
  }
  int32_t Tell() override { return static_cast<int32_t>(pos_); }
  bool WasClosed() const { return !open_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  bool open_ = true;
};
