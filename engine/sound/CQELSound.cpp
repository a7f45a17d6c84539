// CQELSound: device life cycle, sample ids, playing, stopping and the volume table.
// Relies on: platform/audio.h. WAV reading is in WaveLoader.cpp.
#include "engine/sound/CQELSound.h"

#include <array>
#include <cmath>

namespace {

std::array<int32_t, 101> BuildVolumeTable() {
  std::array<int32_t, 101> table{};
  // Silence uses the platform's minimum. Other entries follow the curve: 100 gives 0, 50 gives
  // log2(0.5) * 1000 = -1000, and 1 gives about -6644.
  table[0] = plat::kVolumeMin;
  for (int v = 1; v <= 100; ++v)
    table[v] = static_cast<int32_t>(std::lround(1000.0 * std::log2(v / 100.0)));
  return table;
}

}  // namespace

int32_t CQELSound::VolumeTableEntry(int volume) {
  // The table is built once, on the first call.
  static const std::array<int32_t, 101> table = BuildVolumeTable();
  // Out-of-range volumes are clamped to the ends rather than rejected.
  if (volume < 0) return table[0];
  if (volume > 100) return table[100];
  return table[volume];
}

bool CQELSound::Init(plat::Window* /*window*/) {
  initialised_ = false;
  deviceBusy_ = false;
  masterVolume_ = 100;
  // The result is true on every path. Only Ok marks the device open, so Shutdown never closes a
  // busy device. Busy counts as initialised, but Play, Loop, Stop and StopAll refuse while
  // deviceBusy_ is set.
  switch (plat::OpenAudioDevice()) {
    case plat::AudioOpen::Ok:
      deviceOpen_ = true;
      initialised_ = true;
      break;
    case plat::AudioOpen::NoDriver: break;  // no device: silent but working
    case plat::AudioOpen::Busy:
      deviceBusy_ = true;
      initialised_ = true;
      break;
  }
  return true;
}

uint32_t CQELSound::FreeId() const {
  uint32_t id = 1;
  // std::map walks keys in ascending order, so the first gap is found: keys {1, 2, 4} give 3, {2,
  // 3} give 1, and an empty map gives 1.
  for (const auto& [key, entry] : sounds_) {
    if (key != id) break;
    ++id;
  }
  return id;
}

plat::SoundBuffer CQELSound::BufferOf(uint32_t id) const {
  auto it = sounds_.find(id);
  return it == sounds_.end() ? 0 : it->second->buffer;
}

template <class Action>
bool CQELSound::WithBuffer(uint32_t id, Action action) {
  auto it = sounds_.find(id);
  if (it == sounds_.end()) return false;
  SoundEntry& entry = *it->second;
  if (!entry.buffer) return true;
  uint32_t status = 0;
  if (!plat::GetSoundBufferStatus(entry.buffer, status)) return false;
  action(entry, status);
  return true;
}

bool CQELSound::Start(uint32_t id, bool loop) {
  if (!initialised_ || deviceBusy_) return false;
  return WithBuffer(id, [&](SoundEntry& entry, uint32_t status) {
    // A playing sample is stopped and rewound, so Play restarts it instead of continuing.
    if (status & plat::kSoundPlaying) plat::StopSoundBuffer(entry.buffer);
    // The entry volume is reset to 100, so a later SetVolume scales this buffer by the master
    // volume alone.
    entry.volume = 100;
    plat::SetSoundBufferPosition(entry.buffer, 0);
    plat::SetSoundBufferVolume(entry.buffer, VolumeTableEntry(masterVolume_));
    plat::PlaySoundBuffer(entry.buffer, loop);
  });
}

bool CQELSound::Play(uint32_t id) { return Start(id, false); }

bool CQELSound::Loop(uint32_t id) { return Start(id, true); }

bool CQELSound::Stop(uint32_t id) {
  if (!initialised_ || deviceBusy_) return false;
  auto it = sounds_.find(id);
  if (it == sounds_.end()) return false;
  if (it->second->buffer) plat::StopSoundBuffer(it->second->buffer);
  return true;
}

bool CQELSound::StopAll() {
  if (!initialised_ || deviceBusy_) return false;
  // Individual Stop results are ignored; the true reflects only the initialised and busy check.
  for (const auto& [id, entry] : sounds_) Stop(id);
  return true;
}

bool CQELSound::SetVolume(int volume) {
  if (!initialised_) return true;
  if (volume < 0 || volume > 100) return false;
  masterVolume_ = volume;
  for (const auto& [id, entry] : sounds_) {
    if (entry->buffer)
      plat::SetSoundBufferVolume(entry->buffer,
                                 VolumeTableEntry(entry->volume * masterVolume_ / 100));
  }
  return true;
}

bool CQELSound::ReleaseBuffer(uint32_t id) {
  if (!initialised_) return false;
  return WithBuffer(id, [](SoundEntry& entry, uint32_t /*status*/) {
    plat::StopSoundBuffer(entry.buffer);
    plat::ReleaseSoundBuffer(entry.buffer);
    entry.buffer = 0;
  });
}

// No initialised check is made, which lets Shutdown remove samples after clearing initialised_.
bool CQELSound::Remove(uint32_t id) {
  auto it = sounds_.find(id);
  if (it == sounds_.end()) return false;
  if (it->second->buffer) {
    plat::StopSoundBuffer(it->second->buffer);
    plat::ReleaseSoundBuffer(it->second->buffer);
  }
  sounds_.erase(it);
  return true;
}

void CQELSound::Shutdown() {
  if (!initialised_) {
    if (deviceOpen_) plat::CloseAudioDevice();
    deviceOpen_ = false;
    return;
  }
  // The flags are cleared before the loop. The loop always removes begin(), because erasing
  // invalidates the iterator and Remove does not depend on initialised_.
  initialised_ = false;
  deviceBusy_ = false;
  while (!sounds_.empty()) Remove(sounds_.begin()->first);
  if (deviceOpen_) plat::CloseAudioDevice();
  deviceOpen_ = false;
}
