// Small signal-processing pieces for the synthesised samples.
#pragma once

#include <cstdint>
#include <vector>

namespace zv::gen {

// First-order low-pass; the cutoff may change from sample to sample.
class Lowpass {
 public:
  explicit Lowpass(double rate) : rate_(rate) {}
  double Process(double x, double cutoff_hz);

 private:
  double rate_, y_ = 0.0;
};

// Resonant band-pass (constant peak gain), centre and Q fixed.
class Bandpass {
 public:
  Bandpass(double rate, double centre_hz, double q);
  double Process(double x);

 private:
  double b0_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A sine whose frequency may change from sample to sample.
class Oscillator {
 public:
  explicit Oscillator(double rate, double phase = 0.0) : rate_(rate), phase_(phase) {}
  double Next(double frequency_hz);

 private:
  double rate_, phase_;
};

// Decaying sine partials of a struck body: frequency, level, decay time.
struct Mode {
  double frequency, level, decay;
};
double StruckModes(const std::vector<Mode>& modes, double t);

// How loud every sample is made, as fractions of full scale: the RMS over
// the whole sample, and the highest peak allowed at that loudness.
struct Loudness {
  double rms, peak_limit;
};

// Turns a float signal into 16-bit samples fit to play: removes any DC
// offset, fades the first and last few milliseconds so the sample starts and
// ends at silence, and scales it to the loudness's RMS. Throws
// std::runtime_error when its peaks would then pass the limit.
std::vector<int16_t> FinishSample(std::vector<double> signal, double rate, const Loudness& loudness);

}  // namespace zv::gen
