// The game's fixed clock: 60 ticks a second, counted in whole numbers, on
// a wall clock the caller moves (the live programs, the headless runner, the
// replay viewer and the network game all tick a game through it), and the
// keyboard whose keys the ticks hold.
#pragma once

#include <cstdint>

#include "core/services.h"
#include "match/game.h"

namespace zv {

// The keys of the ticks: exactly the keys named, none standing for another;
// a key that was not held in the tick before went down, and the next menu
// poll sees it once even if it was let go before the poll, unless a frame
// read it held first.
class TickKeyboard : public Keyboard {
 public:
  void HoldForTicks(const KeySet& keys);
  bool IsDown(Key key) const override;
  bool IsDownForPoll(Key key) const override { return held_[Index(key)] || tapped_[Index(key)]; }
  void PollDone() override { tapped_.fill(false); }
  // Where the keys stand (a network game sends it with a snapshot).
  const KeySet& Held() const { return held_; }
  const KeySet& Tapped() const { return tapped_; }
  bool Ticking() const { return ticking_; }
  void Set(const KeySet& held, const KeySet& tapped, bool ticking) {
    held_ = held;
    tapped_ = tapped;
    ticking_ = ticking;
  }

 protected:
  static size_t Index(Key key) { return static_cast<size_t>(key); }

  KeySet held_{};
  mutable KeySet tapped_{};
  bool ticking_ = false;  // the keys come from ticks
};

// A wall clock that moves only when told.
class VirtualClock : public Clock {
 public:
  double Now() const override { return wall; }
  // Nothing waits: the pause only moves virtual time on.
  void Sleep(double seconds) override { wall += seconds; }
  double wall = 0;
};

// Tick k ends at the wall time origin + k / 60, where the origin is the
// wall time of the first tick's start. A tick advances the wall clock to
// its end, firing timers when due on the way (a timer due at the same
// instant as the frame first), and makes a frame at its end while frames
// run. A pause that moved the clock on passes over the ticks it covered.
class TickDriver {
 public:
  static constexpr int64_t kTicksPerSecond = 60;
  // How long `ticks` ticks last.
  static constexpr double Seconds(double ticks) { return ticks / kTicksPerSecond; }
  TickDriver(Game& game, VirtualClock& clock) : game_(game), clock_(clock) {}

  void RunTick();
  // The wall time at which the next tick that RunTick would run ends.
  double NextTickEnd() const;
  // Where the clock stands, to come back to with a snapshot.
  struct Place {
    bool ticking;
    double origin;
    int64_t tick;
  };
  Place Ticks() const { return {ticking_, origin_, tick_}; }
  void ReturnTo(const Place& place) {
    ticking_ = place.ticking;
    origin_ = place.origin;
    tick_ = place.tick;
  }

 private:
  int64_t NextTick() const;
  double TickEnd(int64_t tick) const { return origin_ + static_cast<double>(tick) * (1.0 / kTicksPerSecond); }

  Game& game_;
  VirtualClock& clock_;
  bool ticking_ = false;  // the first tick has started
  double origin_ = 0;
  int64_t tick_ = 0;  // the last tick run
};

}  // namespace zv
