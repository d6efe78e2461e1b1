/*
 * Counts the slots due, moving the origin when too many are.
 */
#include "programs/tick_slots.h"

#include <algorithm>
#include <cmath>

namespace zv {

int64_t TickSlots::Due(double now, int64_t most) {
  const double ended = std::floor((now - origin_) / kSlot);
  const double limit = static_cast<double>(passed_ + most);
  if (ended <= limit) return static_cast<int64_t>(ended);
  // With 10 passed, most 5 and 20 ended, exactly 15 have now ended.
  origin_ = now - limit * kSlot;
  return passed_ + most;
}

}  // namespace zv
