// The three contact passes that close every asteroid's frame update: shots
// against this asteroid, ship against ship, and shots against ships. Passes
// 2 and 3 do not depend on the asteroid and run in full in every asteroid's
// call, so their effects add up over the calls of a frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "core/vector.h"
#include "rules/ship.h"
#include "rules/shot.h"

namespace zv {

struct Asteroid;
struct Battle;

// Nothing moves while the asteroids run their updates (ships move in their
// own updates afterwards, shots when the pools are moved), so the geometry of
// the contact passes is worked out once per frame, at the first asteroid's
// call. Each call then only visits what touches, in the same order as a full
// scan, with the same values, so the results are the same to the bit.
class ContactGeometry {
 public:
  void RefreshFor(const Battle& battle);
  // The next call works the geometry out afresh (a restored battle may be
  // back at a frame whose geometry was worked out for another state).
  void Forget() { frame_ = -1; }

  // The shots that could hit at the frame's start, by slot.
  std::span<const size_t> LiveShots() const { return {live_list_.data(), live_count_}; }
  const Vector4& ShotPosition(size_t shot) const { return shot_pos_[shot]; }
  // The scanned ships with live shots within reach, by slot.
  std::span<const int> ShipsInReach() const { return {ships_in_reach_.data(), ships_in_reach_count_}; }
  // Ships in touch, lower slot first.
  std::span<const std::pair<int, int>> Pairs() const { return {pairs_.data(), pair_count_}; }
  // Live shots within reach of the ship, by slot.
  std::span<const size_t> HitsOn(int ship) const {
    return {hits_[static_cast<size_t>(ship)].data(), hit_count_[static_cast<size_t>(ship)]};
  }

 private:
  int64_t frame_ = -1;
  static constexpr size_t kShots = ShotPool::kSize;
  static constexpr size_t kScanned = kLastScannedSlot;

  std::array<size_t, kShots> live_list_{};
  size_t live_count_ = 0;
  std::array<Vector4, kShots> shot_pos_{};
  std::array<int, kScanned> ships_in_reach_{};
  size_t ships_in_reach_count_ = 0;
  std::array<std::pair<int, int>, kScanned * (kScanned - 1) / 2> pairs_{};
  size_t pair_count_ = 0;
  std::array<std::array<size_t, kShots>, kScanned + 1> hits_{};  // by slot; index 0 unused
  std::array<size_t, kScanned + 1> hit_count_{};
};

void RunContactPasses(Battle& battle, const Asteroid& rock, double delta_time);

}  // namespace zv
