// Rollback on the fixed clock: this side runs each tick at once with its
// own input and the other side's predicted (the last it has); when the
// other side's real input for a past tick arrives and differs from what was
// predicted, the game goes back to the checkpoint before that tick and plays
// forward again to the present. Ticks are numbered from the session's
// start; a checkpoint is kept only where going back may need it: before
// each tick that runs on a prediction, and after each tick whose hash the
// sides compare (every kHashEvery ticks).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "net/game_stepper.h"
#include "net/tick_input.h"

namespace zv::net {

// A watcher runs the confirmed ticks only, with the host's whole input as
// the other side's and none of its own: it never predicts.
enum class Side { kHost, kGuest, kWatcher };

struct RollbackCounts {
  int64_t rollbacks = 0;         // corrections made
  int64_t ticks_replayed = 0;    // ticks run again in all
  int64_t longest = 0;           // the most ticks run again at once
};

class Rollback {
 public:
  // At most this many ticks run on a prediction; beyond, this side waits.
  static constexpr int64_t kMostPredicted = 12;
  // Ticks whose inputs and checkpoints are kept.
  static constexpr int64_t kWindow = 64;
  // A tick that never comes.
  static constexpr int64_t kNever = int64_t{1} << 62;
  // The sides compare their state hashes after every tick that is a
  // multiple of this.
  static constexpr int64_t kHashEvery = 60;

  // The game stands at the end of tick `tick` (0: the start). Ticks before
  // `guest_from` are flown by the host alone (the guest's half is nothing).
  // This side's input takes effect `delay` ticks after it is given: the
  // first `delay` ticks hold no keys of this side.
  Rollback(GameStepper& stepper, Side side, int64_t tick, int64_t guest_from, int64_t delay);

  int64_t Tick() const { return tick_; }
  // The last tick whose inputs are all known and that has run with them.
  int64_t Confirmed() const { return confirmed_; }
  // The last tick of the other side's input known.
  int64_t RemoteKnown() const { return remote_known_; }
  // The last tick of this side's input given.
  int64_t LocalKnown() const { return local_known_; }
  // The next tick may run: it would not run further than kMostPredicted
  // ticks past the other side's input.
  bool CanRun() const {
    if (side_ == Side::kWatcher) return tick_ < remote_known_;
    return !NeedsRemote(tick_ + 1) || tick_ + 1 - remote_known_ <= kMostPredicted;
  }

  // This side's input for the tick after the last given (masked to its half).
  void AddLocal(InputBits bits);
  // What became of an input of the other side's.
  enum class Taken {
    kTaken,         // it was the next one missing
    kIgnored,       // known already, ahead of a gap, or of a tick the guest does not fly
    kNotItsKeys,    // it holds keys that are not the other side's to press
    kOutOfWindow,   // its tick lies beyond what the window can hold
  };
  // The other side's input for tick `tick`.
  Taken AddRemote(int64_t tick, InputBits bits);
  // The last tick whose input the window has room for: a slot is free again
  // once its tick is confirmed.
  int64_t LastRoom() const { return confirmed_ + kWindow - 1; }
  InputBits Local(int64_t tick) const { return At(tick).local; }
  InputBits Remote(int64_t tick) const { return At(tick).remote; }
  // The keys tick `tick` ran (or will run) with, once both halves are known.
  InputBits Joined(int64_t tick) const;

  // Corrects the past where a prediction was wrong, then runs the next tick.
  // Needs CanRun() and this side's input for that tick.
  void Run();
  // Corrects the past where a prediction was wrong (so that every tick up
  // to RemoteKnown() is confirmed), without running a new tick.
  void Correct();

  // The state hash after tick `tick`: the last tick run, or a multiple of
  // kHashEvery confirmed and still in the window. Worked out when asked for.
  uint64_t HashAfter(int64_t tick);
  // A checkpoint of the game as it stands after the last tick run.
  const Checkpoint& CheckpointNow();
  // A checkpoint of the game after the last confirmed tick (a watcher
  // starts from it).
  const Checkpoint& CheckpointConfirmed() { return confirmed_ == tick_ ? CheckpointNow() : At(confirmed_).point; }

  // From tick `from` on the guest's half is its own (a guest joined); before
  // it, nothing. Only on the host, for ticks not run yet.
  void GuestFrom(int64_t from);
  // The first tick of the guest's own input.
  int64_t FirstGuestTick() const { return guest_from_; }
  // The guest left: its inputs for the ticks run stay as predicted, and from
  // the next tick on the host flies alone.
  void GuestGone();

  // Told before each tick runs: the tick, and whether it runs again.
  std::function<void(int64_t tick, bool again)> before_tick;
  // Told after each confirmed tick with its keys (the recording).
  std::function<void(int64_t tick, InputBits keys)> confirmed;

  const RollbackCounts& Counts() const { return counts_; }

 private:
  struct Slot {
    InputBits local = 0, remote = 0;
    InputBits predicted = 0;  // the remote half the tick last ran with
    Checkpoint point;         // after the tick, where one is kept
  };
  Slot& At(int64_t tick) { return slots_[static_cast<size_t>(tick % kWindow)]; }
  const Slot& At(int64_t tick) const { return slots_[static_cast<size_t>(tick % kWindow)]; }
  bool GuestFlies(int64_t tick) const { return tick >= guest_from_ && tick < guest_until_; }
  // The tick cannot run for good without the other side's input.
  bool NeedsRemote(int64_t tick) const { return side_ != Side::kHost || GuestFlies(tick); }
  InputBits JoinedWith(int64_t tick, InputBits local, InputBits remote) const;
  // Runs tick `tick` with its local input and the remote one (known or
  // predicted), keeping the checkpoints going back and the hashes need.
  void RunAt(int64_t tick, bool again);
  void Confirm();

  GameStepper& stepper_;
  const Side side_;
  std::array<Slot, kWindow> slots_{};
  int64_t tick_, confirmed_, remote_known_, local_known_;
  int64_t guest_from_;                        // the first tick of the guest's own input
  int64_t guest_until_ = kNever;              // the tick after its last
  InputBits last_remote_ = 0;              // the prediction
  RollbackCounts counts_;
};

}  // namespace zv::net
