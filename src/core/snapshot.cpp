#include "core/snapshot.h"

#include <bit>

namespace zv {

uint64_t HashBytes(std::span<const std::byte> bytes) {
  constexpr uint64_t kOffset = 14695981039346656037ull;
  constexpr uint64_t kPrime = 1099511628211ull;
  // Each lane: xor in a word, multiply by the odd prime, rotate; every step
  // maps the lane one to one, and the rotation carries the high bits of the
  // product back down.
  const auto step = [](uint64_t lane, uint64_t word) { return std::rotl((lane ^ word) * kPrime, 29); };
  uint64_t lanes[4] = {kOffset, kOffset + 1, kOffset + 2, kOffset + 3};
  const std::byte* p = bytes.data();
  size_t n = bytes.size();
  for (; n >= 32; p += 32, n -= 32) {
    uint64_t words[4];
    std::memcpy(words, p, sizeof words);
    for (int k = 0; k < 4; ++k) lanes[k] = step(lanes[k], words[k]);
  }
  uint64_t hash = kOffset ^ bytes.size();
  for (const uint64_t lane : lanes) hash = step(hash, lane);
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    hash = step(hash, word);
  }
  for (; n > 0; ++p, --n) hash = (hash ^ static_cast<uint64_t>(*p)) * kPrime;
  // Spread the last bytes over the whole word.
  hash ^= hash >> 31;
  hash *= 0x9e3779b97f4a7c15ull;
  return hash ^ (hash >> 29);
}

}  // namespace zv
