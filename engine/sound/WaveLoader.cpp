// CQELSound::LoadWave: the WAV acceptance rules ("RIFF", "WAVE", a 16-byte "fmt " chunk and the
// "data" chunk right after it) and copying the samples into a new platform buffer. The buffer is
// never larger than what the rest of the stream can hold.
// Relies on: engine/files/Stream.h, platform/audio.h.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/files/Stream.h"
#include "engine/sound/CQELSound.h"

namespace {

bool ReadTag(Stream& stream, const char* expected, uint32_t length) {
  char buffer[8];
  if (stream.Read(buffer, length) != length) return false;
  return std::memcmp(buffer, expected, length) == 0;
}

// Bytes left between the position and the end of the stream (0 when either is unknown).
uint32_t Remaining(Stream& stream) {
  int32_t position = stream.Tell();
  uint32_t size = stream.GetSize();
  if (position < 0 || size == 0xFFFFFFFFu || uint32_t(position) >= size) return 0;
  return size - uint32_t(position);
}

// Reads the format chunk's 16 bytes into a PCM format; false when the stream ends early.
bool ReadFormat(Stream& stream, plat::WaveFormat& format) {
  uint8_t raw[16];
  if (stream.Read(raw, sizeof(raw)) != sizeof(raw)) return false;
  auto u16 = [&](int at) { return uint16_t(raw[at] | (raw[at + 1] << 8)); };
  auto u32 = [&](int at) { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); };
  // Tag (0) and average bytes per second (8) are ignored: the buffer is always PCM.
  format.channels = u16(2);
  format.sampleRate = u32(4);
  format.blockAlign = u16(12);
  format.bitsPerSample = u16(14);
  return true;
}

}  // namespace

uint32_t CQELSound::LoadWave(Stream* stream, bool /*with3D*/) {
  if (!stream || !stream->IsOpen()) return 0;
  if (!initialised_ || deviceBusy_) {
    stream->Close();
    return 0;
  }
  const uint32_t id = FreeId();
  plat::WaveFormat format;
  uint8_t sizeBytes[4];
  bool ok =
      ReadTag(*stream, "RIFF", 4) && stream->Read(sizeBytes, 4) == 4 &&
      ReadTag(*stream, "WAVEfmt ", 8) && stream->Read(sizeBytes, 4) == 4 &&
      (sizeBytes[0] | sizeBytes[1] << 8 | sizeBytes[2] << 16 | uint32_t(sizeBytes[3]) << 24) ==
          16 &&
      ReadFormat(*stream, format) && ReadTag(*stream, "data", 4) && stream->Read(sizeBytes, 4) == 4;
  if (!ok) {
    stream->Close();
    return 0;
  }
  uint32_t dataSize =
      sizeBytes[0] | sizeBytes[1] << 8 | sizeBytes[2] << 16 | uint32_t(sizeBytes[3]) << 24;
  // A size the stream cannot hold is cut to what it holds, in whole sample frames.
  uint32_t bytes = std::min(dataSize, Remaining(*stream));
  if (format.blockAlign > 0) bytes -= bytes % format.blockAlign;

  auto entry = std::make_unique<SoundEntry>();
  entry->buffer = plat::CreateSoundBuffer(format, bytes);
  if (!entry->buffer) {
    stream->Close();
    return 0;
  }
  std::vector<uint8_t> samples(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
  stream->Read(samples.data(), bytes);
  stream->Close();
  if (!plat::WriteSoundBuffer(entry->buffer, 0, samples.data(), bytes)) {
    plat::ReleaseSoundBuffer(entry->buffer);
    return 0;
  }
  sounds_[id] = std::move(entry);
  return id;
}
