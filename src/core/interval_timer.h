// Interval timers on the wall clock. A timer fires at whole multiples of its
// interval since it was last switched on; ticks missed while the program was
// busy are not caught up twice.
#pragma once

#include <functional>
#include <string>

namespace zv {

class Messages;

class IntervalTimer {
 public:
  // Wall times this close are one instant: decimal intervals and frame
  // steps do not add up exactly in binary.
  static constexpr double kSameInstant = 1e-9;

  IntervalTimer(std::string name, double interval) : name_(std::move(name)), interval_(interval) {}

  const std::string& Name() const { return name_; }
  double Interval() const { return interval_; }
  // A new interval, counted from when the timer was last switched on.
  void SetInterval(double interval) { interval_ = interval; }
  bool Enabled() const { return enabled_; }
  // Switching on starts the interval afresh from `wall`.
  void SetEnabled(bool on, double wall);
  // Wall time of the next tick (meaningless while switched off).
  double NextDue() const { return start_ + (ticks_ + 1) * interval_; }

  // Fires once if a tick is due at `wall`; a failure of the handler goes to
  // the standard error box and the timer keeps running.
  bool FireIfDue(double wall, Messages& messages);
  // Runs the handler now (if switched on), outside the schedule.
  void Fire(Messages& messages);

  std::function<void()> on_timer;

  // Whether it runs and its phase on the wall clock, for a snapshot.
  struct State {
    bool enabled;
    double start;
    double ticks;  // whole ticks since start
  };
  State Save() const { return {enabled_, start_, ticks_}; }
  void Restore(const State& s) {
    enabled_ = s.enabled;
    start_ = s.start;
    ticks_ = s.ticks;
  }

 private:
  std::string name_;
  double interval_;
  bool enabled_ = true;
  double start_ = 0;
  double ticks_ = 0;  // whole ticks since start_
};

}  // namespace zv
