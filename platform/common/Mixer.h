// Our own software mixer: secondary buffers of PCM samples (8-bit unsigned or 16-bit signed,
// mono or stereo, any rate from 100 to 200000 Hz) mixed into signed 16-bit stereo at one output
// rate. Each buffer has a play position, a looping flag and a volume in hundredths of a decibel
// (gain 10^(v/2000), -10000 silent). Not locked: the audio backend serialises calls.
// Relies on: platform/audio.h for the format and the limits.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio.h"

namespace plat {

class Mixer {
 public:
  explicit Mixer(int outputRate = kMixRate) : outputRate_(outputRate) {}

  // True when the format and size are ones a buffer can hold (see CreateSoundBuffer).
  static bool IsValidFormat(const WaveFormat& format, uint32_t bytes);
  // The linear gain of a volume in hundredths of a decibel; 0 at -10000 and below.
  static double GainOf(int32_t volume);

  // A new silent buffer; 0 when IsValidFormat refuses it.
  SoundBuffer Create(const WaveFormat& format, uint32_t bytes);
  bool Write(SoundBuffer id, uint32_t offset, const void* data, uint32_t size);
  bool Play(SoundBuffer id, bool loop);
  bool Stop(SoundBuffer id);
  bool SetPosition(SoundBuffer id, uint32_t offset);
  bool SetVolume(SoundBuffer id, int32_t volume);
  bool GetVolume(SoundBuffer id, int32_t& volume) const;
  bool GetStatus(SoundBuffer id, uint32_t& status) const;
  void Release(SoundBuffer id);
  void ReleaseAll() { buffers_.clear(); }
  int Count() const { return static_cast<int>(buffers_.size()); }

  // Writes `frames` stereo frames of the mix of every playing buffer (silence when none plays).
  void Mix(int16_t* out, int frames);

 private:
  struct Buffer {
    WaveFormat format;
    std::vector<uint8_t> data;
    uint64_t position = 0;  // in source frames, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    int32_t volume = 0;
    double gain = 1.0;
  };

  Buffer* Find(SoundBuffer id);
  const Buffer* Find(SoundBuffer id) const;
  void MixBuffer(Buffer& buffer, int32_t* accumulator, int frames);

  int outputRate_;
  SoundBuffer nextId_ = 1;
  std::map<SoundBuffer, Buffer> buffers_;
};

}  // namespace plat
