#include <gtest/gtest.h>

#include "core/random.h"

namespace zv {
namespace {

TEST(Random, FirstDrawsFromSeedZero) {
  RandSeed() = 0;
  // seed 1, then 134775814, then 134775814 * 134775813 + 1 (mod 2^32) ...
  EXPECT_EQ(Random(6), 0);
  EXPECT_EQ(RandSeed(), 1u);
  EXPECT_EQ(Random(6), 0);
  EXPECT_EQ(RandSeed(), 134775814u);
  const uint32_t third = 134775814u * 134775813u + 1u;
  EXPECT_EQ(Random(22), static_cast<int>((uint64_t{third} * 22) >> 32));
  EXPECT_EQ(RandSeed(), third);
}

TEST(Random, StaysInRangeAndCoversIt) {
  RandSeed() = 12345;
  int seen[5] = {};
  for (int i = 0; i < 5000; ++i) {
    const int r = Random(5);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 5);
    ++seen[r];
  }
  for (int count : seen) EXPECT_GT(count, 800);
}

}  // namespace
}  // namespace zv
