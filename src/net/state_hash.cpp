#include "net/state_hash.h"

#include "match/game.h"
#include "sim/state_dump.h"

namespace zv::net {

uint64_t StateHash(const Game& game) {
  const sim::VirtualClock no_clock;
  sim::SoundRecorder no_sounds;
  sim::MessageRecorder no_messages;
  const std::string state = sim::DumpState({game, no_clock, no_sounds, no_messages, game.Closed(), false}, true);
  uint64_t hash = 14695981039346656037ull;
  for (const char c : state) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace zv::net
