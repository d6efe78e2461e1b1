// The integer 64-bit-significand arithmetic against this machine's own
// extended precision, where it has one (x86: the x87 unit), and the portable
// wide product against the compiler's 128-bit integers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "core/extended.h"
#include "core/wide_product.h"

namespace {

using zv::Extended;

bool HasX87Extended() { return std::numeric_limits<long double>::digits == 64; }

// The same float, to the bit (so -0 and 0 differ).
void ExpectSameFloat(float expected, float actual, const char* what, double a, double b) {
  EXPECT_EQ(std::bit_cast<uint32_t>(expected), std::bit_cast<uint32_t>(actual))
      << what << " of " << a << " and " << b << ": " << expected << " vs " << actual;
}

void CheckAll(double a, double b) {
  const Extended x = Extended::FromDouble(a), y = Extended::FromDouble(b);
  const long double la = a, lb = b;
  ExpectSameFloat(static_cast<float>(la + lb), (x + y).ToFloat(), "sum", a, b);
  ExpectSameFloat(static_cast<float>(la - lb), (x - y).ToFloat(), "difference", a, b);
  ExpectSameFloat(static_cast<float>(la * lb), (x * y).ToFloat(), "product", a, b);
  if (b != 0) ExpectSameFloat(static_cast<float>(la / lb), (x / y).ToFloat(), "quotient", a, b);
  // Two steps, as the game's damage takes them: each rounds to 64 bits.
  if (b != 0) {
    const float l = static_cast<float>(a);
    ExpectSameFloat(static_cast<float>(static_cast<long double>(l) - la / lb),
                    (Extended::FromDouble(l) - x / y).ToFloat(), "difference after quotient", a, b);
  }
}

TEST(Extended, MatchesTheMachinesExtendedPrecision) {
  if (!HasX87Extended()) GTEST_SKIP() << "no 64-bit significand long double on this machine";
  // Hand-picked: ties at 64 bits and at 24, far-apart magnitudes, signs,
  // zeros, subnormal floats and doubles, and what the game feeds in.
  const double cases[][2] = {
      {1.0, 0x1p-64},           {1.0, 0x1p-65},
      {1.0, 0x1.8p-64},         {1.0, -0x1p-65},
      {1.0 + 0x1p-23, 0x1p-24}, {1.0 + 0x1p-23, -0x1p-77},
      {1.0, 0x1p-200},          {1.0, -0x1p-200},
      {0x1p-130, 0x1p-140},     {0x1p-149, 0x1p-151},
      {0x1.8p-149, 0.0},        {0.0, 0.0},
      {-0.0, 0.0},              {3.0, 1.0 / 60.0},
      {-22.0, 1.0 / 60.0},      {0.05f, 0.001f},
      {0.1f, 0.0000001f},       {1.0, 3.0},
      {1e30, 1e-30},          {5e-324, 1.0},
  };
  for (const auto& c : cases) {
    CheckAll(c[0], c[1]);
    CheckAll(c[1], c[0]);
  }
  // Random doubles and floats over a wide range of exponents, and random
  // floats near each other (where a difference cancels).
  std::mt19937_64 draw(33);
  std::uniform_int_distribution<int> exponent(-60, 60);
  std::uniform_real_distribution<double> unit(0.5, 1.0);
  const auto any = [&] {
    const double v = std::ldexp(unit(draw), exponent(draw));
    return (draw() & 1) ? -v : v;
  };
  for (int i = 0; i < 200000; ++i) {
    const double a = any(), b = any();
    CheckAll(a, b);
    CheckAll(static_cast<float>(a), static_cast<float>(b));
    CheckAll(static_cast<float>(a), static_cast<float>(a) * (1 + std::ldexp(unit(draw), -20)));
  }
}

TEST(Extended, NearTheGamesWeakShieldAFloatComparesAlike) {
  // The damage rule compares a float shield against 0.001 as a double; the
  // game's 64-bit constant and the double have no float between them.
  if (!HasX87Extended()) GTEST_SKIP() << "no 64-bit significand long double on this machine";
  const float below = std::nextafter(0.001f, 0.0f), at = 0.001f, above = std::nextafter(0.001f, 1.0f);
  for (const float f : {below, at, above}) EXPECT_EQ(f >= 0.001L, f >= 0.001) << f;
}

TEST(WideProduct, MatchesTheCompilersWideIntegers) {
#ifdef __SIZEOF_INT128__
  std::mt19937_64 draw(7);
  const uint64_t edges[] = {0, 1, 0xffffffffu, 0x100000000u, ~uint64_t{0}, uint64_t{1} << 63};
  const auto check = [](uint64_t a, uint64_t b) {
    __extension__ const auto full = static_cast<unsigned __int128>(a) * b;
    const zv::WideProduct p = zv::MultiplyWide(a, b);
    EXPECT_EQ(p.low, static_cast<uint64_t>(full)) << a << " * " << b;
    EXPECT_EQ(p.high, static_cast<uint64_t>(full >> 64)) << a << " * " << b;
  };
  for (const uint64_t a : edges)
    for (const uint64_t b : edges) check(a, b);
  for (int i = 0; i < 100000; ++i) check(draw(), draw());
#else
  GTEST_SKIP() << "no 128-bit integers to compare with";
#endif
}

}  // namespace
