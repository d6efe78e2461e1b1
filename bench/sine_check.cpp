// Compares the floats the game keeps of its own sine and cosine with those
// of the C library for many random angles (10^8 unless given), and lists
// every angle where they differ.
//     bench_sine_check [COUNT] [SEED]
#include <cstdio>
#include <cstdlib>

#include "sine_samples.h"

int main(int argc, char** argv) {
  const long long count = argc > 1 ? std::atoll(argv[1]) : 100000000;
  std::mt19937_64 draw(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 33);
  long long differences = 0;
  for (long long i = 0; i < count; ++i) {
    const float degrees = zv::sine_samples::Draw(draw);
    if (!zv::sine_samples::SameFloats(degrees)) {
      ++differences;
      std::printf("differs at %a degrees (%.9g)\n", static_cast<double>(degrees), static_cast<double>(degrees));
    }
  }
  std::printf("%lld angles, %lld differences\n", count, differences);
  return differences == 0 ? 0 : 1;
}
