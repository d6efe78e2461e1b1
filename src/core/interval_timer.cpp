#include "core/interval_timer.h"

#include <cmath>
#include <exception>

#include "core/services.h"

namespace zv {

void IntervalTimer::SetEnabled(bool on, double wall) {
  if (on && !enabled_) {
    start_ = wall;
    ticks_ = 0;
  }
  enabled_ = on;
}

bool IntervalTimer::FireIfDue(double wall, Messages& messages) {
  const double now = wall + kSameInstant;
  if (!enabled_ || now < NextDue()) return false;
  // Skip to the latest tick at or before now: one firing, however many
  // ticks were missed.
  // The count stays a double: no wall time converts it out of range. The
  // division may round down across one tick, never more.
  double k = std::floor((now - start_) / interval_);
  if (start_ + (k + 1) * interval_ <= now) k += 1;
  ticks_ = k;
  Fire(messages);
  return true;
}

void IntervalTimer::Fire(Messages& messages) {
  if (!enabled_ || !on_timer) return;
  try {
    on_timer();
  } catch (const std::exception& e) {
    messages.ShowStandardError(e.what());
  }
}

}  // namespace zv
