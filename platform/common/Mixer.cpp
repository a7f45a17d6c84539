// The software mixer: buffer bookkeeping and the mix of all playing buffers.
// Relies on: platform/common/Mixer.h.
#include "platform/common/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

// The block size must equal channels times bytes per sample (16-bit stereo gives 4, 8-bit mono 1),
// and the size must be a whole number of blocks, so MixBuffer's frame count and SampleAt never
// meet a partial frame.
bool Mixer::IsValidFormat(const WaveFormat& f, uint32_t bytes) {
  if (f.channels < 1 || f.channels > 2) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
  if (f.sampleRate < kMinSampleRate || f.sampleRate > kMaxSampleRate) return false;
  if (bytes < kMinSoundBufferBytes || bytes > kMaxSoundBufferBytes) return false;
  return bytes % f.blockAlign == 0;
}

// Hundredths of a decibel over 2000 give the power of ten: -2000 gives 0.1 and -600 about 0.5;
// kVolumeMin and below give exact silence, which Mix uses to skip accumulating the buffer.
double Mixer::GainOf(int32_t volume) {
  if (volume <= kVolumeMin) return 0.0;
  if (volume >= kVolumeMax) return 1.0;
  return std::pow(10.0, volume / 2000.0);
}

SoundBuffer Mixer::Create(const WaveFormat& format, uint32_t bytes) {
  if (!IsValidFormat(format, bytes)) return 0;
  // Ids count up from 1; 0 is skipped when the counter wraps, because 0 is Create's failure value.
  SoundBuffer id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  Buffer& buffer = buffers_[id];
  buffer.format = format;
  // Silence: 0x80 for unsigned 8-bit samples, 0 for signed 16-bit.
  buffer.data.assign(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
  return id;
}

Mixer::Buffer* Mixer::Find(SoundBuffer id) {
  auto it = buffers_.find(id);
  return it == buffers_.end() ? nullptr : &it->second;
}

const Mixer::Buffer* Mixer::Find(SoundBuffer id) const {
  auto it = buffers_.find(id);
  return it == buffers_.end() ? nullptr : &it->second;
}

bool Mixer::Write(SoundBuffer id, uint32_t offset, const void* data, uint32_t size) {
  Buffer* b = Find(id);
  // The test is written as size > length - offset so that offset + size cannot overflow: a
  // 100-byte buffer refuses offset 90 with size 20.
  if (!b || offset > b->data.size() || size > b->data.size() - offset) return false;
  if (size) std::memcpy(b->data.data() + offset, data, size);
  return true;
}

bool Mixer::Play(SoundBuffer id, bool loop) {
  Buffer* b = Find(id);
  if (!b) return false;
  // The position is left as it is, so Play after Stop resumes, and Play after SetPosition starts
  // from that frame.
  b->playing = true;
  b->looping = loop;
  return true;
}

bool Mixer::Stop(SoundBuffer id) {
  Buffer* b = Find(id);
  if (!b) return false;
  b->playing = false;
  return true;
}

bool Mixer::SetPosition(SoundBuffer id, uint32_t offset) {
  Buffer* b = Find(id);
  if (!b) return false;
  // The byte offset is clamped to the data and rounded down to a whole frame, then kept in the
  // integer half of the 32.32 position: offset 10 in 16-bit stereo is frame 2.
  uint64_t frame = std::min<uint64_t>(offset, b->data.size()) / b->format.blockAlign;
  b->position = frame << 32;
  return true;
}

bool Mixer::SetVolume(SoundBuffer id, int32_t volume) {
  Buffer* b = Find(id);
  if (!b) return false;
  b->volume = std::clamp(volume, kVolumeMin, kVolumeMax);
  // The gain is cached here so that mixing never calls pow per sample.
  b->gain = GainOf(b->volume);
  return true;
}

bool Mixer::GetVolume(SoundBuffer id, int32_t& volume) const {
  const Buffer* b = Find(id);
  if (!b) return false;
  volume = b->volume;
  return true;
}

bool Mixer::GetStatus(SoundBuffer id, uint32_t& status) const {
  const Buffer* b = Find(id);
  if (!b) return false;
  status = 0;
  if (b->playing) status |= kSoundPlaying;
  // Looping is reported only while the buffer plays.
  if (b->playing && b->looping) status |= kSoundLooping;
  return true;
}

void Mixer::Release(SoundBuffer id) { buffers_.erase(id); }

namespace {
// Sample `channel` of frame `frame` as a signed 16-bit value.
int32_t SampleAt(const std::vector<uint8_t>& data, const WaveFormat& f, uint64_t frame,
                 int channel) {
  // The byte index is frame times block size plus channel times bytes per sample; 8-bit samples
  // are centred on 128 and shifted up (255 gives 32512), 16-bit ones are read little-endian.
  size_t at = static_cast<size_t>(frame) * f.blockAlign +
              static_cast<size_t>(channel) * (f.bitsPerSample / 8);
  if (f.bitsPerSample == 8) return (int32_t(data[at]) - 128) << 8;
  return int16_t(uint16_t(data[at]) | (uint16_t(data[at + 1]) << 8));
}
}  // namespace

void Mixer::MixBuffer(Buffer& b, int32_t* acc, int frames) {
  const uint64_t total = b.data.size() / b.format.blockAlign;
  // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 gives 0x80000000, so
  // each source frame is taken twice, always the frame below the position, without interpolation.
  const uint64_t step = (uint64_t(b.format.sampleRate) << 32) / uint64_t(outputRate_);
  const double gain = b.gain;
  for (int i = 0; i < frames; ++i) {
    uint64_t frame = b.position >> 32;
    // At the end a one-shot stops and rewinds to 0, leaving the rest of the block untouched, while
    // a looping buffer wraps.
    if (frame >= total) {
      if (!b.looping) {
        b.playing = false;
        b.position = 0;
        return;
      }
      b.position %= total << 32;  // a step may pass more than one whole length
      frame = b.position >> 32;
    }
    int32_t left = SampleAt(b.data, b.format, frame, 0);
    // Mono goes to both sides alike.
    int32_t right = b.format.channels == 2 ? SampleAt(b.data, b.format, frame, 1) : left;
    acc[2 * i] += static_cast<int32_t>(std::lround(left * gain));
    acc[2 * i + 1] += static_cast<int32_t>(std::lround(right * gain));
    b.position += step;
  }
  // A one-shot whose last step crossed the end stops here, so GetStatus reports it stopped before
  // the next Mix.
  if ((b.position >> 32) >= total && !b.looping) {
    b.playing = false;
    b.position = 0;
  }
}

void Mixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::vector<int32_t> acc(static_cast<size_t>(frames) * 2, 0);
  for (auto& [id, buffer] : buffers_) {
    if (buffer.playing && buffer.gain > 0.0) MixBuffer(buffer, acc.data(), frames);
    else if (buffer.playing) {
      // Silent but still advancing, so a muted one-shot ends on time.
      std::vector<int32_t> scratch(acc.size(), 0);
      MixBuffer(buffer, scratch.data(), frames);
    }
  }
  // The output holds frames times two samples, left and right interleaved.
  for (size_t i = 0; i < acc.size(); ++i)
    out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

}  // namespace plat
