#include "match/tick_clock.h"

#include <algorithm>
#include <cmath>

namespace zv {

void TickKeyboard::HoldForTicks(const KeySet& keys) {
  for (size_t k = 0; k < held_.size(); ++k)
    if (keys[k] && !held_[k]) tapped_[k] = true;
  held_ = keys;
  ticking_ = true;
}

bool TickKeyboard::IsDown(Key key) const {
  const bool down = held_[Index(key)];
  // A press a frame has read held has counted: the poll does not count it
  // again once it is let go.
  if (down && ticking_) tapped_[Index(key)] = false;
  return down;
}

// The first tick after the last one run that ends after the wall time. A
// clock moved far on is found in one step (the estimate from the division
// is off by a tick at most, either way); one beyond what a double counts
// in whole ticks stays where it is.
int64_t TickDriver::NextTick() const {
  if (!ticking_) return 1;
  constexpr double kMostTicks = 0x1p52;
  const double passed = std::floor((clock_.wall - origin_) * static_cast<double>(kTicksPerSecond));
  int64_t next = tick_ + 1;
  if (passed > static_cast<double>(next) && passed < kMostTicks) next = static_cast<int64_t>(passed) - 1;
  next = std::max(next, tick_ + 1);
  for (int i = 0; i < 4 && TickEnd(next) <= clock_.wall; ++i) ++next;
  return next;
}

double TickDriver::NextTickEnd() const {
  return ticking_ ? TickEnd(NextTick()) : clock_.wall + 1.0 / kTicksPerSecond;
}

void TickDriver::RunTick() {
  if (!ticking_) {
    ticking_ = true;
    origin_ = clock_.wall;
  }
  tick_ = NextTick();
  const double end = TickEnd(tick_);
  bool frame_done = false;
  for (;;) {
    if (game_.Closed()) return;
    const double timer_due = game_.NextTimerDue();
    const bool frame_due = game_.FramesRunning() && !frame_done;
    const double due = std::min(timer_due, frame_due ? end : INFINITY);
    if (due > end + IntervalTimer::kSameInstant) break;
    if (due > clock_.wall) clock_.wall = due;
    game_.FireDueTimers(clock_.wall);
    if (game_.FramesRunning() && !frame_done && end <= clock_.wall) {
      game_.RunFrameAt(clock_.wall);
      frame_done = true;
    }
  }
  if (clock_.wall < end) clock_.wall = end;
}

}  // namespace zv
