/*
 * Takes the hash SaveState returns and drops the snapshot bytes.
 */
#include "net/state_hash.h"

#include <vector>

#include "match/game.h"

namespace zv::net {

uint64_t StateHash(const Game& game) {
  std::vector<std::byte> snapshot;
  return game.SaveState(snapshot);
}

}  // namespace zv::net
