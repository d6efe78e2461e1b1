/*
 * Turns one tick's input bits into held keys and a run of the tick driver, and copies the game,
 * keys, clock and log lengths into a checkpoint and back.
 */
#include "net/game_stepper.h"

#include <algorithm>

namespace zv::net {

void GameStepper::Run(InputBits bits) {
  if (game_.Closed()) return;
  if (bits & kCloseBit) {
    game_.Close();
    return;
  }
  keys_.HoldForTicks(KeysOf(bits));
  driver_.RunTick();
}

void GameStepper::Save(Checkpoint& point) const {
  game_.SaveState(point.game);
  point.ticks = driver_.Ticks();
  point.keys = keys_;
  point.wall = clock_.wall;
  point.sounds_kept = kept_.sounds ? kept_.sounds->events.size() : 0;
  point.errors_kept = kept_.messages ? kept_.messages->errors.size() : 0;
}

void GameStepper::Restore(const Checkpoint& point) {
  clock_.wall = point.wall;
  game_.RestoreState(point.game);
  keys_ = point.keys;
  driver_.ReturnTo(point.ticks);
  // The min lets the log only shrink: one already shorter than at the checkpoint is not padded
  // with blank entries.
  if (kept_.sounds) kept_.sounds->events.resize(std::min(kept_.sounds->events.size(), point.sounds_kept));
  if (kept_.messages) kept_.messages->errors.resize(std::min(kept_.messages->errors.size(), point.errors_kept));
}

}  // namespace zv::net
