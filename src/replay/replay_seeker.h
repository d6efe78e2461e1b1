// A replay that can go back: while it plays, it keeps a snapshot of the game
// (with where the recording, the clock and the keys stood) every so often;
// a seek restores the last one at or before the place asked for and plays
// on from there. The snapshots stay within a memory budget however long the
// recording: when they would exceed it, every other one goes and they are
// kept twice as far apart from then on.
#pragma once

#include <cstddef>
#include <vector>

#include "match/game.h"
#include "replay/headless_services.h"
#include "replay/replay.h"
#include "replay/script_player.h"

namespace zv::sim {

class ReplaySeeker {
 public:
  static constexpr double kFirstInterval = 2;  // seconds of the recording
  static constexpr size_t kDefaultBudget = 48u << 20;

  // Sounds and error boxes kept for the state at the end, if any: a seek
  // takes back those kept since the snapshot it returns to.
  struct Kept {
    SoundRecorder* sounds;
    MessageRecorder* messages;
  };

  ReplaySeeker(Game& game, Replay& replay, ScriptPlayer& player, SimKeyboard& keyboard, VirtualClock& clock,
               Kept kept = {nullptr, nullptr}, size_t budget = kDefaultBudget);

  // Plays every line due at or before `wall`, keeping snapshots on the way.
  void PlayUntil(double wall);
  // Goes to `wall` (back or ahead): from the last snapshot at or before it.
  void SeekTo(double wall);
  // Where the replay stands on the recording's wall clock.
  double Wall() const { return clock_.wall; }
  // The recording's wall clock where it started.
  double Start() const { return checkpoints_.front().wall; }

  size_t SnapshotBytes() const { return bytes_; }
  size_t SnapshotCount() const { return checkpoints_.size(); }
  double Interval() const { return interval_; }

 private:
  struct Checkpoint {
    double wall;
    std::vector<std::byte> game;
    Replay::Place replay;
    ScriptPlayer::TickPlace ticks;
    SimKeyboard keys;
    size_t sounds_kept, errors_kept;
  };
  void Keep();
  void Thin();

  Game& game_;
  Replay& replay_;
  ScriptPlayer& player_;
  SimKeyboard& keyboard_;
  VirtualClock& clock_;
  const size_t budget_;
  double interval_ = kFirstInterval;
  std::vector<Checkpoint> checkpoints_;
  size_t bytes_ = 0;
  const Kept kept_;
};

}  // namespace zv::sim
