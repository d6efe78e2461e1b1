#include "replay/replay_seeker.h"

#include <algorithm>

namespace zv::sim {

ReplaySeeker::ReplaySeeker(Game& game, Replay& replay, ScriptPlayer& player, SimKeyboard& keyboard,
                           VirtualClock& clock, Kept kept, size_t budget)
    : game_(game),
      replay_(replay),
      player_(player),
      keyboard_(keyboard),
      clock_(clock),
      budget_(budget),
      kept_(kept) {
  Keep();
}

void ReplaySeeker::Keep() {
  Checkpoint point{clock_.wall,
                   {},
                   replay_.Mark(),
                   player_.Ticks(),
                   keyboard_,
                   kept_.sounds ? kept_.sounds->events.size() : 0,
                   kept_.messages ? kept_.messages->errors.size() : 0};
  game_.SaveState(point.game);
  bytes_ += point.game.size();
  checkpoints_.push_back(std::move(point));
  if (bytes_ > budget_) Thin();
}

// Every other snapshot goes (never the first: the start stays in reach),
// and from now on they are kept twice as far apart.
void ReplaySeeker::Thin() {
  std::vector<Checkpoint> kept;
  bytes_ = 0;
  for (size_t i = 0; i < checkpoints_.size(); ++i) {
    if (i != 0 && i % 2 == 1) continue;
    bytes_ += checkpoints_[i].game.size();
    kept.push_back(std::move(checkpoints_[i]));
  }
  checkpoints_ = std::move(kept);
  interval_ *= 2;
}

void ReplaySeeker::PlayUntil(double wall) {
  // Played in steps of the interval, so that a snapshot is kept within each
  // however far a turn (or a seek) goes.
  for (double step_end = checkpoints_.back().wall + interval_;; step_end += interval_) {
    const double until = std::min(wall, step_end);
    replay_.PlayUntil(until, player_);
    if (clock_.wall >= checkpoints_.back().wall + interval_) Keep();
    if (until >= wall || replay_.Over()) return;
  }
}

void ReplaySeeker::SeekTo(double wall) {
  auto point = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), wall,
                                [](double w, const Checkpoint& c) { return w < c.wall; });
  if (point != checkpoints_.begin()) --point;
  clock_.wall = point->wall;
  keyboard_ = point->keys;
  player_.ReturnTo(point->ticks);
  replay_.ReturnTo(point->replay);
  game_.RestoreState(point->game);
  if (kept_.sounds) kept_.sounds->events.resize(std::min(kept_.sounds->events.size(), point->sounds_kept));
  if (kept_.messages) kept_.messages->errors.resize(std::min(kept_.messages->errors.size(), point->errors_kept));
  // Snapshots beyond it are made again as the replay plays on.
  for (auto later = point + 1; later != checkpoints_.end(); ++later) bytes_ -= later->game.size();
  checkpoints_.erase(point + 1, checkpoints_.end());
  PlayUntil(wall);
}

}  // namespace zv::sim
