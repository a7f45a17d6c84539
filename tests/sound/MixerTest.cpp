// The software mixer: format checks, gain, resampling length, looping at rates above the output
// rate, 8-bit samples, summing with clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/common/Mixer.h"

namespace {

// Fields run channels, rate, bytes per frame, bits. Bytes per frame is channels * bits / 8: for
// example stereo 8-bit gives 2 and mono 16-bit gives 2.
plat::WaveFormat Format(uint16_t channels, uint16_t bits, uint32_t rate) {
  return {channels, rate, uint16_t(channels * bits / 8), bits};
}

// Fills a 16-bit mono buffer with one constant value.
plat::SoundBuffer Constant(plat::Mixer& mixer, uint32_t rate, uint32_t frames, int16_t value) {
  // 16-bit mono takes 2 bytes per frame, so the buffer and the write are both `frames * 2` bytes.
  plat::SoundBuffer id = mixer.Create(Format(1, 16, rate), frames * 2);
  std::vector<int16_t> samples(frames, value);
  EXPECT_TRUE(mixer.Write(id, 0, samples.data(), frames * 2));
  return id;
}

// The output is interleaved stereo, so only the left sample of each frame (even indices) is
// counted.
int CountNonZeroFrames(const std::vector<int16_t>& out) {
  int n = 0;
  for (size_t i = 0; i < out.size(); i += 2) n += out[i] != 0;
  return n;
}

// Sizes must be whole frames, and more than one: 4 bytes of 16-bit mono passes, while 2 bytes and
// 5 bytes fail. Rates of 99 and 200001 fail, but 200000 is used below. The `{1, 44100, 4, 16}`
// case states 4 bytes per frame for 16-bit mono and is refused.
TEST(Mixer, RefusesFormatsAndSizesItCannotPlay) {
  struct Case {
    plat::WaveFormat format;
    uint32_t bytes;
    bool valid;
  } cases[] = {
      {Format(1, 16, 44100), 4, true},  {Format(2, 8, 8000), 6, true},
      {Format(1, 16, 44100), 2, false}, {Format(1, 16, 44100), 5, false},
      {Format(3, 16, 44100), 6, false}, {Format(1, 24, 44100), 6, false},
      {Format(1, 16, 99), 4, false},    {Format(1, 16, 200001), 4, false},
      {{1, 44100, 4, 16}, 8, false},    {Format(0, 16, 44100), 4, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::Mixer::IsValidFormat(c.format, c.bytes), c.valid)
        << c.format.channels << "ch " << c.format.bitsPerSample << "bit " << c.format.sampleRate
        << "Hz " << c.bytes;
  }
  // Gain is `10^(v / 2000)`, so -2000 gives 0.1 and 0 gives 1. At -10000 the gain is exactly zero.
  EXPECT_DOUBLE_EQ(plat::Mixer::GainOf(-10000), 0.0);
  EXPECT_DOUBLE_EQ(plat::Mixer::GainOf(0), 1.0);
  EXPECT_NEAR(plat::Mixer::GainOf(-2000), 0.1, 1e-12);
}

TEST(Mixer, OneShotLastsItsLengthAtTheOutputRate) {
  plat::Mixer mixer(44100);
  // 100 frames at 22050 Hz stretch to 200 frames at 44100 Hz. The 400-frame mix therefore ends
  // with 200 silent frames.
  plat::SoundBuffer id = Constant(mixer, 22050, 100, 1000);
  mixer.Play(id, false);
  std::vector<int16_t> out(2 * 400);
  mixer.Mix(out.data(), 400);
  EXPECT_EQ(CountNonZeroFrames(out), 200);  // half the rate: twice as many output frames
  EXPECT_EQ(out[1], 1000);                  // mono goes to both channels
  uint32_t status = 1;
  ASSERT_TRUE(mixer.GetStatus(id, status));
  // The one-shot finished inside the mix, so its status is 0.
  EXPECT_EQ(status, 0u);
}

TEST(Mixer, LoopsEvenWhenOneStepPassesTheWholeBuffer) {
  plat::Mixer mixer(44100);
  // Each output frame advances about 4.54 source frames, passing the 2-frame buffer more than
  // twice per step. Every one of the 1000 frames must still read a sample, so the position has to
  // wrap by more than one length.
  plat::SoundBuffer id = Constant(mixer, 200000, 2, 300);  // 2 frames, 4.5 frames per step
  mixer.Play(id, true);
  std::vector<int16_t> out(2 * 1000);
  mixer.Mix(out.data(), 1000);
  EXPECT_EQ(CountNonZeroFrames(out), 1000);
  uint32_t status = 0;
  mixer.GetStatus(id, status);
  EXPECT_EQ(status, plat::kSoundPlaying | plat::kSoundLooping);
}

TEST(Mixer, EightBitSamplesSumAndClip) {
  plat::Mixer mixer(8000);
  plat::SoundBuffer eight = mixer.Create(Format(1, 8, 8000), 4);
  // 8-bit samples are unsigned around 128 and scaled by 256: 255 becomes 32512, 0 becomes -32768
  // and 128 becomes 0.
  const uint8_t loud[4] = {255, 255, 0, 128};
  mixer.Write(eight, 0, loud, 4);
  plat::SoundBuffer constant = Constant(mixer, 8000, 4, 20000);
  mixer.Play(eight, false);
  mixer.Play(constant, false);
  std::vector<int16_t> out(2 * 4);
  // Indices are interleaved, so `out[0]`, `out[4]` and `out[6]` are the left samples of frames 0,
  // 2 and 3.
  mixer.Mix(out.data(), 4);
  EXPECT_EQ(out[0], 32767);                      // 32512 + 20000 clipped
  EXPECT_EQ(out[4], 20000 - 32768);              // byte 0 is the most negative sample
  EXPECT_EQ(out[6], 20000);                      // byte 128 is silence
  EXPECT_FALSE(mixer.Write(eight, 2, loud, 4));  // beyond the buffer
  // Once released, the buffer cannot be played.
  mixer.Release(eight);
  EXPECT_FALSE(mixer.Play(eight, false));
}

}  // namespace
