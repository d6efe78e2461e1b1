/*
 * Shapes sounds with filters and sines, then turns the finished signal into 16-bit samples. The
 * filters and the oscillator carry state between calls, so each instance serves one signal, called
 * once per sample in time order; StruckModes takes the time itself and keeps nothing. FinishSample
 * needs the whole signal, because its gain depends on the total energy.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zv::gen {

double Lowpass::Process(double x, double cutoff_hz) {
  const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff_hz / rate_);
  y_ += a * (x - y_);
  return y_;
}

Bandpass::Bandpass(double rate, double centre_hz, double q) {
  const double w = 2.0 * std::numbers::pi * centre_hz / rate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2.0 * std::cos(w) / a0;
  a2_ = (1.0 - alpha) / a0;
}

double Bandpass::Process(double x) {
  const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

double Oscillator::Next(double frequency_hz) {
  const double out = std::sin(phase_);
  phase_ += 2.0 * std::numbers::pi * frequency_hz / rate_;
  // One subtraction is enough while the frequency stays between zero and the sample rate.
  if (phase_ > 2.0 * std::numbers::pi) phase_ -= 2.0 * std::numbers::pi;
  return out;
}

double StruckModes(const std::vector<Mode>& modes, double t) {
  double sum = 0.0;
  for (const Mode& m : modes)
    sum += m.level * std::exp(-t / m.decay) * std::sin(2.0 * std::numbers::pi * m.frequency * t);
  return sum;
}

std::vector<int16_t> FinishSample(std::vector<double> signal, double rate, const Loudness& loudness) {
  // DC blocker: a gentle high-pass around 20 Hz.
  const double r = 1.0 - 2.0 * std::numbers::pi * 20.0 / rate;
  double prev_x = 0.0, prev_y = 0.0;
  for (double& s : signal) {
    const double y = s - prev_x + r * prev_y;
    // s refers into the signal, so the input must be saved before y overwrites it.
    prev_x = s;
    prev_y = y;
    s = y;
  }
  // Raised-cosine fades: 3 ms in, 12 ms out.
  const auto fade_in = static_cast<size_t>(rate * 0.003), fade_out = static_cast<size_t>(rate * 0.012);
  const size_t n = signal.size();
  // Capped at n for short signals; below 15 ms the two fades overlap and multiply.
  for (size_t i = 0; i < std::min(fade_in, n); ++i) {
    signal[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fade_in);
  }
  for (size_t i = 0; i < std::min(fade_out, n); ++i) {
    signal[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fade_out);
  }
  double loudest = 0.0, energy = 0.0;
  for (double s : signal) {
    loudest = std::max(loudest, std::fabs(s));
    energy += s * s;
  }
  const double rms = n > 0 ? std::sqrt(energy / static_cast<double>(n)) : 0.0;
  // Silent or empty input gets gain 0 rather than a division by zero. A signal RMS of 0.5 with a
  // target of 0.1 gives 3276.7 / 0.5 = 6553.4.
  const double gain = rms > 0.0 ? loudness.rms * 32767.0 / rms : 0.0;
  // A peak limit of at most 1 also keeps the rounded values within int16_t.
  if (loudest * gain > loudness.peak_limit * 32767.0)
    throw std::runtime_error("a sample's peaks pass the limit at the common loudness");
  std::vector<int16_t> out;
  out.reserve(n);
  for (double s : signal) out.push_back(static_cast<int16_t>(std::lround(s * gain)));
  return out;
}

}  // namespace zv::gen
