// How a side of a network game keeps within a few ticks of the other: far
// behind (a guest that has just joined), the ticks it missed are due at
// once; a little ahead, it waits a tick slot now and then so that the other
// catches up.
#pragma once

namespace zv::net {

class PaceKeeper {
 public:
  // How far to move the time at which this side's ticks are due, in
  // seconds (negative: sooner), given its lead in ticks (NetPlay::Lead),
  // the real time `now` and the length of a tick slot.
  double OriginShift(double lead, double now, double slot) {
    if (lead < -6) return (lead + 2) * slot;
    if (lead <= 2 || now - last_wait_ <= 10 * slot) return 0;
    last_wait_ = now;
    return slot;
  }

 private:
  double last_wait_ = 0;  // when this side last waited a slot
};

}  // namespace zv::net
