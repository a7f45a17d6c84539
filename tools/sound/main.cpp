// sound: synthesises the game's three looping sounds as PCM WAV files (16-bit mono, a 16-byte
// format chunk followed directly by the data chunk): flowing water, the dry-land bonus chime and a
// clock tick. Every loop wraps its sound events around the loop length, so the seam has no click.
// Relies on tools/common (command line, file writing).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../common/Cli.h"
#include "../common/Igf.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// Adds a decaying sine (optionally gliding in pitch) at `start`, wrapping around the loop end.
void AddTone(Buffer& b, int rate, double start, double freq, double glide, double decay,
             double length, double gain) {
  const int n = static_cast<int>(length * rate);
  const int s0 = static_cast<int>(start * rate);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double attack = std::min(1.0, t * 400.0);
    phase += 2 * kPi * (freq + glide * t) / rate;
    b[(s0 + i) % b.size()] += gain * attack * std::exp(-t * decay) * std::sin(phase);
  }
}

Buffer Water(int rate, std::mt19937& rng) {
  const int n = rate * 4, fade = rate / 2;
  std::normal_distribution<double> white(0.0, 1.0);
  Buffer raw(n + fade);
  // Two one-pole low-pass stages turn white noise into a soft rush; a slow swell makes it breathe.
  double a = 0, c = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    a += 0.09 * (white(rng) - a);
    c += 0.25 * (a - c);
    raw[i] = c;
  }
  Buffer b(n);
  for (int i = 0; i < n; ++i) {
    b[i] = raw[i];
    if (i < fade) {  // equal-power crossfade of the extra tail into the head
      const double x = static_cast<double>(i) / fade;
      b[i] = raw[i] * std::sin(x * kPi / 2) + raw[n + i] * std::cos(x * kPi / 2);
    }
    b[i] *= 0.8 + 0.2 * std::sin(2 * kPi * i / n * 2);
  }
  std::uniform_real_distribution<double> when(0.0, 4.0), pitch(500.0, 1400.0), loud(0.05, 0.16);
  for (int k = 0; k < 26; ++k)
    AddTone(b, rate, when(rng), pitch(rng), 2200.0, 38.0, 0.09, loud(rng));
  return b;
}

Buffer Bonus(int rate) {
  const int n = rate * 2;
  Buffer b(n);
  // A rising and falling pentatonic figure, soft bells with one overtone.
  const double notes[] = {523.25, 659.25, 783.99, 1046.5, 880.0, 783.99, 659.25, 587.33};
  for (int k = 0; k < 8; ++k) {
    const double t = k * 0.25;
    AddTone(b, rate, t, notes[k], 0.0, 5.0, 1.2, 0.30);
    AddTone(b, rate, t, notes[k] * 2.0, 0.0, 9.0, 0.6, 0.07);
  }
  AddTone(b, rate, 0.0, 261.63, 0.0, 1.6, 3.0,
          0.12);  // a soft root; its tail wraps under the start
  return b;
}

Buffer Clock(int rate, std::mt19937& rng) {
  const int n = rate;
  Buffer b(n);
  std::normal_distribution<double> white(0.0, 1.0);
  const double starts[] = {0.0, 0.5};
  const double pitches[] = {2400.0, 1800.0};
  for (int k = 0; k < 2; ++k) {
    AddTone(b, rate, starts[k], pitches[k], 0.0, 160.0, 0.05, 0.5);
    AddTone(b, rate, starts[k], pitches[k] * 0.5, 0.0, 90.0, 0.06, 0.25);
    const int s0 = static_cast<int>(starts[k] * rate);
    double lp = 0;
    for (int i = 0; i < rate / 200; ++i) {  // a short click of filtered noise
      lp += 0.5 * (white(rng) - lp);
      b[(s0 + i) % n] += 0.25 * lp * std::exp(-static_cast<double>(i) / (rate / 1000.0));
    }
  }
  return b;
}

std::vector<uint8_t> ToWav(const Buffer& b, int rate, double peak) {
  double max = 1e-9;
  for (double v : b) max = std::max(max, std::fabs(v));
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint32_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  for (double v : b) {
    const long s = std::lround(v / max * peak * 32767.0);
    u16(static_cast<uint32_t>(static_cast<int16_t>(std::clamp(s, -32767L, 32767L))) & 0xFFFF);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Synthesises one of the game's looping sounds as 16-bit mono PCM WAV that loops without a "
      "click.",
      "sound"};
  app.footer(
      "  water  a 4-second loop of running water with bubbles\n"
      "  bonus  a 2-second loop of soft bells (the dry land filling)\n"
      "  clock  a 1-second tick-tock loop\n");
  std::string kind, target;
  int rate = 22050;
  uint32_t seed = 1;
  app.add_option("KIND", kind, "water, bonus or clock")
      ->required()
      ->check(CLI::IsMember({"water", "bonus", "clock"}));
  app.add_option("OUT.wav", target, "the WAV file to write")->required();
  app.add_option("--rate", rate, "samples per second")
      ->check(CLI::Range(8000, 96000))
      ->capture_default_str();
  app.add_option("--seed", seed, "seed of the random noise")->capture_default_str();
  if (const int code = ParseToolLine(app, argc, argv); code >= 0) return code;
  std::mt19937 rng(seed);
  Buffer b;
  double peak = 0.5;
  if (kind == "water") b = Water(rate, rng), peak = 0.45;
  else if (kind == "bonus") b = Bonus(rate), peak = 0.4;
  else b = Clock(rate, rng), peak = 0.5;
  std::string error;
  if (!WriteFileBytes(target, ToWav(b, rate, peak), error)) {
    return std::fprintf(stderr, "sound: %s\n", error.c_str()), 1;
  }
  return 0;
}
