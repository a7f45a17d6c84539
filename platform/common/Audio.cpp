// The audio device interface over the shared mixer: opened through the backend's service table,
// and every buffer call made under the backend's audio lock (SDL's callback mixes on its own
// thread; the headless lock first mixes the virtual time that passed).
// Relies on: platform/audio.h, common/Mixer.h, common/Services.h.
#include "platform/audio.h"
#include "platform/common/Mixer.h"
#include "platform/common/Services.h"

namespace plat {

namespace {

Mixer g_mixer;
bool g_open = false;
const BackendServices* g_device = nullptr;  // the backend whose device is open

// Holds the backend's audio lock for its scope while a device is open.
class AudioLock {
 public:
  AudioLock() : locked_(g_open) {
    if (locked_) g_device->lockAudio();
  }
  ~AudioLock() {
    if (locked_) g_device->unlockAudio();
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  bool locked_;
};

}  // namespace

AudioOpen OpenAudioDevice() {
  if (g_open) return AudioOpen::Ok;
  g_mixer.ReleaseAll();
  g_device = &Services();
  const AudioOpen result = g_device->openAudio(&g_mixer);
  g_open = result == AudioOpen::Ok;
  return result;
}

void CloseAudioDevice() {
  if (!g_open) return;
  g_device->closeAudio();
  g_open = false;
  g_mixer.ReleaseAll();
}

bool IsAudioOpen() { return g_open; }

SoundBuffer CreateSoundBuffer(const WaveFormat& format, uint32_t bytes) {
  if (!g_open) return 0;
  AudioLock lock;
  return g_mixer.Create(format, bytes);
}

bool WriteSoundBuffer(SoundBuffer buffer, uint32_t offset, const void* data, uint32_t size) {
  AudioLock lock;
  return g_mixer.Write(buffer, offset, data, size);
}

bool PlaySoundBuffer(SoundBuffer buffer, bool loop) {
  AudioLock lock;
  return g_mixer.Play(buffer, loop);
}

bool StopSoundBuffer(SoundBuffer buffer) {
  AudioLock lock;
  return g_mixer.Stop(buffer);
}

bool SetSoundBufferPosition(SoundBuffer buffer, uint32_t offset) {
  AudioLock lock;
  return g_mixer.SetPosition(buffer, offset);
}

bool SetSoundBufferVolume(SoundBuffer buffer, int32_t volume) {
  AudioLock lock;
  return g_mixer.SetVolume(buffer, volume);
}

bool GetSoundBufferVolume(SoundBuffer buffer, int32_t& volume) {
  AudioLock lock;
  return g_mixer.GetVolume(buffer, volume);
}

bool GetSoundBufferStatus(SoundBuffer buffer, uint32_t& status) {
  AudioLock lock;
  return g_mixer.GetStatus(buffer, status);
}

void ReleaseSoundBuffer(SoundBuffer buffer) {
  AudioLock lock;
  g_mixer.Release(buffer);
}

int SoundBufferCount() {
  AudioLock lock;
  return g_mixer.Count();
}

}  // namespace plat
