// One side's game as a network game drives it: a tick at a time with given
// keys, and checkpoints of where it stands to go back to. The checkpoint
// holds all that the next ticks depend on: the game's snapshot, the fixed
// clock, the keys (with their taps) and the sounds and error boxes kept for
// the runner's dumps.
#pragma once

#include <cstdint>
#include <vector>

#include "match/game.h"
#include "net/tick_input.h"
#include "match/tick_clock.h"
#include "replay/headless_services.h"

namespace zv::net {

struct Checkpoint {
  std::vector<std::byte> game;
  TickDriver::Place ticks{};
  TickKeyboard keys;
  double wall = 0;
  size_t sounds_kept = 0, errors_kept = 0;
};

class GameStepper {
 public:
  // Sounds and error boxes kept for a dump, if any: going back takes back
  // those kept since the checkpoint.
  struct Kept {
    sim::SoundRecorder* sounds = nullptr;
    sim::MessageRecorder* messages = nullptr;
  };
  GameStepper(Game& game, TickDriver& driver, TickKeyboard& keys, VirtualClock& clock, Kept kept)
      : game_(game), driver_(driver), keys_(keys), clock_(clock), kept_(kept) {}

  // One tick holding `bits`; with the close bit the game closes instead.
  void Run(InputBits bits);
  void Save(Checkpoint& point) const;
  // Throws SnapshotError for a damaged snapshot (one from the network).
  void Restore(const Checkpoint& point);
  // The wall time at which the next tick ends.
  double NextTickEnd() const { return driver_.NextTickEnd(); }
  const Game& GetGame() const { return game_; }

 private:
  Game& game_;
  TickDriver& driver_;
  TickKeyboard& keys_;
  VirtualClock& clock_;
  Kept kept_;
};

}  // namespace zv::net
