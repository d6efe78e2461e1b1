#include "core/snapshot.h"

#include "core/wide_product.h"

namespace zv {
namespace {

// Both halves of the 128-bit product, folded into one word.
uint64_t Mix(uint64_t a, uint64_t b) {
  const WideProduct p = MultiplyWide(a, b);
  return p.low ^ p.high;
}

constexpr uint64_t kSecrets[5] = {0xa0761d6478bd642full, 0xe7037ed1a0b428dbull, 0x8ebc6af09c88c6e3ull,
                                  0x589965cc75374cc3ull, 0x1d8e4e27c47d124full};

}  // namespace

uint64_t HashBytes(std::span<const std::byte> bytes) {
  const std::byte* p = bytes.data();
  size_t n = bytes.size();
  // Eight independent lanes, so that their multiplications overlap.
  constexpr int kLanes = 8;
  uint64_t lanes[kLanes];
  for (int k = 0; k < kLanes; ++k) lanes[k] = kSecrets[k % 4] + static_cast<uint64_t>(k);
  for (; n >= 16 * kLanes; p += 16 * kLanes, n -= 16 * kLanes) {
    uint64_t w[2 * kLanes];
    std::memcpy(w, p, sizeof w);
#pragma GCC unroll 8
    for (int k = 0; k < kLanes; ++k) lanes[k] = Mix(w[2 * k] ^ kSecrets[k % 4], w[2 * k + 1] ^ lanes[k]);
  }
  // The last bytes, zero-padded to whole steps of the first lane.
  while (n > 0) {
    const size_t step = std::min<size_t>(n, 16);
    uint64_t w[2] = {0, 0};
    std::memcpy(w, p, step);
    lanes[0] = Mix(w[0] ^ kSecrets[0], w[1] ^ lanes[0]);
    p += step;
    n -= step;
  }
  uint64_t hash = kSecrets[4] ^ bytes.size();
  for (int k = 0; k < kLanes; k += 2) hash = Mix(hash ^ lanes[k], lanes[k + 1] ^ kSecrets[k / 2]);
  return Mix(hash ^ kSecrets[4], kSecrets[0]);
}

}  // namespace zv
