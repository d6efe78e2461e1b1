// The frame driver: makes frames back to back while it is switched on. Each
// frame hands its deltaTime and newTime (seconds) to three stages in turn:
// the scene objects' own updates (skipped for a frame of no time), the sound
// output following the scene, and the frame handler. Time during which the
// driver is switched off is left out of newTime and deltaTime. A frame never
// covers more than kLongestFrame: a longer gap (a stall, a stopped process, a
// debugger) counts as that much, so no rule ever sees a jump it was not made
// for.
#pragma once

#include <cstdint>
#include <functional>

namespace zv {

class Messages;

class FrameDriver {
 public:
  static constexpr double kLongestFrame = 0.25;  // seconds

  // created_wall: the wall-clock time (seconds) at which the driver exists;
  // the first frame's deltaTime runs from there.
  explicit FrameDriver(Messages& messages, double created_wall = 0);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on, double wall);

  // A frame at this wall-clock time (nothing while switched off).
  void FrameAt(double wall);
  // A frame with the given deltaTime (cut to kLongestFrame), leaving the
  // wall-clock mapping alone (the headless runner's single-frame command).
  void FrameWithDelta(double delta_time);

  double NewTime() const { return new_time_; }
  int64_t Frames() const { return frames_; }

  // Everything the driver goes on from, for a snapshot: its frame count and
  // time, and its mapping of the wall clock.
  struct State {
    bool enabled;
    double new_time;
    int64_t frames;
    double last_frame_wall, off_since, paused;
  };
  State Save() const { return {enabled_, new_time_, frames_, last_frame_wall_, off_since_, paused_}; }
  void Restore(const State& s);

  using Stage = std::function<void(double delta_time, double new_time)>;
  // Told of each frame before its stages run, with the deltaTime they get
  // (the replay recorder writes the frame down here).
  std::function<void(double delta_time)> frame_start;
  Stage update_objects;
  std::function<void()> update_sound;
  Stage frame_handler;

 private:
  void Step(double delta_time);

  Messages& messages_;
  bool enabled_ = true;
  double new_time_ = 0;
  double last_frame_wall_;
  double off_since_ = 0;
  double paused_ = 0;  // switched-off time since the last frame
  int64_t frames_ = 0;
};

}  // namespace zv
