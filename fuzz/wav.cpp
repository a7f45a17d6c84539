// Fuzz target for the WAV loader: any bytes, read through a memory stream, must load or be
// refused without a crash, an out-of-bounds read or an allocation beyond the input's size; a
// loaded sample is played and mixed once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/files/Stream.h"
#include "engine/sound/CQELSound.h"
#include "platform/platform.h"

namespace {

class MemoryStream : public Stream {
 public:
  MemoryStream(const uint8_t* data, size_t size) : data_(data), size_(uint32_t(std::min<size_t>(size, 1u << 30))) {}
  void Close() override { open_ = false; }
  bool IsOpen() override { return open_; }
  uint32_t GetSize() override { return open_ ? size_ : 0xFFFFFFFFu; }
  uint32_t Read(void* buffer, uint32_t count) override {
    if (!open_) { end_ = true; return 0; }
    uint32_t n = std::min(count, size_ - position_);
    if (n) std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    end_ = n < count;
    return n;
  }
  int32_t Tell() override { return open_ ? int32_t(position_) : -1; }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t position_ = 0;
  bool open_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CQELSound* sound = [] {
    plat::SetBackend(plat::Backend::Headless);
    auto* s = new CQELSound;
    s->Init(nullptr);
    return s;
  }();
  MemoryStream stream(data, size);
  uint32_t id = sound->LoadWave(&stream, false);
  if (stream.IsOpen()) __builtin_trap();  // the loader closes every stream it was given open
  if (id) {
    sound->Loop(id);
    plat::headless::PullAudioFrames(256);
    plat::headless::ClearCapturedAudio();
    sound->Remove(id);
  }
  return 0;
}
