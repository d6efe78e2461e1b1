// Deterministic random numbers and lattice noise for the asset generator.
// Everything here is plain integer and double arithmetic, so the same seed
// gives the same values with any compiler or standard library.
#pragma once

#include <cstdint>

namespace zv::gen {

// splitmix64: a tiny, well-mixed generator with a 64-bit state.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint32_t NextU32() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
  }
  // Uniform in [0, 1).
  double Uniform() { return NextU32() * (1.0 / 4294967296.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // Uniform in [-1, 1).
  double Signed() { return 2.0 * Uniform() - 1.0; }

 private:
  uint64_t state_;
};

// Value noise in [-1, 1] on an integer lattice. A positive period wraps the
// lattice so that pictures made from it tile seamlessly.
double ValueNoise2(double x, double y, int period, uint32_t seed);
double ValueNoise3(double x, double y, double z, uint32_t seed);

// Sums of octaves of value noise, each of double frequency and half weight;
// the result stays within [-1, 1].
double Fbm2(double x, double y, int octaves, int period, uint32_t seed);
double Fbm3(double x, double y, double z, int octaves, uint32_t seed);

}  // namespace zv::gen
