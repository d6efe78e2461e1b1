#include "render/scene_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace zv {
namespace {

constexpr double kBudget = 1.0 / 60;

struct Played {
  std::vector<double> change_times;
  float final_scale = 1;
  double final_work = 0;  // the mean work of the last second's frames
};

// `seconds` of frames whose work at a scale is `work(scale, time)` give or
// take a little noise; each frame lasts its work, or the budget when it is
// done early (the frame cap).
Played Play(double seconds, const std::function<double(double scale, double time)>& work) {
  SceneScaleGovernor governor;
  Played run;
  float scale = 1;
  unsigned noise = 12345;
  double last_second_work = 0;
  int last_second_frames = 0;
  for (double now = 0; now < seconds;) {
    noise = noise * 1103515245u + 12345u;
    const double jitter = 1 + 0.1 * (double(noise >> 16 & 0x7fff) / 0x7fff - 0.5);
    const double w = work(scale, now) * jitter;
    now += std::max(w, kBudget);
    if (now > seconds - 1) {
      last_second_work += w;
      ++last_second_frames;
    }
    const float next = governor.Judge(w, kBudget, now);
    if (next != scale) run.change_times.push_back(now);
    scale = next;
  }
  run.final_scale = scale;
  run.final_work = last_second_work / std::max(1, last_second_frames);
  return run;
}

// The drawing's share grows with the scene's pixels, the square of the
// scale; the rest of a frame's work stays.
std::function<double(double, double)> Work(double fixed, double scene_at_full) {
  return [=](double scale, double) { return fixed + scene_at_full * scale * scale; };
}

TEST(SceneScaleGovernor, SettlesWhereFramesFitAndStaysThere) {
  struct Case {
    const char* what;
    std::function<double(double, double)> work;
    float lowest, highest;  // where it settles
  };
  const Case cases[] = {
      {"room to spare keeps the full size", Work(0.003, 0.008), 1, 1},
      {"a frame half again too long", Work(0.002, 0.023), 0.7f, 0.8f},
      {"far too much work stops at the lowest scale", Work(0.010, 0.060), 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Played run = Play(60, c.work);
    EXPECT_GE(run.final_scale, c.lowest - 1e-4f);
    EXPECT_LE(run.final_scale, c.highest + 1e-4f);
    // No oscillation: every change came in the first seconds.
    for (const double t : run.change_times) EXPECT_LT(t, 10);
    // One change a second at most.
    for (size_t i = 1; i < run.change_times.size(); ++i)
      EXPECT_GE(run.change_times[i] - run.change_times[i - 1], SceneScaleGovernor::kSettle);
    if (c.lowest > 0.5f) {
      EXPECT_LT(run.final_work, kBudget);
    }
  }
}

TEST(SceneScaleGovernor, ComesBackUpWhenTheWorkFalls) {
  // A busy fight for 20 seconds, then a quiet screen.
  const Played run = Play(40, [](double scale, double time) {
    return time < 20 ? 0.002 + 0.023 * scale * scale : 0.002 + 0.006 * scale * scale;
  });
  ASSERT_FALSE(run.change_times.empty());
  EXPECT_LT(run.change_times.front(), 20);
  EXPECT_EQ(run.final_scale, 1);
}

}  // namespace
}  // namespace zv
