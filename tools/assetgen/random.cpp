/*
 * Hashes integer lattice points into repeatable pseudo-random values and blends them into smooth
 * noise. The values come straight from coordinates and seed, so calls share no state and may come
 * in any order. ValueNoise2 and ValueNoise3 blend the corners of the cell around a point; Fbm2 and
 * Fbm3 sum them at doubling frequencies.
 */
#include "random.h"

#include <cmath>

namespace zv::gen {
namespace {

uint32_t HashLattice(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  uint32_t h = seed * 0x27D4EB2Du;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h = (h << 11) | (h >> 21);
  h ^= static_cast<uint32_t>(z) * 0x165667B1u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

double LatticeValue(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  return HashLattice(x, y, z, seed) * (2.0 / 4294967295.0) - 1.0;
}

// The slope is zero at t = 0 and t = 1, so no creases show along cell borders.
double Smooth(double t) {
  return t * t * (3.0 - 2.0 * t);
}
double Lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// A C++ remainder keeps the sign of v, hence the shift: -1 with period 8 gives 7. A period of 0 or
// less turns wrapping off.
int32_t Wrap(int32_t v, int period) {
  if (period <= 0) return v;
  int32_t m = v % period;
  return m < 0 ? m + period : m;
}

}  // namespace

double ValueNoise2(double x, double y, int period, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy);
  // With period 8, cell 7 blends toward column 0, which closes the seam.
  const int32_t x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
  const int32_t y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
  const double top = Lerp(LatticeValue(x0, y0, 0, seed), LatticeValue(x1, y0, 0, seed), tx);
  const double bottom = Lerp(LatticeValue(x0, y1, 0, seed), LatticeValue(x1, y1, 0, seed), tx);
  return Lerp(top, bottom, ty);
}

double ValueNoise3(double x, double y, double z, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy), iz = static_cast<int32_t>(fz);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy), tz = Smooth(z - fz);
  double layer[2];
  for (int dz = 0; dz < 2; ++dz) {
    const double a = Lerp(LatticeValue(ix, iy, iz + dz, seed), LatticeValue(ix + 1, iy, iz + dz, seed), tx);
    const double b =
        Lerp(LatticeValue(ix, iy + 1, iz + dz, seed), LatticeValue(ix + 1, iy + 1, iz + dz, seed), tx);
    layer[dz] = Lerp(a, b, ty);
  }
  return Lerp(layer[0], layer[1], tz);
}

double Fbm2(double x, double y, int octaves, int period, uint32_t seed) {
  double sum = 0.0, weight = 0.5, total = 0.0;
  for (int o = 0; o < octaves; ++o) {
    // Doubling leaves the origin in place, so with one shared seed every octave would add the same
    // value there.
    sum += weight * ValueNoise2(x, y, period, seed + 977u * o);
    total += weight;
    x *= 2.0;
    y *= 2.0;
    // Growing with the coordinates, the period spans the same tile in the caller's units.
    period *= 2;
    weight *= 0.5;
  }
  return sum / total;
}

double Fbm3(double x, double y, double z, int octaves, uint32_t seed) {
  double sum = 0.0, weight = 0.5, total = 0.0;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * ValueNoise3(x, y, z, seed + 977u * o);
    total += weight;
    x *= 2.0;
    y *= 2.0;
    z *= 2.0;
    weight *= 0.5;
  }
  // Three octaves weigh 0.875 together; dividing restores the full range. Needs octaves of at
  // least 1, or total is 0.
  return sum / total;
}

}  // namespace zv::gen
