// The game's sine and cosine against the C library's, as the game uses them:
// the float kept of each must be the same.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/trigonometry.h"
#include "sine_samples.h"

namespace {

using zv::CosineAndSine;
using zv::sine_samples::SameFloats;

TEST(Trigonometry, KeepsTheSameFloatsOverADenseSweep) {
  // Every 1/1024 degree over four turns each way, every float within 2000
  // steps of each multiple of 45 degrees (where a result is near 0 or a
  // tie is likeliest), and the smallest angles.
  int differences = 0;
  for (int i = -1440 * 1024; i <= 1440 * 1024; ++i)
    if (!SameFloats(static_cast<float>(i) / 1024.0f)) ++differences;
  for (int k = -32; k <= 32; ++k) {
    float f = static_cast<float>(45 * k);
    for (int j = 0; j < 2000; ++j) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    for (int j = 0; j < 4000; ++j, f = std::nextafter(f, std::numeric_limits<float>::infinity()))
      if (!SameFloats(f)) ++differences;
  }
  for (int e = -149; e < -10; ++e)
    for (const float m : {1.0f, 1.2345678f, 1.5f, 1.9999999f}) {
      const float f = std::ldexp(m, e);
      if (!SameFloats(f) || !SameFloats(-f)) ++differences;
    }
  EXPECT_EQ(differences, 0);
}

TEST(Trigonometry, KeepsTheSameFloatsForRandomAngles) {
  std::mt19937_64 draw(1);
  int differences = 0;
  for (int i = 0; i < 1000000; ++i) {
    const float f = zv::sine_samples::Draw(draw);
    if (!SameFloats(f)) {
      ++differences;
      ADD_FAILURE() << "differs at " << f << " degrees";
    }
    if (differences > 10) break;
  }
}

TEST(Trigonometry, LargeAnglesAreReducedExactly) {
  // Beyond 2^20 quarter turns the angle is reduced against 1200 bits of
  // 2/pi: the doubles must be within one unit of the library's.
  const double angles[] = {0x1p21, 1e10, 1e22, 1e100, 0x1.fffffffffffffp1023, -1e300,
                           3.4e38 * (3.141592653589793 / 180)};
  for (const double x : angles) {
    const auto ours = CosineAndSine(x);
    EXPECT_LE(std::abs(ours.sine - std::sin(x)), std::abs(std::nextafter(std::sin(x), 2.0) - std::sin(x))) << x;
    EXPECT_LE(std::abs(ours.cosine - std::cos(x)), std::abs(std::nextafter(std::cos(x), 2.0) - std::cos(x))) << x;
  }
  // The double nearest a multiple of pi/2, where the reduction cancels
  // about 61 bits: its cosine worked out with pi to 3000 bits.
  const auto nearest = CosineAndSine(6381956970095103.0 * 0x1p797);
  EXPECT_EQ(nearest.cosine, -0x1.14ae72e6ba22fp-61);
  EXPECT_EQ(nearest.sine, 1.0);
}

TEST(Trigonometry, NotANumberForInfiniteOrNotANumber) {
  for (const double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(CosineAndSine(x).cosine)) << x;
    EXPECT_TRUE(std::isnan(CosineAndSine(x).sine)) << x;
  }
}

}  // namespace
