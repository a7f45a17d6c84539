// CQELSound: the sound system. Loads PCM WAV samples into platform sound buffers under ids from 1
// (the smallest free id is reused), plays them once or looping, stops them, and applies a master
// volume 0..100 through a table in hundredths of a decibel. Without an audio device it is a
// working, silent system: Init succeeds and every load returns 0.
// Relies on: platform/audio.h (device and buffers), engine/files/Stream.h (WAV input).
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "platform/audio.h"

class Stream;
namespace plat {
struct Window;
}

class CQELSound {
 public:
  // The buffer volume for a volume 0..100: -10000 for 0, else round(1000 * log2(v / 100)).
  static int32_t VolumeTableEntry(int volume);

  CQELSound() = default;
  ~CQELSound() { Shutdown(); }
  CQELSound(const CQELSound&) = delete;
  CQELSound& operator=(const CQELSound&) = delete;

  // Opens the audio device. True with IsInitialised() false when there is no device ("No sound
  // available."); true with the device marked busy when another program holds it. False only
  // when the sound interface itself is missing.
  bool Init(plat::Window* window);
  // Reads a WAV sample from an open stream and returns its id, or 0: stream closed, no usable
  // device, not "RIFF"/"WAVE"/"fmt ", a format chunk other than 16 bytes, no "data" chunk right
  // after it, or a format the device refuses. Closes the stream on every path once it was open.
  uint32_t LoadWave(Stream* stream, bool with3D);
  // Restarts the sample from its start, once (Play) or looping (Loop), at the master volume.
  // False when not initialised, the device is busy, no sample has the id or its status cannot be
  // read; true without effect for an entry without a buffer.
  bool Play(uint32_t id);
  bool Loop(uint32_t id);
  // Stops the sample. False when not initialised, busy or no sample has the id.
  bool Stop(uint32_t id);
  // Stops every sample in id order. False when not initialised or busy.
  bool StopAll();
  // Sets the master volume 0..100 and applies it to every buffer. True without effect when not
  // initialised; false (nothing changes) for a volume outside 0..100.
  bool SetVolume(int volume);
  // Stops and frees the sample's buffer, keeping the id. False when not initialised, no sample has
  // the id or the status cannot be read.
  bool ReleaseBuffer(uint32_t id);
  // Stops and frees the sample and its id. False when no sample has the id.
  bool Remove(uint32_t id);
  // Removes every sample and closes the device; nothing when not initialised.
  void Shutdown();
  // Number of loaded samples.
  int Count() const { return static_cast<int>(sounds_.size()); }

  bool IsInitialised() const { return initialised_; }
  bool IsDeviceBusy() const { return deviceBusy_; }
  int MasterVolume() const { return masterVolume_; }
  // The sample's platform buffer (0 when none or no such id), for tests and diagnostics.
  plat::SoundBuffer BufferOf(uint32_t id) const;

 private:
  struct SoundEntry {
    int32_t volume = 100;
    plat::SoundBuffer buffer = 0;
  };

  bool Start(uint32_t id, bool loop);
  // The opening of Start and ReleaseBuffer: runs action(entry, status) on the sample when it has
  // a buffer whose status can be read, and returns true. False when no sample has the id or the
  // status cannot be read; true without the action for a sample without a buffer.
  template <class Action>
  bool WithBuffer(uint32_t id, Action action);
  uint32_t FreeId() const;

  bool initialised_ = false;
  bool deviceBusy_ = false;
  bool deviceOpen_ = false;
  int32_t masterVolume_ = 100;
  std::map<uint32_t, std::unique_ptr<SoundEntry>> sounds_;
};
