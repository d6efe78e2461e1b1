// The live game's tick slots on the real clock: slot k ends at
// origin + k / 60. The origin is the one place where the game's time meets
// the real clock, and only the pacing here moves it: the game standing
// still behind a screen or a box, falling behind what drawing can follow,
// waiting for the other side of a network game, or keeping pace with it.
#pragma once

#include <cstdint>

namespace zv {

class TickSlots {
 public:
  static constexpr double kSlot = 1.0 / 60;
  // Slot 0 begins now.
  void Start(double now) {
    origin_ = now;
    passed_ = 0;
  }
  int64_t Passed() const { return passed_; }
  // When slot `k` ends.
  double End(int64_t k) const { return origin_ + static_cast<double>(k) * kSlot; }
  // The slots that have ended by `now`, at most `most` beyond those passed:
  // further behind, the game slows down rather than run ever longer
  // batches, and the slots it could not run are not owed.
  int64_t Due(double now, int64_t most);
  // The game stands still: no slot falls due while it does.
  void StandStill(double now) { origin_ = now - static_cast<double>(passed_) * kSlot; }
  // The game's time goes on `seconds` later than the real clock (negative:
  // sooner): a box that stood in the way, or a network game's pace.
  void Delay(double seconds) { origin_ += seconds; }
  // The next slot has passed.
  void Pass() { ++passed_; }
  // The slot just passed ran no tick (a network game waiting for the other
  // side): it and the ones after it come a slot later.
  void Postpone() {
    --passed_;
    origin_ += kSlot;
  }
  // How far into the slot after the last one passed `now` is, in slots.
  double Share(double now) const { return (now - origin_) / kSlot - static_cast<double>(passed_); }

 private:
  double origin_ = 0;  // when slot 0 began
  int64_t passed_ = 0;
};

}  // namespace zv
