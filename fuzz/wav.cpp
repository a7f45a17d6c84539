// Fuzz target for the WAV loader: any bytes, read through a memory stream, must load or be
// refused without a crash, an out-of-bounds read or an allocation beyond the input's size; a
// loaded sample is played and mixed once.
#include <cstddef>
#include <cstdint>

#include "engine/sound/CQELSound.h"
#include "fuzz/MemoryStream.h"
#include "platform/platform.h"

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
