// The full 128-bit product of two 64-bit words, from four 32 x 32-bit
// products, so that it means the same on every compiler and machine.
#pragma once

#include <cstdint>

namespace zv {

struct WideProduct {
  uint64_t high, low;
};

constexpr WideProduct MultiplyWide(uint64_t a, uint64_t b) {
  const uint64_t a_low = a & 0xffffffffu, a_high = a >> 32;
  const uint64_t b_low = b & 0xffffffffu, b_high = b >> 32;
  const uint64_t low_low = a_low * b_low;
  const uint64_t high_low = a_high * b_low;
  const uint64_t low_high = a_low * b_high;
  const uint64_t high_high = a_high * b_high;
  // The middle column with the carry out of the low word.
  const uint64_t middle = (low_low >> 32) + (high_low & 0xffffffffu) + (low_high & 0xffffffffu);
  return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32), (middle << 32) | (low_low & 0xffffffffu)};
}

}  // namespace zv
