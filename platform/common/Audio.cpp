// The audio device interface over the shared mixer: opening by backend, and every buffer call
// made under the backend's audio lock (SDL's callback mixes on its own thread).
// Relies on: platform/audio.h, common/Mixer.h, the backends' audio files.
#include "platform/audio.h"
#include "platform/common/Mixer.h"
#include "platform/platform.h"

namespace plat {

namespace sdl {
bool OpenAudio(Mixer* mixer);
void CloseAudio();
void LockAudio();
void UnlockAudio();
}  // namespace sdl

namespace headless {
AudioOpen OpenAudio(Mixer* mixer);
void CloseAudio();
void SyncAudio();
}  // namespace headless

namespace {

Mixer g_mixer;
bool g_open = false;
bool g_sdl = false;

// Holds SDL's audio lock for its scope while the SDL device runs; on the headless device it first
// mixes the virtual time that passed, so a change takes effect at the tick it was made.
class AudioLock {
 public:
  AudioLock() : locked_(g_open && g_sdl) {
    if (locked_) sdl::LockAudio();
    else if (g_open) headless::SyncAudio();
  }
  ~AudioLock() { if (locked_) sdl::UnlockAudio(); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  bool locked_;
};

}  // namespace

AudioOpen OpenAudioDevice() {
  if (g_open) return AudioOpen::Ok;
  g_mixer.ReleaseAll();
  AudioOpen result;
  if (IsHeadless()) {
    g_sdl = false;
    result = headless::OpenAudio(&g_mixer);
  } else {
    g_sdl = true;
    result = sdl::OpenAudio(&g_mixer) ? AudioOpen::Ok : AudioOpen::NoDriver;
  }
  g_open = result == AudioOpen::Ok;
  return result;
}

void CloseAudioDevice() {
  if (!g_open) return;
  if (!g_sdl) headless::SyncAudio();
  if (g_sdl) sdl::CloseAudio();
  else headless::CloseAudio();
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
