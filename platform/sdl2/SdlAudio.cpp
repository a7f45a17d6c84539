// SDL2 audio backend: one output device in signed 16-bit stereo whose callback pulls the mix.
// SDL_AUDIODRIVER may be "dummy". A device that does not open is the "no driver" case.
// Relies on: SDL2 audio, platform/common/Mixer.h.
#include <SDL.h>

#include "platform/common/Mixer.h"

namespace plat::sdl {
namespace {

SDL_AudioDeviceID g_device = 0;
bool g_subsystem = false;

void Callback(void* userdata, Uint8* stream, int len) {
  auto* mixer = static_cast<Mixer*>(userdata);
  mixer->Mix(reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t) * kMixChannels));
}

}  // namespace

bool OpenAudio(Mixer* mixer) {
  if (g_device) return true;
  if (!g_subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    g_subsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = kMixChannels;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = mixer;
  SDL_AudioSpec have{};
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!g_device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_subsystem = false;
    return false;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void CloseAudio() {
  if (g_device) SDL_CloseAudioDevice(g_device);
  g_device = 0;
  if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_subsystem = false;
}

void LockAudio() {
  if (g_device) SDL_LockAudioDevice(g_device);
}

void UnlockAudio() {
  if (g_device) SDL_UnlockAudioDevice(g_device);
}

}  // namespace plat::sdl
