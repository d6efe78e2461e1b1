// Numbers with a 64-bit significand, worked out in integers. A few of the
// game's sums were first written for the x87 unit's extended precision and
// round twice: once to 64 bits, then to a float. Doing those steps in plain
// integer arithmetic keeps every result to the bit on machines whose
// `long double` is something else (64 bits, 128 bits in software) or absent.
//
// Each operation rounds to nearest, ties to even, like the x87 unit set to
// extended precision. The game's magnitudes lie far inside the exponent
// range, so there is no overflow, underflow or infinity here.
#pragma once

#include <cstdint>

namespace zv {

class Extended {
 public:
  Extended() = default;
  // Exact: every double (and so every float and int) fits.
  static Extended FromDouble(double value);

  friend Extended operator+(const Extended& a, const Extended& b);
  friend Extended operator-(const Extended& a, const Extended& b);
  friend Extended operator*(const Extended& a, const Extended& b);
  // b must not be zero.
  friend Extended operator/(const Extended& a, const Extended& b);

  // Rounded to the nearest float, ties to even.
  float ToFloat() const;

 private:
  Extended(bool negative, int32_t exponent, uint64_t significand)
      : negative_(negative), exponent_(exponent), significand_(significand) {}
  // The value of a 128-bit significand (high word, low word, and `sticky`
  // when nonzero bits lie below the low word) times 2^exponent, rounded.
  static Extended Round(bool negative, int32_t exponent, uint64_t high, uint64_t low, bool sticky);
  static Extended AddMagnitudes(const Extended& a, const Extended& b, bool negative);
  static Extended SubtractMagnitudes(const Extended& larger, const Extended& smaller, bool negative);
  bool MagnitudeBelow(const Extended& other) const;

  // value = (negative ? -1 : 1) * significand * 2^exponent; the significand
  // has its top bit set, or is zero.
  bool negative_ = false;
  int32_t exponent_ = 0;
  uint64_t significand_ = 0;
};

}  // namespace zv
