// Fuzz target: a texts file read by TextTable through a stream over the input bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/files/Stream.h"
#include "game/TextTable.h"

namespace {

// A read-only stream over a block of memory.
class MemoryStream : public Stream {
 public:
  MemoryStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Close() override { open_ = false; }
  bool IsOpen() override { return open_; }
  uint32_t GetSize() override { return uint32_t(size_); }
  int32_t Tell() override { return int32_t(pos_); }
  uint32_t Read(void* buffer, uint32_t count) override {
    const size_t n = open_ ? std::min<size_t>(count, size_ - pos_) : 0;
    if (n != 0) std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    end_ = n < count;
    return uint32_t(n);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool open_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream stream(data, size);
  TextTable table;
  table.Load(stream);
  for (const char* name : {"Menu", "Info", "Options", "Editor", "Codes", ""}) {
    const StringList& list = table.Section(name);
    for (int32_t i = -1; i < 3; ++i) (void)list.Get(i);
  }
  return 0;
}
