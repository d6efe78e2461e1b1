#include "core/cadencer.h"

#include <exception>
#include <string>

#include "core/services.h"

namespace zv {

void WalkScene(Node& node, double delta_time, double new_time) {
  // The count is read now: children added during the walk wait for the
  // next frame.
  for (int i = node.Count() - 1; i >= 0; --i) WalkScene(*node.Child(i), delta_time, new_time);
  if (!node.emitters.empty()) {
    std::erase_if(node.emitters, [delta_time](SoundEmitter& e) {
      e.remaining -= delta_time;
      return e.remaining <= 0;
    });
  }
  if (node.OnProgress) node.OnProgress(node, delta_time, new_time);
}

Cadencer::Cadencer(Node& scene_root, Messages& messages, double created_wall)
    : root_(scene_root), messages_(messages), last_frame_wall_(created_wall) {}

void Cadencer::SetEnabled(bool on, double wall) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on)
    paused_ += wall - off_since_;
  else
    off_since_ = wall;
}

void Cadencer::FrameAt(double wall) {
  if (!enabled_) return;
  const double delta = (wall - last_frame_wall_) - paused_;
  last_frame_wall_ = wall;
  paused_ = 0;
  Step(delta);
}

void Cadencer::FrameWithDelta(double delta_time) {
  if (enabled_) Step(delta_time);
}

void Cadencer::Step(double delta_time) {
  new_time_ += delta_time;
  ++frames_;
  try {
    if (delta_time != 0) WalkScene(root_, delta_time, new_time_);
    if (on_sound_update) on_sound_update();
    if (on_progress) on_progress(delta_time, new_time_);
  } catch (const std::exception& e) {
    // A failure that no handler caught stops the frames until the menu poll
    // switches them on again.
    SetEnabled(false, last_frame_wall_);
    messages_.ShowStandardError(e.what());
  }
}

}  // namespace zv
