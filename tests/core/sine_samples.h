// Angles for comparing the game's sine and cosine with the C library's: the
// way the game turns a float angle in degrees into radians, and draws of
// float angles over what the game meets and beyond.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "core/trigonometry.h"

namespace zv::sine_samples {

inline double Radians(float degrees) { return static_cast<double>(degrees) * (std::numbers::pi / 180.0); }

// Whether the floats the game keeps of both agree with the C library's.
inline bool SameFloats(float degrees) {
  const double radians = Radians(degrees);
  const CosineSine ours = CosineAndSine(radians);
  return std::bit_cast<uint32_t>(static_cast<float>(ours.cosine)) ==
             std::bit_cast<uint32_t>(static_cast<float>(std::cos(radians))) &&
         std::bit_cast<uint32_t>(static_cast<float>(ours.sine)) ==
             std::bit_cast<uint32_t>(static_cast<float>(std::sin(radians)));
}

// One random float angle: a quarter each within a turn, within a degree,
// within 10^6 turns, and any finite float at all.
inline float Draw(std::mt19937_64& draw) {
  const uint64_t bits = draw();
  const double unit = static_cast<double>(bits >> 11) * 0x1p-53 * 2 - 1;
  switch (bits & 3) {
    case 0: return static_cast<float>(unit * 360);
    case 1: return static_cast<float>(unit);
    case 2: return static_cast<float>(unit * 360e6);
    default: {
      float f;
      do f = std::bit_cast<float>(static_cast<uint32_t>(draw())); while (!std::isfinite(f));
      return f;
    }
  }
}

}  // namespace zv::sine_samples
