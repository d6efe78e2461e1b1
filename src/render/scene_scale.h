// The scene scale chosen by the frames' work: lowered a step when frames
// miss their budget, raised a step when there is room, at most one change
// a second, never below 0.5. A frame's work is the time from the start of its turn until the
// driver has finished its picture, without any wait for the display.
#pragma once

#include <vector>

namespace zv {

class SceneScaleGovernor {
 public:
  static constexpr float kStep = 0.1f;
  // The least time between two changes, and the frames' work judged at
  // each: the last half second's.
  static constexpr double kSettle = 1.0;
  static constexpr double kJudged = 0.5;
  // Frames whose typical work is above this share of the budget miss it;
  // a scale is raised only when the frames at the higher scale would stay
  // under the second share.
  static constexpr double kMissing = 0.95;
  static constexpr double kRoom = 0.8;

  // Takes one frame's work in seconds against its budget (the seconds a
  // frame may take), the frame having ended at `now` seconds; returns the
  // scale to draw at from now on.
  float Judge(double work, double budget, double now);
  float Scale() const { return ScaleOf(level_); }

 private:
  struct Frame {
    double work, end;
  };
  // Scales lie on whole steps down from 1, so that changes come back to
  // the same pictures: level n is 1 - n steps.
  static constexpr int kLowestLevel = 5;
  static float ScaleOf(int level) { return 1 - static_cast<float>(level) * kStep; }
  std::vector<Frame> frames_;  // since the last change, the last half second's
  double judged_from_ = 0;     // when the first of them ended
  int level_ = 0;
  double changed_ = -1e300;
};

}  // namespace zv
