// Headless audio backend: the mix is pulled into memory as virtual time passes, so tests can
// measure what would have sounded. With the virtual clock on, every audio call and every read of
// the capture first mixes the milliseconds the clock moved since the last pull; drivers may also
// pull explicitly. The capture keeps the last minute at most.
// Relies on: platform/common/Mixer.h, platform/clock.h.
#include <cstddef>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/common/Mixer.h"

namespace plat::headless {
namespace {

constexpr size_t kMaxCaptureSamples = size_t(kMixRate) * kMixChannels * 60;

Mixer* g_mixer = nullptr;
AudioOpen g_openResult = AudioOpen::Ok;
std::vector<int16_t> g_capture;
uint64_t g_frameRemainder = 0;  // thousandths of a frame not yet mixed
uint32_t g_lastTick = 0;

void TrimCapture() {
  if (g_capture.size() <= kMaxCaptureSamples) return;
  size_t drop = g_capture.size() - kMaxCaptureSamples / 2;
  drop -= drop % kMixChannels;
  g_capture.erase(g_capture.begin(), g_capture.begin() + static_cast<std::ptrdiff_t>(drop));
}

void MixMilliseconds(uint32_t ms) {
  uint64_t total = uint64_t(ms) * kMixRate + g_frameRemainder;
  g_frameRemainder = total % 1000;
  PullAudioFrames(static_cast<int>(total / 1000));
}

}  // namespace

AudioOpen OpenAudio(Mixer* mixer) {
  if (g_openResult != AudioOpen::Ok) return g_openResult;
  g_mixer = mixer;
  g_capture.clear();
  g_frameRemainder = 0;
  g_lastTick = GetTickCount();
  return AudioOpen::Ok;
}

void CloseAudio() { g_mixer = nullptr; }

void SyncAudio() {
  if (!g_mixer || !IsVirtualClock()) return;
  uint32_t now = GetTickCount();
  uint32_t elapsed = now - g_lastTick;  // wraps like the tick
  g_lastTick = now;
  // More than a minute at once (a clock jump): only the last minute can be kept anyway.
  if (elapsed > 60000) elapsed = 60000;
  MixMilliseconds(elapsed);
}

void SetAudioOpenResult(AudioOpen result) { g_openResult = result; }

void PullAudioFrames(int frames) {
  if (!g_mixer || frames <= 0) return;
  size_t start = g_capture.size();
  g_capture.resize(start + static_cast<size_t>(frames) * kMixChannels);
  g_mixer->Mix(g_capture.data() + start, frames);
  TrimCapture();
}

void AdvanceAudio(uint32_t ms) {
  if (!g_mixer) return;
  MixMilliseconds(ms);
}

const std::vector<int16_t>& CapturedAudio() {
  SyncAudio();
  return g_capture;
}

void ClearCapturedAudio() {
  SyncAudio();
  g_capture.clear();
}

}  // namespace plat::headless
