#include "render/scene_scale.h"

#include <algorithm>
#include <cmath>

namespace zv {

float SceneScaleGovernor::Judge(double work, double budget, double now) {
  if (frames_.empty()) judged_from_ = now;
  frames_.push_back({work, now});
  // Half a second of frames at the scale in use, and a second since the
  // last change.
  if (now - changed_ < kSettle || now - judged_from_ < kJudged) return Scale();
  // The typical frame of the last half second: the mean, so that a single
  // slow frame (a box, a swap held up) does not count for much.
  double sum = 0;
  int count = 0;
  for (const Frame& f : frames_)
    if (f.end >= now - kJudged) {
      sum += f.work;
      ++count;
    }
  frames_.erase(frames_.begin(), frames_.end() - count);
  const double typical = sum / count;
  // The scene's part of a frame's work grows with its pixels, the square
  // of the scale; taking all the work as the scene's guesses high on the
  // way up, so a raised scale does not come straight down again.
  const double scale = Scale();
  int next = level_;
  if (typical > budget * kMissing) {
    next = std::min(level_ + 1, kLowestLevel);
  } else if (level_ > 0) {
    const double up = ScaleOf(level_ - 1);
    if (typical * (up / scale) * (up / scale) < budget * kRoom) next = level_ - 1;
  }
  if (next != level_) {
    level_ = next;
    changed_ = now;
    frames_.clear();
  }
  return Scale();
}

}  // namespace zv
