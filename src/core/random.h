// The game's random generator: a linear congruential sequence whose seed
// starts at 0 and is never reseeded, so every run makes the same draws in the
// same order. Each game owns one.
#pragma once

#include <cstdint>

namespace zv {

class Random {
 public:
  // seed := seed * 134775813 + 1 (mod 2^32); returns the high 32 bits of the
  // 64-bit product seed * n: a whole number from 0 to n - 1.
  int Next(int n) {
    seed = seed * 134775813u + 1u;
    return static_cast<int>((static_cast<uint64_t>(seed) * static_cast<uint32_t>(n)) >> 32);
  }

  uint32_t seed = 0;
};

}  // namespace zv
