// Carries out a script's commands on a game whose keyboard and wall clock
// are the runner's own: the headless runner and the replay viewer play
// scripts through it.
#pragma once

#include <cstdint>
#include <functional>

#include "match/game.h"
#include "replay/script.h"
#include "replay/headless_services.h"

namespace zv::sim {

class ScriptPlayer {
 public:
  ScriptPlayer(Game& game, SimKeyboard& keyboard, VirtualClock& clock, Messages& messages)
      : game_(game), keyboard_(keyboard), clock_(clock), messages_(messages), driver_(game, clock) {}

  // Every command but the dumps, which the caller prints in its own way,
  // and `recording`, whose build was chosen before the game was made. After
  // "Exit" the program has ended: only the wall clock still moves.
  void Execute(const Command& c);
  // Called after each tick or frame that a `run` makes (a network host
  // streams, checks for its guest's keys and keeps to the real clock there).
  std::function<void()> after_step;

  // Ticks of the game's fixed clock (match/tick_clock.h).
  void RunTicks(int64_t count);
  // `count` ticks of a `ticks` line (a replay plays them one at a time).
  void PlayTicks(const Command& c, int64_t count);
  // The wall time at which the next tick that RunTicks would run ends.
  double NextTickEnd() const { return driver_.NextTickEnd(); }
  // Where the fixed clock stands, to come back to with a snapshot.
  using TickPlace = TickDriver::Place;
  TickPlace Ticks() const { return driver_.Ticks(); }
  void ReturnTo(const TickPlace& place) { driver_.ReturnTo(place); }
  TickDriver& Driver() { return driver_; }

 private:
  void Run(double seconds, double fps);
  void SetShip(const Command& c);

  Game& game_;
  SimKeyboard& keyboard_;
  VirtualClock& clock_;
  Messages& messages_;
  TickDriver driver_;
};

}  // namespace zv::sim
