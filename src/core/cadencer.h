// The frame driver. Each frame walks the scene (every node's children from
// the last to the first, then its sound emitters, then its own per-frame
// handler), lets the sound output follow the scene, and then calls the frame
// handler. Time during which the driver is switched off is left out of
// newTime and deltaTime.
#pragma once

#include <functional>

#include "core/node.h"

namespace zv {

class Messages;

class Cadencer {
 public:
  // created_wall: the wall-clock time (seconds) at which the driver exists;
  // the first frame's deltaTime runs from there.
  Cadencer(Node& scene_root, Messages& messages, double created_wall = 0);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on, double wall);

  // A frame at this wall-clock time (nothing while switched off).
  void FrameAt(double wall);
  // A frame with the given deltaTime, leaving the wall-clock mapping alone
  // (the headless runner's single-frame command).
  void FrameWithDelta(double delta_time);

  double NewTime() const { return new_time_; }
  long Frames() const { return frames_; }

  // Called after the walk (the sound output follows the scene here).
  std::function<void()> on_sound_update;
  // The frame handler, called last in every frame.
  std::function<void(double delta_time, double new_time)> on_progress;

 private:
  void Step(double delta_time);

  Node& root_;
  Messages& messages_;
  bool enabled_ = true;
  double new_time_ = 0;
  double last_frame_wall_;
  double off_since_ = 0;
  double paused_ = 0;  // switched-off time since the last frame
  long frames_ = 0;
};

// The walk of one frame over a subtree, in the frame's order.
void WalkScene(Node& node, double delta_time, double new_time);

}  // namespace zv
