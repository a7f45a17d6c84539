// The audio device: secondary sound buffers of PCM samples that play once or loop at a volume in
// hundredths of a decibel, mixed by our own mixer (common/Mixer.h). The SDL2 backend feeds the
// mixer from SDL's audio callback; the headless backend mixes into memory as its virtual clock
// advances, where tests can measure the samples.
// Relies on: platform/platform.h for the backend choice, common/Mixer.h.
#pragma once
#include <cstdint>
#include <vector>

namespace plat {

// A PCM format: 1 or 2 channels of 8-bit unsigned or 16-bit signed samples.
struct WaveFormat {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// Limits a buffer must keep (those of the sound interface the engine was designed on).
constexpr uint32_t kMinSoundBufferBytes = 4;
constexpr uint32_t kMaxSoundBufferBytes = 0x0FFFFFFF;
constexpr uint32_t kMinSampleRate = 100;
constexpr uint32_t kMaxSampleRate = 200000;

// Volume in hundredths of a decibel: 0 full, -10000 silent.
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kVolumeMin = -10000;

// Status bits of a buffer.
constexpr uint32_t kSoundPlaying = 0x1;
constexpr uint32_t kSoundLooping = 0x4;

enum class AudioOpen {
  Ok,        // the device plays
  NoDriver,  // no audio device: the game runs silently
  Busy,      // another program holds the device (headless test setting only)
};

// Opens the audio device of the current backend (SDL: SDL_AUDIODRIVER decides, "dummy" works).
// Any failure to open is NoDriver, never an error.
AudioOpen OpenAudioDevice();
// Stops the device and releases every buffer. Safe to call when nothing is open.
void CloseAudioDevice();
bool IsAudioOpen();

using SoundBuffer = uint32_t;  // 0: no buffer

// Creates a silent buffer of `bytes` bytes; 0 when the device is not open, the format is not
// plain PCM of 1-2 channels and 8 or 16 bits with blockAlign = channels * bits / 8 and a rate of
// 100..200000, or the size is outside 4..0x0FFFFFFF or not a whole number of blocks.
SoundBuffer CreateSoundBuffer(const WaveFormat& format, uint32_t bytes);
// Copies bytes into the buffer at `offset`; false for an unknown buffer or a range beyond it.
bool WriteSoundBuffer(SoundBuffer buffer, uint32_t offset, const void* data, uint32_t size);
// Starts playing from the current position, once or looping; false for an unknown buffer.
bool PlaySoundBuffer(SoundBuffer buffer, bool loop);
// Stops at the current position; false for an unknown buffer.
bool StopSoundBuffer(SoundBuffer buffer);
// Moves the play position to a byte offset (rounded down to a block); false for an unknown buffer.
bool SetSoundBufferPosition(SoundBuffer buffer, uint32_t offset);
// Sets the volume (clamped to -10000..0); false for an unknown buffer.
bool SetSoundBufferVolume(SoundBuffer buffer, int32_t volume);
// The volume last set; false for an unknown buffer.
bool GetSoundBufferVolume(SoundBuffer buffer, int32_t& volume);
// kSoundPlaying / kSoundLooping bits; false for an unknown buffer.
bool GetSoundBufferStatus(SoundBuffer buffer, uint32_t& status);
// Stops and frees the buffer; unknown buffers are ignored.
void ReleaseSoundBuffer(SoundBuffer buffer);
// Number of live buffers (tests and leak checks).
int SoundBufferCount();

// The output format of the mix: signed 16-bit stereo at this rate.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

namespace headless {
// Makes the next OpenAudioDevice of the headless backend answer `result` (tests of the no-driver
// and busy paths); Ok by default.
void SetAudioOpenResult(AudioOpen result);
// With the virtual clock on, the capture follows it by itself: every audio call and every read
// of the capture first mixes the time the clock moved. Without it, drivers pull explicitly.
// Mixes the audio for `ms` milliseconds into the capture. Does nothing when the device is not
// open.
void AdvanceAudio(uint32_t ms);
// Mixes exactly `frames` stereo frames into the capture.
void PullAudioFrames(int frames);
// The captured interleaved stereo samples since the last clear (the last minute at most).
const std::vector<int16_t>& CapturedAudio();
void ClearCapturedAudio();
}  // namespace headless

}  // namespace plat
