/*
 * Checks Random's draws against its seed, which each draw advances first and then scales into the
 * range with a 64-bit product.
 */
#include <gtest/gtest.h>

#include "core/random.h"

namespace zv {
namespace {

TEST(Random, FirstDrawsFromSeedZero) {
  Random random;
  // seed 1, then 134775814, then 134775814 * 134775813 + 1 (mod 2^32) ...
  EXPECT_EQ(random.Next(6), 0);
  EXPECT_EQ(random.seed, 1u);
  EXPECT_EQ(random.Next(6), 0);
  // 134775814 * 6 is still below 2^32, so the high half, the draw, is 0.
  EXPECT_EQ(random.seed, 134775814u);
  const uint32_t third = 134775814u * 134775813u + 1u;
  EXPECT_EQ(random.Next(22), static_cast<int>((uint64_t{third} * 22) >> 32));
  EXPECT_EQ(random.seed, third);
}

TEST(Random, StaysInRangeAndCoversIt) {
  Random random;
  random.seed = 12345;
  int seen[5] = {};
  for (int i = 0; i < 5000; ++i) {
    const int r = random.Next(5);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 5);
    ++seen[r];
  }
  // An even spread gives 1000 each.
  for (int count : seen) EXPECT_GT(count, 800);
}

TEST(Random, TwoGeneratorsAreIndependent) {
  Random a, b;
  a.Next(10);
  EXPECT_EQ(b.seed, 0u);
  b.Next(10);
  EXPECT_EQ(a.seed, b.seed);
}

}  // namespace
}  // namespace zv
