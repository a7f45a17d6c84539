// CQELSound on the headless backend: ids, WAV acceptance, volume table and result values, and
// what the captured mix sounds like for looping, stopping and the master volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/Stream.h"
#include "engine/sound/CQELSound.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "tests/support/TempDir.h"

namespace {

// RIFF fields are little-endian, so the low byte is written first.
void PutU16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
void PutU32(std::string& s, uint32_t v) {
  PutU16(s, uint16_t(v & 0xFFFF));
  PutU16(s, uint16_t(v >> 16));
}

struct WavSpec {
  // 16 is the plain PCM format chunk. A larger size pads the chunk with zero bytes, as `MakeWav`
  // does.
  uint32_t formatSize = 16;
  std::string between;  // a chunk between the format and the data chunk
  uint16_t channels = 1;
  uint16_t bits = 16;
  uint32_t rate = 44100;
  uint32_t frames = 4410;  // 0.1 s
  int amplitude = 20000;
  int64_t declaredData = -1;  // the data size written, -1 for the true size
};

// A default WAV description changed by `edit`.
template <typename Edit>
WavSpec WavWith(Edit edit) {
  WavSpec wav;
  edit(wav);
  return wav;
}

// A square wave of +-amplitude with a period of 100 frames.
std::string MakeWav(const WavSpec& wav) {
  std::string data;
  for (uint32_t i = 0; i < wav.frames; ++i) {
    // Frames 0–49 are positive and 50–99 negative, then the pattern repeats.
    int value = (i / 50) % 2 ? -wav.amplitude : wav.amplitude;
    for (int c = 0; c < wav.channels; ++c) {
      // 8-bit data is unsigned around 128, so 20000 becomes 128 + 78 = 206. 16-bit data is stored
      // as two's complement.
      if (wav.bits == 8) data += char(128 + value / 256);
      else PutU16(data, uint16_t(int16_t(value)));
    }
  }
  std::string fmt;
  // Format tag 1 is uncompressed PCM.
  PutU16(fmt, 1);
  PutU16(fmt, wav.channels);
  PutU32(fmt, wav.rate);
  uint16_t align = uint16_t(wav.channels * wav.bits / 8);
  // The byte rate is rate * bytes per frame, e.g. 44100 * 2 = 88200 for 16-bit mono.
  PutU32(fmt, wav.rate * align);
  PutU16(fmt, align);
  PutU16(fmt, wav.bits);
  // Pads the 16 written bytes with zeros up to `formatSize`, for example 2 extra bytes for an
  // 18-byte chunk.
  fmt.resize(wav.formatSize, '\0');
  std::string body = "WAVEfmt ";
  PutU32(body, wav.formatSize);
  body += fmt + wav.between + "data";
  // The declared size can differ from the bytes actually written, to test files whose header
  // claims more data than they hold.
  PutU32(body, wav.declaredData < 0 ? uint32_t(data.size()) : uint32_t(wav.declaredData));
  body += data;
  std::string file = "RIFF";
  // The RIFF size counts everything after its own field, from "WAVE" to the end of the data.
  PutU32(file, uint32_t(body.size()));
  return file + body;
}

class SoundTest : public ::testing::Test {
 protected:
  // Every test starts on the headless backend with an audio device that opens.
  void SetUp() override {
    plat::SetBackend(plat::Backend::Headless);
    plat::headless::SetAudioOpenResult(plat::AudioOpen::Ok);
  }
  // Restores the open result so a test that sets `NoDriver` or `Busy` does not affect the next
  // one.
  void TearDown() override {
    sound.Shutdown();
    plat::headless::SetAudioOpenResult(plat::AudioOpen::Ok);
  }
  // Writes the bytes to a file and loads it; checks that the stream is closed afterwards.
  uint32_t Load(const std::string& bytes) {
    // Each load gets a new file named after the count so far, so no earlier file is overwritten.
    std::string path = dir_.Path("sound_" + std::to_string(files.size()) + ".wav");
    files.push_back(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    FileStream stream(path.c_str(), FileStream::kModeRead);
    EXPECT_TRUE(stream.IsOpen());
    // `LoadWave` must close the stream both when it accepts the file and when it rejects it.
    uint32_t id = sound.LoadWave(&stream, false);
    EXPECT_FALSE(stream.IsOpen()) << "stream left open";
    return id;
  }
  // Largest sample magnitude in the capture from `from` (interleaved stereo index) on.
  static int Peak(size_t from, size_t to) {
    // The capture is interleaved stereo, so indices count samples, not frames. `to` is clamped to
    // the capture size, so `SIZE_MAX` means up to the end.
    const std::vector<int16_t>& c = plat::headless::CapturedAudio();
    int peak = 0;
    for (size_t i = from; i < std::min(to, c.size()); ++i)
      peak = std::max(peak, std::abs(int(c[i])));
    return peak;
  }

  CQELSound sound;
  TempDir dir_;
  std::vector<std::string> files;
};

// After 1, 2 and 3 are loaded and 2 is removed, the next load takes the free 2, then 4. Four
// platform buffers remain because removing id 2 freed its buffer.
TEST_F(SoundTest, IdsStartAtOneAndTheSmallestFreeIdIsReused) {
  ASSERT_TRUE(sound.Init(nullptr));
  ASSERT_TRUE(sound.IsInitialised());
  std::string wav = MakeWav({});
  EXPECT_EQ(Load(wav), 1u);
  EXPECT_EQ(Load(wav), 2u);
  EXPECT_EQ(Load(wav), 3u);
  EXPECT_TRUE(sound.Remove(2));
  // An id that is already removed cannot be removed again.
  EXPECT_FALSE(sound.Remove(2));
  EXPECT_EQ(sound.Count(), 2);
  EXPECT_EQ(Load(wav), 2u);
  EXPECT_EQ(Load(wav), 4u);
  EXPECT_EQ(plat::SoundBufferCount(), 4);
}

// Only a 16-byte format chunk followed directly by the data chunk passes. The header is 12 + 8 +
// 16 = 36 bytes, so a cut at 30 falls inside the format chunk and a cut at 40 leaves "data"
// without its size.
TEST_F(SoundTest, WavAcceptanceRules) {
  ASSERT_TRUE(sound.Init(nullptr));
  std::string good = MakeWav({});
  struct Case {
    const char* what;
    std::string bytes;
    bool accepted;
  } cases[] = {
      {"plain 16-bit mono", good, true},
      {"8-bit stereo", MakeWav(WavWith([](WavSpec& s) {
         s.channels = 2;
         s.bits = 8;
         s.rate = 22050;
       })),
       true},
      {"format chunk of 18 bytes", MakeWav(WavWith([](WavSpec& s) { s.formatSize = 18; })), false},
      {"LIST chunk before data",
       MakeWav(WavWith([](WavSpec& s) { s.between = std::string("LIST\4\0\0\0abcd", 12); })),
       false},
      {"fact chunk before data",
       MakeWav(WavWith([](WavSpec& s) { s.between = std::string("fact\4\0\0\0\0\0\0\0", 12); })),
       false},
      {"not RIFF", "RIFX" + good.substr(4), false},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), false},
      {"cut inside the format chunk", good.substr(0, 30), false},
      {"cut before the data size", good.substr(0, 40), false},
      {"24-bit samples", MakeWav(WavWith([](WavSpec& s) { s.bits = 24; })), false},
      {"no samples", MakeWav(WavWith([](WavSpec& s) { s.frames = 0; })), false},
      {"three channels", MakeWav(WavWith([](WavSpec& s) { s.channels = 3; })), false},
      {"empty file", "", false},
  };
  // Accepted files are removed again so they do not count in the buffer total checked afterwards.
  for (const Case& c : cases) {
    uint32_t id = Load(c.bytes);
    EXPECT_EQ(id != 0, c.accepted) << c.what;
    if (id) sound.Remove(id);
  }
  EXPECT_EQ(plat::SoundBufferCount(), 0);  // no buffer left behind by a rejection
}

TEST_F(SoundTest, DataSizeBeyondTheFileIsCutToWhatTheFileHolds) {
  ASSERT_TRUE(sound.Init(nullptr));
  // The header claims about 268 million bytes, but only 100 frames (200 bytes) follow.
  uint32_t id = Load(MakeWav(WavWith([](WavSpec& s) {
    s.frames = 100;
    s.declaredData = 0x0FFFFFF0;
  })));
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(sound.Play(id));
  plat::headless::ClearCapturedAudio();
  // 150 frames are 300 interleaved samples: the first 200 hold the 100 sound frames, the rest must
  // be silent.
  plat::headless::PullAudioFrames(150);
  EXPECT_GT(Peak(0, 200), 19000);  // the 100 frames sound
  EXPECT_EQ(Peak(200, 300), 0);    // then it ends
}

TEST_F(SoundTest, VolumeTable) {
  struct Case {
    int volume;
    int32_t entry;
  } cases[] = {{0, -10000}, {1, -6644}, {10, -3322}, {25, -2000}, {50, -1000}, {100, 0}};
  for (const Case& c : cases) EXPECT_EQ(CQELSound::VolumeTableEntry(c.volume), c.entry) << c.volume;
}

TEST_F(SoundTest, ResultValuesAndVolumeOfEveryBuffer) {
  // Before `Init`, `SetVolume` reports success, while playing, stopping and releasing fail.
  EXPECT_TRUE(sound.SetVolume(150));  // not initialised: true without effect
  EXPECT_FALSE(sound.Play(1));
  EXPECT_FALSE(sound.StopAll());
  EXPECT_FALSE(sound.ReleaseBuffer(1));
  ASSERT_TRUE(sound.Init(nullptr));
  uint32_t a = Load(MakeWav({}));
  uint32_t b = Load(MakeWav({}));
  EXPECT_FALSE(sound.Play(99));
  EXPECT_FALSE(sound.Stop(99));
  // Stopping a sample that is not playing still succeeds.
  EXPECT_TRUE(sound.Stop(a));  // not playing
  EXPECT_TRUE(sound.Play(a));
  EXPECT_TRUE(sound.StopAll());

  // Volume 50 maps to table entry -1000, and the master volume is applied to every loaded buffer.
  EXPECT_TRUE(sound.SetVolume(50));
  for (uint32_t id : {a, b}) {
    int32_t volume = 1;
    ASSERT_TRUE(plat::GetSoundBufferVolume(sound.BufferOf(id), volume));
    EXPECT_EQ(volume, -1000);
  }
  // Volumes outside 0..100 are refused and leave the master volume at 50.
  EXPECT_FALSE(sound.SetVolume(101));
  EXPECT_FALSE(sound.SetVolume(-1));
  EXPECT_EQ(sound.MasterVolume(), 50);

  // Releasing drops only the platform buffer: `BufferOf` gives 0 but the entry still counts, so
  // `Count` stays 2.
  EXPECT_TRUE(sound.ReleaseBuffer(b));
  EXPECT_EQ(sound.BufferOf(b), 0u);
  EXPECT_EQ(sound.Count(), 2);
  EXPECT_TRUE(sound.Play(b));  // an entry without a buffer: true, nothing plays
  EXPECT_FALSE(sound.ReleaseBuffer(99));
}

// With no driver, `Init` still succeeds but sound stays uninitialised and loads return 0. A busy
// device is initialised but also refuses loads and playing.
TEST_F(SoundTest, WithoutADeviceTheGameRunsSilently) {
  plat::headless::SetAudioOpenResult(plat::AudioOpen::NoDriver);
  EXPECT_TRUE(sound.Init(nullptr));
  EXPECT_FALSE(sound.IsInitialised());
  EXPECT_EQ(Load(MakeWav({})), 0u);
  EXPECT_FALSE(sound.Play(1));
  EXPECT_TRUE(sound.SetVolume(50));
  sound.Shutdown();

  plat::headless::SetAudioOpenResult(plat::AudioOpen::Busy);
  EXPECT_TRUE(sound.Init(nullptr));
  EXPECT_TRUE(sound.IsInitialised());
  EXPECT_TRUE(sound.IsDeviceBusy());
  EXPECT_EQ(Load(MakeWav({})), 0u);
  EXPECT_FALSE(sound.Play(1));
  EXPECT_FALSE(sound.StopAll());
}

TEST_F(SoundTest, CaptureLoopingStoppingAndMasterVolume) {
  ASSERT_TRUE(sound.Init(nullptr));
  uint32_t looped = Load(MakeWav({}));  // 0.1 s
  uint32_t once = Load(MakeWav(WavWith([](WavSpec& s) { s.amplitude = 5000; })));
  ASSERT_TRUE(sound.Loop(looped));
  plat::headless::ClearCapturedAudio();
  // The WAV lasts 100 ms, so 350 ms of mixing passes its end three times. Full volume keeps the
  // peak at exactly 20000.
  plat::headless::AdvanceAudio(350);  // three and a half lengths
  size_t quarter = plat::headless::CapturedAudio().size() / 4;
  EXPECT_EQ(Peak(0, quarter), 20000);
  EXPECT_EQ(Peak(3 * quarter, 4 * quarter), 20000);  // still sounding after its end

  sound.SetVolume(50);
  plat::headless::ClearCapturedAudio();
  plat::headless::AdvanceAudio(50);
  // Entry -1000 is a gain of `10^(-0.5)`, about 0.316, so the peak should be near 6325. The
  // allowed error is 1% of that gain.
  double ratio = Peak(0, SIZE_MAX) / 20000.0;
  EXPECT_NEAR(ratio, std::pow(10.0, -1000.0 / 2000.0), 0.01 * std::pow(10.0, -0.5));

  ASSERT_TRUE(sound.Stop(looped));
  plat::headless::ClearCapturedAudio();
  plat::headless::AdvanceAudio(100);
  // After `Stop`, the looping sample is silent for the whole next advance.
  EXPECT_EQ(Peak(0, SIZE_MAX), 0);

  sound.SetVolume(100);
  ASSERT_TRUE(sound.Play(once));  // plays once, then falls silent
  plat::headless::ClearCapturedAudio();
  plat::headless::AdvanceAudio(200);
  // The 100 ms one-shot fills the first half of the 200 ms capture at amplitude 5000, and the
  // second half must be silent.
  size_t half = plat::headless::CapturedAudio().size() / 2;
  EXPECT_EQ(Peak(0, half), 5000);
  EXPECT_EQ(Peak(half, SIZE_MAX), 0);
  uint32_t status = 1;
  ASSERT_TRUE(plat::GetSoundBufferStatus(sound.BufferOf(once), status));
  EXPECT_EQ(status, 0u);
}

// A paused game holds its sounds where they are: silence while paused, then the loop goes on and
// the one-shot plays only what was left of it. A sample stopped while paused stays silent.
TEST_F(SoundTest, PauseHoldsEverySampleAndResumePlaysOnFromThere) {
  ASSERT_TRUE(sound.Init(nullptr));
  const uint32_t looped = Load(MakeWav({}));                                             // 0.1 s
  const uint32_t once = Load(MakeWav(WavWith([](WavSpec& s) { s.amplitude = 5000; })));  // 0.1 s
  const uint32_t stopped = Load(MakeWav(WavWith([](WavSpec& s) { s.amplitude = 3000; })));
  ASSERT_TRUE(sound.Loop(looped));
  ASSERT_TRUE(sound.Play(once));
  // After 60 ms of the 100 ms one-shot, 40 ms of it remain when the pause comes.
  plat::headless::AdvanceAudio(60);

  ASSERT_TRUE(sound.PauseAll());
  plat::headless::ClearCapturedAudio();
  plat::headless::AdvanceAudio(500);
  EXPECT_EQ(Peak(0, SIZE_MAX), 0) << "sound under the pause";
  ASSERT_TRUE(sound.PauseAll());  // pausing again forgets nothing

  ASSERT_TRUE(sound.ResumeAll());
  plat::headless::ClearCapturedAudio();
  plat::headless::AdvanceAudio(200);
  const std::vector<int16_t>& c = plat::headless::CapturedAudio();
  // The one-shot had 40 ms left: the mix holds both for that long, then the loop alone.
  const size_t frames40 = size_t(plat::kMixRate) * 40 / 1000 * 2;
  // Both samples play at full volume, so they sum to 20000 + 5000.
  EXPECT_EQ(Peak(0, frames40 - 200), 25000);
  EXPECT_EQ(Peak(frames40 + 200, c.size()), 20000);
  uint32_t status = 0;
  ASSERT_TRUE(plat::GetSoundBufferStatus(sound.BufferOf(looped), status));
  EXPECT_EQ(status, plat::kSoundPlaying | plat::kSoundLooping);

  // A sample stopped during the pause must stay stopped when the others resume.
  ASSERT_TRUE(sound.Loop(stopped));
  ASSERT_TRUE(sound.PauseAll());
  ASSERT_TRUE(sound.StopAll());
  ASSERT_TRUE(sound.ResumeAll());
  plat::headless::ClearCapturedAudio();
  plat::headless::AdvanceAudio(100);
  EXPECT_EQ(Peak(0, SIZE_MAX), 0) << "a stopped sample came back";
}

}  // namespace

namespace {

// With the virtual clock, audio is mixed only when the clock advances, at 44.1 frames per
// millisecond. 300 ms gives 13230 frames, or 26460 samples. The stop after 200 ms falls at sample
// 17640.
TEST(SoundClock, CaptureFollowsTheVirtualClock) {
  plat::SetBackend(plat::Backend::Headless);
  plat::SetVirtualClock(true, 1000);
  CQELSound sound;
  ASSERT_TRUE(sound.Init(nullptr));
  TempDir dir;
  const std::string path = dir.Path("clock.wav");
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::string bytes = MakeWav({});
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  FileStream stream(path.c_str(), FileStream::kModeRead);
  uint32_t id = sound.LoadWave(&stream, false);
  ASSERT_NE(id, 0u);
  // The capture is cleared before looping starts, so only the 300 ms of clock advances are
  // counted.
  plat::headless::ClearCapturedAudio();
  sound.Loop(id);
  plat::AdvanceClock(200);
  sound.Stop(id);  // takes effect at tick 1200
  plat::AdvanceClock(100);
  const std::vector<int16_t>& capture = plat::headless::CapturedAudio();
  ASSERT_EQ(capture.size(), size_t(300 * 441 / 10 * 2));
  size_t stopAt = 200 * 441 / 10 * 2;
  int peak[2] = {0, 0};  // before and after the stop
  for (size_t i = 0; i < capture.size(); ++i) {
    int& p = peak[i < stopAt ? 0 : 1];
    p = std::max(p, std::abs(int(capture[i])));
  }
  EXPECT_EQ(peak[0], 20000);
  EXPECT_EQ(peak[1], 0);
  sound.Shutdown();
  plat::SetVirtualClock(false);
}

}  // namespace

namespace {

// SDL2 backend: the dummy driver is a working device; a driver that does not exist is the
// "no sound available" case, never a failure.
TEST(SdlSound, DummyDriverPlaysAndAMissingDriverIsSilence) {
  plat::SetBackend(plat::Backend::Sdl2);
  // The old value is saved so the environment can be put back for the tests that follow.
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    CQELSound sound;
    ASSERT_TRUE(sound.Init(nullptr));
    ASSERT_TRUE(sound.IsInitialised());
    TempDir dir;
    const std::string path = dir.Path("sdl.wav");
    FILE* f = std::fopen(path.c_str(), "wb");
    std::string bytes = MakeWav({});
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    FileStream stream(path.c_str(), FileStream::kModeRead);
    uint32_t id = sound.LoadWave(&stream, false);
    ASSERT_EQ(id, 1u);
    EXPECT_TRUE(sound.Loop(id));
    uint32_t status = 0;
    ASSERT_TRUE(plat::GetSoundBufferStatus(sound.BufferOf(id), status));
    EXPECT_EQ(status, plat::kSoundPlaying | plat::kSoundLooping);
    EXPECT_TRUE(sound.SetVolume(30));
    EXPECT_TRUE(sound.Stop(id));
    sound.Shutdown();
    // `Shutdown` closes the audio device.
    EXPECT_FALSE(plat::IsAudioOpen());
  }
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    CQELSound sound;
    EXPECT_TRUE(sound.Init(nullptr));
    EXPECT_FALSE(sound.IsInitialised());
  }
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  // Later tests in the binary expect the headless backend.
  plat::SetBackend(plat::Backend::Headless);
}

}  // namespace
