/*
 * Start logs each sound it plays under the tick set by BeforeTick, which therefore has to run
 * ahead of that tick's sounds; a tick run again checks this log first.
 */
#include "net/rollback_sound.h"

#include <algorithm>

namespace zv::net {
namespace {

// Sounds remembered for ticks this far back: more than a correction reaches.
constexpr int64_t kRemembered = 64;

}  // namespace

RollbackSound::RollbackSound(SoundOutput& out) : out_(out) {
  for (auto& point : points_) point = std::make_unique<Node>(NodeKind::Dummy, "sound point");
}

void RollbackSound::BeforeTick(int64_t tick, bool again) {
  tick_ = tick;
  again_ = again;
  newest_ = std::max(newest_, tick);
  while (!played_.empty() && played_.front().tick < newest_ - kRemembered) played_.pop_front();
}

void RollbackSound::Start(std::string_view sample, const Node& at, float min_distance, float max_distance) {
  std::string key = std::string(sample) + '\n' + at.Name();
  if (again_) {
    // With newest tick 100, a replayed tick 94 can still start a sound, 93 cannot.
    if (newest_ - tick_ > kMostTicksLate) return;
    for (const Played& p : played_)
      if (p.tick == tick_ && p.key == key) return;
  }
  played_.push_back({tick_, std::move(key)});
  Node& point = *points_[next_point_];
  // The points form a ring: the 65th start moves the first point again.
  next_point_ = (next_point_ + 1) % points_.size();
  point.SetPosition(at.AbsolutePosition());
  out_.Start(sample, point, min_distance, max_distance);
}

}  // namespace zv::net
