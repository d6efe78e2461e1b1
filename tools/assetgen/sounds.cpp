#include "sounds.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "random.h"
#include "synth.h"
#include "wav.h"

namespace zv::gen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
using Signal = std::vector<double>;

// Smooth rise from 0 to 1 over `attack` seconds.
double Attack(double t, double attack) {
  return t >= attack ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
}

// Short engine thrum: a low buzzing tone with rising pitch, pulsing, over a
// bed of muffled noise.
Signal EngineThrum(double rate, size_t frames) {
  Rng rng(901);
  Lowpass rumble(rate), tone_filter(rate);
  Signal out(frames);
  double phase = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    phase += kTwoPi * (48.0 + 20.0 * t / 0.25) / rate;
    double buzz = 0.0;
    for (int k = 1; k <= 8; ++k) buzz += std::sin(k * phase) / k;
    const double pulse = 0.7 + 0.3 * std::sin(kTwoPi * 24.0 * t);
    const double body = tone_filter.Process(buzz, 700.0) * pulse + 0.6 * rumble.Process(rng.Signed(), 350.0);
    out[i] = body * Attack(t, 0.02) * (1.0 - 0.5 * t / 0.25);
  }
  return out;
}

// Energy shot: a falling tone shaken by fast vibrato and tremolo, with a
// crackle of bright noise at the start.
Signal EnergyShot(double rate, size_t frames) {
  Rng rng(902);
  Bandpass fizz(rate, 5000.0, 1.5);
  Oscillator tone(rate), overtone(rate);
  Signal out(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    const double f = (170.0 + 1500.0 * std::exp(-t * 6.0)) * (1.0 + 0.06 * std::sin(kTwoPi * 31.0 * t));
    const double shake = 0.55 + 0.45 * std::sin(kTwoPi * 43.0 * t);
    const double voice = tone.Next(f) + 0.35 * overtone.Next(f * 2.01);
    const double spark = fizz.Process(rng.Signed()) * std::exp(-t * 30.0) * 1.5;
    out[i] = (voice * shake * std::exp(-t * 2.6) + spark) * Attack(t, 0.004);
  }
  return out;
}

// Ship explosion: a falling sub-bass thump under rumbling brown noise whose
// brightness dies away, with crackling debris.
Signal ShipExplosion(double rate, size_t frames) {
  Rng rng(903);
  Lowpass body1(rate), body2(rate), wobble(rate);
  Bandpass crackle_filter(rate, 1800.0, 2.0);
  Oscillator thump(rate);
  Signal out(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    const double cutoff = 160.0 + 3000.0 * std::exp(-t * 5.0);
    const double noise = body2.Process(body1.Process(rng.Signed(), cutoff), cutoff) * 3.0;
    const double roll = 0.6 + 0.4 * wobble.Process(rng.Signed(), 6.0) * 12.0;  // slow irregular rumble
    const double sub = thump.Next(32.0 + 70.0 * std::exp(-t * 6.0)) * std::exp(-t * 2.2);
    const double spark = rng.Uniform() < 0.003 * std::exp(-t * 2.0) ? rng.Signed() * 6.0 : 0.0;
    out[i] =
        (noise * roll * std::exp(-t * 1.8) + 0.9 * sub + crackle_filter.Process(spark)) * Attack(t, 0.005);
  }
  return out;
}

// Ship against rock: a dull thud, then a grinding scrape of band-passed
// noise broken into random grains.
Signal RockImpact(double rate, size_t frames) {
  Rng rng(904);
  Bandpass grind_low(rate, 450.0, 1.2), grind_high(rate, 1500.0, 2.0);
  Lowpass grain_smooth(rate), thud_noise(rate);
  Oscillator thud(rate);
  Signal out(frames);
  double grain = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    if (rng.Uniform() < 120.0 / rate) grain = rng.Uniform();  // about 120 grain changes a second
    const double grains = grain_smooth.Process(grain, 60.0);
    const double scrape = (grind_low.Process(rng.Signed()) * 2.0 + grind_high.Process(rng.Signed())) * grains;
    const double hit = thud.Next(55.0 + 40.0 * std::exp(-t * 20.0)) * std::exp(-t * 9.0) +
                       thud_noise.Process(rng.Signed(), 900.0) * 2.5 * std::exp(-t * 25.0);
    out[i] = (hit + scrape * 1.6 * std::exp(-t * 3.2)) * Attack(t, 0.003);
  }
  return out;
}

// Light hit 1: a bright, short tick.
Signal LightTick(double rate, size_t frames) {
  Rng rng(905);
  Bandpass click(rate, 4200.0, 2.0);
  const std::vector<Mode> modes = {{2350.0, 0.6, 0.05}, {3710.0, 0.4, 0.03}, {5230.0, 0.2, 0.02}};
  Signal out(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    out[i] =
        (click.Process(rng.Signed()) * 2.0 * std::exp(-t * 60.0) + StruckModes(modes, t)) * Attack(t, 0.002);
  }
  return out;
}

// Light hit 2: a hollow thunk whose pitch drops.
Signal LightThunk(double rate, size_t frames) {
  Rng rng(906);
  Lowpass puff(rate);
  Oscillator body(rate);
  Signal out(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    const double tone = body.Next(140.0 + 260.0 * std::exp(-t * 25.0)) * std::exp(-t * 9.0);
    out[i] = (tone + puff.Process(rng.Signed(), 1000.0) * 2.0 * std::exp(-t * 35.0)) * Attack(t, 0.002);
  }
  return out;
}

// Light hit 3: a small metallic ping.
Signal LightPing(double rate, size_t frames) {
  Rng rng(907);
  Bandpass click(rate, 2500.0, 1.0);
  const std::vector<Mode> modes = {
      {1250.0, 0.5, 0.12}, {1963.0, 0.35, 0.09}, {2831.0, 0.25, 0.07}, {4107.0, 0.15, 0.04}};
  Signal out(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    out[i] = (StruckModes(modes, t) + click.Process(rng.Signed()) * std::exp(-t * 120.0)) * Attack(t, 0.002);
  }
  return out;
}

// Heavy damaging hit: a crash of noise and a low boom, the hull ringing with
// slowly beating tones, and sparks crackling as it fades.
Signal HeavyHit(double rate, size_t frames) {
  Rng rng(908);
  Lowpass crash(rate), crash2(rate);
  Bandpass sparks(rate, 3200.0, 3.0);
  Oscillator boom(rate);
  const std::vector<Mode> hull = {{311.0, 0.35, 0.9},  {312.6, 0.35, 0.9},  {517.0, 0.3, 0.6},
                                  {742.0, 0.22, 0.45}, {1123.0, 0.15, 0.3}, {1688.0, 0.1, 0.2}};
  Signal out(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    const double cutoff = 300.0 + 3000.0 * std::exp(-t * 8.0);
    const double noise =
        crash2.Process(crash.Process(rng.Signed(), cutoff), cutoff) * 3.0 * std::exp(-t * 4.0);
    const double low = boom.Next(36.0 + 40.0 * std::exp(-t * 5.0)) * std::exp(-t * 1.6);
    // Sparks crackle from 0.15 s on, ever more sparsely.
    const double crackle =
        (t > 0.15 && rng.Uniform() < 0.004 * std::exp(-(t - 0.15) * 1.8)) ? rng.Signed() * 30.0 : 0.0;
    out[i] = (noise + low + StruckModes(hull, t) + sparks.Process(crackle)) * Attack(t, 0.003);
  }
  return out;
}

// Metallic clank: a struck bar's inharmonic modes, a sharp strike noise and
// a smaller rebound strike a moment later.
Signal MetalClank(double rate, size_t frames) {
  Rng rng(909);
  Bandpass strike(rate, 2200.0, 1.2);
  const std::vector<Mode> bar = {
      {410.0, 0.5, 0.25}, {1130.0, 0.4, 0.15}, {2215.0, 0.25, 0.08}, {3662.0, 0.15, 0.05}};
  constexpr double kRebound = 0.07;
  Signal out(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    double v = StruckModes(bar, t) + strike.Process(rng.Signed()) * 2.0 * std::exp(-t * 90.0);
    if (t >= kRebound) v += 0.4 * StruckModes(bar, t - kRebound);
    out[i] = v * Attack(t, 0.002);
  }
  return out;
}

struct Recipe {
  const char* name;
  int rate;
  size_t frames;
  bool fact_chunk;
  Signal (*make)(double rate, size_t frames);
};

// Lengths are in sample frames, matching each sample's stored duration.
constexpr Recipe kRecipes[] = {
    {"GroundCollision.wav", 44100, 47664, false, RockImpact},
    {"Vibro.WAV", 44100, 59130, false, EnergyShot},
    {"boomMesh.wav", 22050, 38655, false, ShipExplosion},
    {"Dvig.wav", 44100, 11025, true, EngineThrum},
    {"Hit1.wav", 44100, 14911, false, LightTick},
    {"Hit2.wav", 44100, 26037, false, LightThunk},
    {"Hit3.wav", 44100, 21402, false, LightPing},
    {"HitDamage1.wav", 44100, 106094, false, HeavyHit},
    {"uderzenie w metal 2.wav", 44100, 32661, false, MetalClank},
};

// Every sample equally loud with headroom: an RMS of -23 dB of full scale
// over the whole sample, and no peak above -1 dB. A sample loud all through
// (the engine) no longer drowns the short hits whose peaks reach as high.
constexpr Loudness kLoudness{0.0708, 0.891};

}  // namespace

std::vector<NamedFile> MakeSamples() {
  std::vector<NamedFile> files;
  for (const Recipe& r : kRecipes) {
    std::vector<int16_t> samples;
    try {
      samples = FinishSample(r.make(r.rate, r.frames), r.rate, kLoudness);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(std::string(r.name) + ": " + e.what());
    }
    files.push_back({r.name, EncodeWav(samples, r.rate, r.fact_chunk)});
  }
  return files;
}

}  // namespace zv::gen
