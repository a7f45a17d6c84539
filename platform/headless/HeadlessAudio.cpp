// Headless audio backend: the mix is pulled into memory as the virtual clock advances, so tests
// can measure what would have sounded. Keeps the fraction of a frame between advances.
// Relies on: platform/common/Mixer.h.
#include <cstddef>

#include "platform/audio.h"
#include "platform/common/Mixer.h"

namespace plat::headless {
namespace {

Mixer* g_mixer = nullptr;
AudioOpen g_openResult = AudioOpen::Ok;
std::vector<int16_t> g_capture;
uint64_t g_frameRemainder = 0;  // thousandths of a frame not yet mixed

}  // namespace

AudioOpen OpenAudio(Mixer* mixer) {
  if (g_openResult != AudioOpen::Ok) return g_openResult;
  g_mixer = mixer;
  g_capture.clear();
  g_frameRemainder = 0;
  return AudioOpen::Ok;
}

void CloseAudio() { g_mixer = nullptr; }

void SetAudioOpenResult(AudioOpen result) { g_openResult = result; }

void PullAudioFrames(int frames) {
  if (!g_mixer || frames <= 0) return;
  size_t start = g_capture.size();
  g_capture.resize(start + static_cast<size_t>(frames) * kMixChannels);
  g_mixer->Mix(g_capture.data() + start, frames);
}

void AdvanceAudio(uint32_t ms) {
  if (!g_mixer) return;
  uint64_t total = uint64_t(ms) * kMixRate + g_frameRemainder;
  g_frameRemainder = total % 1000;
  PullAudioFrames(static_cast<int>(total / 1000));
}

const std::vector<int16_t>& CapturedAudio() { return g_capture; }

void ClearCapturedAudio() { g_capture.clear(); }

}  // namespace plat::headless
