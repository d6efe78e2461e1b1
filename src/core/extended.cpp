#include "core/extended.h"

#include <bit>

#include "core/wide_product.h"

namespace zv {
namespace {

constexpr uint64_t kTopBit = uint64_t{1} << 63;

// The 128-bit (high, low) shifted right by n (0 < n < 128); `sticky` gains
// the bits shifted out.
void ShiftRight(uint64_t& high, uint64_t& low, int n, bool& sticky) {
  if (n >= 64) {
    sticky = sticky || low != 0 || (n > 64 && (high << (128 - n)) != 0);
    low = n == 64 ? high : high >> (n - 64);
    high = 0;
  } else {
    sticky = sticky || (low << (64 - n)) != 0;
    low = (low >> n) | (high << (64 - n));
    high >>= n;
  }
}


// A significand moved `gap` binary places down, as a 128-bit pair (high,
// low) with every bit shifted out kept in `sticky`: the smaller operand of a
// sum lined up with the larger.
struct Aligned {
  uint64_t high, low;
  bool sticky;
};

Aligned AlignBelow(uint64_t significand, int64_t gap) {
  Aligned a{significand, 0, false};
  if (gap >= 128) return {0, 0, true};
  if (gap > 0) ShiftRight(a.high, a.low, static_cast<int>(gap), a.sticky);
  return a;
}
}  // namespace

Extended Extended::FromDouble(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<int32_t>((bits >> 52) & 0x7ff);
  uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  int32_t exponent = -1074;
  if (biased != 0) {
    fraction |= uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  if (fraction == 0) return {negative, 0, 0};
  const int shift = std::countl_zero(fraction);
  return {negative, exponent - shift, fraction << shift};
}

Extended Extended::Round(bool negative, int32_t exponent, uint64_t high, uint64_t low, bool sticky) {
  if (high == 0 && low == 0 && !sticky) return {false, 0, 0};
  // Bring the top bit of the 128 bits to the top of the high word. Sticky
  // bits only arise when the result needs at most one bit of shift, so the
  // bits shifted in at the bottom lie far below the rounding bit.
  const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
  if (shift >= 64) {
    high = low << (shift - 64);
    low = 0;
  } else if (shift > 0) {
    high = (high << shift) | (low >> (64 - shift));
    low <<= shift;
  }
  exponent += 64 - shift;
  const bool half = (low & kTopBit) != 0;
  const bool beyond_half = (low & ~kTopBit) != 0 || sticky;
  if (half && (beyond_half || (high & 1) != 0)) {
    if (++high == 0) {
      high = kTopBit;
      ++exponent;
    }
  }
  return {negative, exponent, high};
}

bool Extended::MagnitudeBelow(const Extended& other) const {
  if (significand_ == 0 || other.significand_ == 0) return significand_ == 0 && other.significand_ != 0;
  if (exponent_ != other.exponent_) return exponent_ < other.exponent_;
  return significand_ < other.significand_;
}

Extended Extended::AddMagnitudes(const Extended& a, const Extended& b, bool negative) {
  const Extended& larger = a.MagnitudeBelow(b) ? b : a;
  const Extended& smaller = a.MagnitudeBelow(b) ? a : b;
  if (smaller.significand_ == 0) return {negative, larger.exponent_, larger.significand_};
  auto [high, low, sticky] = AlignBelow(smaller.significand_, static_cast<int64_t>(larger.exponent_) - smaller.exponent_);
  uint64_t sum = larger.significand_ + high;
  const bool carry = sum < high;
  if (carry) {
    // One bit more: shift the 129-bit sum right by one.
    sticky = sticky || (low & 1) != 0;
    low = (low >> 1) | (sum << 63);
    sum = (sum >> 1) | kTopBit;
    return Round(negative, larger.exponent_ - 63, sum, low, sticky);
  }
  return Round(negative, larger.exponent_ - 64, sum, low, sticky);
}

Extended Extended::SubtractMagnitudes(const Extended& larger, const Extended& smaller, bool negative) {
  if (smaller.significand_ == 0) return {negative, larger.exponent_, larger.significand_};
  auto [high, low, sticky] = AlignBelow(smaller.significand_, static_cast<int64_t>(larger.exponent_) - smaller.exponent_);
  // larger * 2^64 - (high, low) - (a fraction below the low word when sticky):
  // take one more unit off and keep the sticky bit for the fraction left.
  uint64_t result_low = 0 - low;
  uint64_t borrow = low != 0 ? 1 : 0;
  if (sticky) {
    borrow += result_low == 0 ? 1 : 0;
    result_low -= 1;
  }
  const uint64_t result_high = larger.significand_ - high - borrow;
  return Round(negative, larger.exponent_ - 64, result_high, result_low, sticky);
}

Extended operator+(const Extended& a, const Extended& b) {
  if (a.negative_ == b.negative_) return Extended::AddMagnitudes(a, b, a.negative_);
  if (a.MagnitudeBelow(b)) return Extended::SubtractMagnitudes(b, a, b.negative_);
  if (b.MagnitudeBelow(a)) return Extended::SubtractMagnitudes(a, b, a.negative_);
  return {};
}

Extended operator-(const Extended& a, const Extended& b) {
  Extended negated = b;
  negated.negative_ = !b.negative_;
  return a + negated;
}

Extended operator*(const Extended& a, const Extended& b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.significand_ == 0 || b.significand_ == 0) return {negative, 0, 0};
  const WideProduct p = MultiplyWide(a.significand_, b.significand_);
  return Extended::Round(negative, a.exponent_ + b.exponent_, p.high, p.low, false);
}

Extended operator/(const Extended& a, const Extended& b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.significand_ == 0) return {negative, 0, 0};
  const uint64_t divisor = b.significand_;
  // Long division, one quotient bit a step. `remainder` has a 65th bit in
  // `carry`; it stays below twice the divisor.
  uint64_t remainder = a.significand_;
  bool carry = false;
  int32_t exponent = a.exponent_ - b.exponent_ - 63;
  if (remainder < divisor) {
    carry = (remainder & kTopBit) != 0;
    remainder <<= 1;
    --exponent;
  }
  uint64_t quotient = 0;
  for (int i = 0; i < 64; ++i) {
    quotient <<= 1;
    if (carry || remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
    carry = (remainder & kTopBit) != 0;
    remainder <<= 1;
  }
  // The next bit, and whether anything is left beyond it.
  const bool half = carry || remainder >= divisor;
  if (half) remainder -= divisor;
  const bool beyond_half = carry ? true : remainder != 0;
  return Extended::Round(negative, exponent - 64, quotient, (half ? kTopBit : 0) | (beyond_half ? 1 : 0), false);
}

float Extended::ToFloat() const {
  if (significand_ == 0) return negative_ ? -0.0f : 0.0f;
  // The value's binary exponent, and how many significand bits a float of
  // that size keeps (fewer below the smallest normal float).
  const int32_t top = exponent_ + 63;
  const uint32_t sign = negative_ ? 0x80000000u : 0;
  if (top > 127) return std::bit_cast<float>(sign | 0x7f800000u);
  const int32_t kept = top >= -126 ? 24 : 24 - (-126 - top);
  if (kept < 0) return std::bit_cast<float>(sign);
  const int dropped = 64 - kept;
  uint64_t mantissa = dropped == 64 ? 0 : significand_ >> dropped;
  const uint64_t rest = dropped == 64 ? significand_ : significand_ & ((uint64_t{1} << dropped) - 1);
  const uint64_t half = uint64_t{1} << (dropped - 1);
  if (rest > half || (rest == half && (mantissa & 1) != 0)) ++mantissa;
  if (top < -126) return std::bit_cast<float>(sign | static_cast<uint32_t>(mantissa));
  // A carry out of 24 bits moves to the next exponent.
  int32_t biased = top + 127;
  if (mantissa >> 24) {
    mantissa >>= 1;
    ++biased;
  }
  if (biased >= 255) return std::bit_cast<float>(sign | 0x7f800000u);
  return std::bit_cast<float>(sign | (static_cast<uint32_t>(biased) << 23) | static_cast<uint32_t>(mantissa & 0x7fffff));
}

}  // namespace zv
