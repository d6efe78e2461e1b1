#include "core/trigonometry.h"

#include <bit>
#include <cstdint>

#include "core/wide_product.h"

namespace zv {
namespace {

// An angle reduced to r = hi + lo, |r| <= about pi/4, and the quarter turn
// it was taken from (angle = r + quarter * pi/2).
struct Reduced {
  double hi, lo;
  int quarter;
};

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in pieces of 33 bits (so a multiple of up to 20 bits of each is
// exact), and what each leaves.
constexpr double kHalfPi1 = 0x1.921fb54400000p+0, kHalfPi1Rest = 0x1.0b4611a626331p-34;
constexpr double kHalfPi2 = 0x1.0b4611a600000p-34, kHalfPi2Rest = 0x1.3198a2e037073p-69;
constexpr double kHalfPi3 = 0x1.3198a2e000000p-69, kHalfPi3Rest = 0x1.b839a252049c1p-104;
// pi/2 as one double and what it leaves.
constexpr double kHalfPi = 0x1.921fb54442d18p+0, kHalfPiRest = 0x1.1a62633145c07p-54;

// Angles below this many radians are reduced with the pieces above.
constexpr double kSmallAngle = 0x1p20 * kHalfPi;

int BinaryExponent(double x) { return static_cast<int>((std::bit_cast<uint64_t>(x) >> 52) & 0x7ff); }

// Rounds to the nearest whole number, ties to even, for |x| < 2^51.
double Nearest(double x) {
  constexpr double kShift = 0x1.8p52;
  return (x + kShift) - kShift;
}

// Three rounds of pi/2 in pieces, each only when the one before left too few
// bits: good to about 150 bits of pi/2.
Reduced ReduceSmall(double x) {
  const double n = Nearest(x * kTwoOverPi);
  double r = x - n * kHalfPi1;
  double w = n * kHalfPi1Rest;
  double hi = r - w;
  const int exponent = BinaryExponent(x);
  if (exponent - BinaryExponent(hi) > 16) {
    double t = r;
    w = n * kHalfPi2;
    r = t - w;
    w = n * kHalfPi2Rest - ((t - r) - w);
    hi = r - w;
    if (exponent - BinaryExponent(hi) > 49) {
      t = r;
      w = n * kHalfPi3;
      r = t - w;
      w = n * kHalfPi3Rest - ((t - r) - w);
      hi = r - w;
    }
  }
  const double lo = (r - hi) - w;
  return {hi, lo, static_cast<int>(static_cast<int64_t>(n) & 3)};
}

// The bits of 2/pi after the binary point, most significant first.
constexpr uint64_t kTwoOverPiBits[] = {
    0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041, 0xfe5163abdebbc561, 0xb7246e3a424dd2e0,
    0x06492eea09d1921c, 0xfe1deb1cb129a73e, 0xe88235f52ebb4484, 0xe99c7026b45f7e41, 0x3991d639835339f4,
    0x9c845f8bbdf9283b, 0x1ff897ffde05980f, 0xef2f118b5a0a6d1f, 0x6d367ecf27cb09b7, 0x4f463f669e5fea2d,
    0x7527bac7ebe5f17b, 0x3d0739f78a5292ea, 0x6bfb5fb11f8d5d08, 0x56033046fc7b6bab,
};
constexpr int kTwoOverPiWords = sizeof kTwoOverPiBits / sizeof kTwoOverPiBits[0];

// 64 bits of 2/pi from bit `first` (bit 0 is the first after the point;
// bits before the point are zero).
uint64_t TwoOverPiWord(int first) {
  const auto bit_word = [](int word) { return word >= 0 && word < kTwoOverPiWords ? kTwoOverPiBits[word] : 0; };
  const int word = first >= 0 ? first / 64 : -((-first + 63) / 64);
  const int shift = first - word * 64;
  if (shift == 0) return bit_word(word);
  return (bit_word(word) << shift) | (bit_word(word + 1) >> (64 - shift));
}

// The exact product a * b as hi + lo (Veltkamp's split; no fused
// multiply-add, which not every machine has).
void ExactProduct(double a, double b, double& hi, double& lo) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const auto split = [](double v, double& high, double& low) {
    const double c = kSplit * v;
    high = c - (c - v);
    low = v - high;
  };
  double a_hi, a_lo, b_hi, b_lo;
  split(a, a_hi, a_lo);
  split(b, b_hi, b_lo);
  hi = a * b;
  lo = ((a_hi * b_hi - hi) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo;
}

// For large angles: the angle's 53-bit significand times a 192-bit window
// of 2/pi, in integers, gives the quarter turns (mod 4) and the fraction of
// the next with bits to spare even for the double closest to a multiple of
// pi/2.
Reduced ReduceLarge(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int exponent = BinaryExponent(x) - 1075;  // x = significand * 2^exponent
  // Bits of 2/pi whose weight times 2^exponent is 4 or more only add whole
  // turns; the window starts with the one worth 2.
  const int first = exponent - 2;
  const uint64_t window[3] = {TwoOverPiWord(first), TwoOverPiWord(first + 64), TwoOverPiWord(first + 128)};
  // product = significand * window, 256 bits in four words, most
  // significant first; its point lies 190 bits from the bottom.
  uint64_t product[4] = {0, 0, 0, 0};
  for (int k = 2; k >= 0; --k) {
    const WideProduct p = MultiplyWide(significand, window[k]);
    // Add p at words k (high) and k + 1 (low), carrying up.
    uint64_t low = product[k + 1] + p.low;
    uint64_t carry = low < p.low ? 1 : 0;
    product[k + 1] = low;
    uint64_t high = product[k] + p.high + carry;
    carry = (high < p.high || (carry && high == p.high)) ? 1 : 0;
    product[k] = high;
    for (int j = k - 1; j >= 0 && carry; --j) carry = ++product[j] == 0 ? 1 : 0;
  }
  int quarter = static_cast<int>(product[1] >> 62);
  uint64_t fraction[3] = {(product[1] << 2) | (product[2] >> 62), (product[2] << 2) | (product[3] >> 62),
                          product[3] << 2};
  // A fraction of a half or more belongs to the next quarter turn: take
  // 1 - fraction, below zero.
  bool below = false;
  if (fraction[0] >> 63) {
    below = true;
    quarter = (quarter + 1) & 3;
    uint64_t borrow = 0;
    for (int k = 2; k >= 0; --k) {
      const uint64_t v = fraction[k];
      fraction[k] = 0 - v - borrow;
      borrow = (v != 0 || borrow) ? 1 : 0;
    }
  }
  // Normalise so the top bit is set, then the top 128 bits as a double pair.
  int shift = 0;
  while (fraction[0] == 0 && shift < 128) {
    fraction[0] = fraction[1];
    fraction[1] = fraction[2];
    fraction[2] = 0;
    shift += 64;
  }
  if (fraction[0] == 0) return {0, 0, quarter};
  const int leading = std::countl_zero(fraction[0]);
  if (leading > 0) {
    fraction[0] = (fraction[0] << leading) | (fraction[1] >> (64 - leading));
    fraction[1] = (fraction[1] << leading) | (fraction[2] >> (64 - leading));
  }
  shift += leading;
  const uint64_t top = fraction[0] & ~uint64_t{0x7ff};  // 53 bits: exact as a double
  const double f_hi = static_cast<double>(top);
  const double f_lo = static_cast<double>(fraction[0] & 0x7ff) * 0x1p64 + static_cast<double>(fraction[1]);
  // r = fraction * pi/2, scaled by 2^-(128 + shift) for f_lo and 2^-(64 +
  // shift) for f_hi.
  const double scale = std::bit_cast<double>(static_cast<uint64_t>(1023 - 64 - shift) << 52);
  double p_hi, p_lo;
  ExactProduct(f_hi * scale, kHalfPi, p_hi, p_lo);
  const double tail = p_lo + (f_hi * scale) * kHalfPiRest + (f_lo * scale * 0x1p-64) * kHalfPi;
  double hi = p_hi + tail;
  double lo = tail - (hi - p_hi);
  if (below) {
    hi = -hi;
    lo = -lo;
  }
  if (negative) return {-hi, -lo, (4 - quarter) & 3};
  return {hi, lo, quarter};
}

// sin(x + y) for |x| <= about pi/4, |y| below half a unit in the last place
// of x: the Taylor series to x^17, the small y folded in through cos x ~
// 1 - x^2 / 2.
double SineNear(double x, double y) {
  constexpr double S1 = -0x1.5555555555555p-3, S2 = 0x1.1111111111111p-7, S3 = -0x1.a01a01a01a01ap-13,
                   S4 = 0x1.71de3a556c734p-19, S5 = -0x1.ae64567f544e4p-26, S6 = 0x1.6124613a86d09p-33,
                   S7 = -0x1.ae7f3e733b81fp-41, S8 = 0x1.952c77030ad4ap-49;
  const double z = x * x;
  const double v = z * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * (S6 + z * (S7 + z * S8)))));
  return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

// cos(x + y) likewise, to x^18; 1 - z/2 is summed so that its rounding
// error is kept.
double CosineNear(double x, double y) {
  constexpr double C1 = 0x1.5555555555555p-5, C2 = -0x1.6c16c16c16c17p-10, C3 = 0x1.a01a01a01a01ap-16,
                   C4 = -0x1.27e4fb7789f5cp-22, C5 = 0x1.1eed8eff8d898p-29, C6 = -0x1.93974a8c07c9dp-37,
                   C7 = 0x1.ae7f3e733b81fp-45, C8 = -0x1.6827863b97d97p-53;
  const double z = x * x;
  const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * (C6 + z * (C7 + z * C8)))))));
  const double half_z = 0.5 * z;
  const double w = 1.0 - half_z;
  return w + (((1.0 - w) - half_z) + (z * r - x * y));
}

}  // namespace

CosineSine CosineAndSine(double radians) {
  if (radians != radians || radians - radians != 0) {
    const double nan = radians - radians;
    return {nan, nan};
  }
  const double magnitude = radians < 0 ? -radians : radians;
  // Small enough to be its own reduction (and tiny angles exact: sin x = x).
  if (magnitude < 0x1p-27) return {1.0, radians};
  const Reduced r = magnitude <= 0x1.921fb54442d18p-1 ? Reduced{radians, 0, 0}
                    : magnitude < kSmallAngle         ? ReduceSmall(radians)
                                                      : ReduceLarge(radians);
  const double c = CosineNear(r.hi, r.lo), s = SineNear(r.hi, r.lo);
  switch (r.quarter) {
    case 0: return {c, s};
    case 1: return {-s, c};
    case 2: return {-c, -s};
    default: return {s, -c};
  }
}

}  // namespace zv
