/*
 * Hands out one shared seed, initially 0, by modifiable reference.
 */
#include "core/random.h"

namespace zv {

uint32_t& RandSeed() {
  static uint32_t seed = 0;
  return seed;
}

}  // namespace zv
