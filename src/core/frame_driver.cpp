/*
 * Turns wall-clock times or given deltas into frames. FrameAt subtracts the switched-off time
 * gathered by SetEnabled, FrameWithDelta takes its delta as it is, and both end in Step, which
 * runs the hooks. A std::exception from a stage switches the driver off.
 */
#include "core/frame_driver.h"

#include <algorithm>
#include <exception>

#include "core/services.h"

namespace zv {

FrameDriver::FrameDriver(Messages& messages, double created_wall)
    : messages_(messages), last_frame_wall_(created_wall) {}

void FrameDriver::SetEnabled(bool on, double wall) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on)
    paused_ += wall - off_since_;
  else
    off_since_ = wall;
}

void FrameDriver::Restore(const State& s) {
  enabled_ = s.enabled;
  new_time_ = s.new_time;
  frames_ = s.frames;
  last_frame_wall_ = s.last_frame_wall;
  off_since_ = s.off_since;
  paused_ = s.paused;
}

void FrameDriver::FrameAt(double wall) {
  if (!enabled_) return;
  // Last frame at 10.0, off at 10.1, on at 10.6, now 10.7: 0.7 - 0.5 gives 0.2.
  const double delta = (wall - last_frame_wall_) - paused_;
  last_frame_wall_ = wall;
  paused_ = 0;
  Step(delta);
}

void FrameDriver::FrameWithDelta(double delta_time) {
  if (enabled_) Step(delta_time);
}

void FrameDriver::Step(double delta) {
  const double delta_time = std::min(delta, kLongestFrame);
  if (frame_start) frame_start(delta_time);
  // Advanced before the stages run, so they see the time at the frame's end and a failed frame
  // still counts.
  new_time_ += delta_time;
  ++frames_;
  try {
    if (delta_time != 0 && update_objects) update_objects(delta_time, new_time_);
    if (update_sound) update_sound();
    if (frame_handler) frame_handler(delta_time, new_time_);
  } catch (const std::exception& e) {
    // A failure that no handler caught stops the frames until the menu poll
    // switches them on again.
    SetEnabled(false, last_frame_wall_);
    messages_.ShowStandardError(e.what());
  }
}

}  // namespace zv
