// The program-wide random generator. Its seed starts at 0 and is never
// reseeded, so every run makes the same draws in the same order.
#pragma once

#include <cstdint>

namespace zv {

// Current generator state (readable and writable for tests and the runner).
uint32_t& RandSeed();

// seed := seed * 134775813 + 1 (mod 2^32); returns the high 32 bits of the
// 64-bit product seed * n: a whole number from 0 to n - 1.
inline int Random(int n) {
  uint32_t& seed = RandSeed();
  seed = seed * 134775813u + 1u;
  return static_cast<int>((static_cast<uint64_t>(seed) * static_cast<uint32_t>(n)) >> 32);
}

}  // namespace zv
