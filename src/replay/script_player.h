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
      : game_(game), keyboard_(keyboard), clock_(clock), messages_(messages) {}

  // Every command but the dumps, which the caller prints in its own way,
  // and `recording`, whose build was chosen before the game was made. After
  // "Exit" the program has ended: only the wall clock still moves.
  void Execute(const Command& c);
  // Called after each tick or frame that a `run` makes (a network host
  // streams, checks for its guest's keys and keeps to the real clock there).
  std::function<void()> after_step;

  // The fixed clock: tick k ends at the wall time origin + k / 60, where the
  // origin is the wall time of the first tick's start. A tick advances the
  // wall clock to its end, firing timers when due on the way, and makes a
  // frame at its end while frames run. A pause that moved the clock on
  // passes over the ticks it covered.
  static constexpr double kTicksPerSecond = 60;
  void RunTicks(int64_t count);
  // `count` ticks of a `ticks` line (a replay plays them one at a time).
  void PlayTicks(const Command& c, int64_t count);
  // The wall time at which the next tick that RunTicks would run ends.
  double NextTickEnd() const;
  // Where the fixed clock stands, to come back to with a snapshot.
  struct TickPlace {
    bool ticking;
    double origin;
    int64_t tick;
  };
  TickPlace Ticks() const { return {ticking_, tick_origin_, tick_}; }
  void ReturnTo(const TickPlace& place) {
    ticking_ = place.ticking;
    tick_origin_ = place.origin;
    tick_ = place.tick;
  }

 private:
  void Run(double seconds, double fps);
  void RunTick();
  int64_t NextTick() const;
  double TickEnd(int64_t tick) const { return tick_origin_ + static_cast<double>(tick) * (1.0 / kTicksPerSecond); }
  void SetShip(const Command& c);

  Game& game_;
  SimKeyboard& keyboard_;
  VirtualClock& clock_;
  Messages& messages_;
  bool ticking_ = false;  // the fixed clock has started
  double tick_origin_ = 0;
  int64_t tick_ = 0;  // the last tick run
};

}  // namespace zv::sim
