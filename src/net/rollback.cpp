#include "net/rollback.h"

#include <algorithm>

namespace zv::net {

Rollback::Rollback(GameStepper& stepper, Side side, int64_t tick, int64_t guest_from, int64_t delay)
    : stepper_(stepper),
      side_(side),
      tick_(tick),
      confirmed_(tick),
      remote_known_(side == Side::kHost && guest_from != kNever ? std::max(tick, guest_from - 1) : tick),
      local_known_(tick),
      guest_from_(guest_from) {
  stepper_.Save(At(tick).point);
  for (int64_t i = 0; i < delay; ++i) AddLocal(0);
}

void Rollback::AddLocal(InputBits bits) {
  ++local_known_;
  At(local_known_).local = bits & (side_ == Side::kHost ? AloneMask() : side_ == Side::kGuest ? GuestMask() : 0);
}

Rollback::Taken Rollback::AddRemote(int64_t tick, InputBits bits) {
  const InputBits mask = side_ == Side::kHost ? GuestMask() : AloneMask();  // a watcher's: the host's whole input
  if (bits & ~mask) return Taken::kNotItsKeys;
  // Beyond the window its slot still holds a tick not confirmed yet.
  if (tick > LastRoom()) return Taken::kOutOfWindow;
  if (tick != remote_known_ + 1 || tick <= confirmed_) return Taken::kIgnored;
  // A guest's input for a tick it does not fly is not taken.
  if (side_ == Side::kHost && !GuestFlies(tick)) return Taken::kIgnored;
  At(tick).remote = bits;
  remote_known_ = tick;
  last_remote_ = bits;
  return Taken::kTaken;
}

InputBits Rollback::JoinedWith(int64_t tick, InputBits local, InputBits remote) const {
  if (side_ == Side::kWatcher) return remote;
  const InputBits host = side_ == Side::kHost ? local : remote;
  const InputBits guest = side_ == Side::kHost ? remote : local;
  if (!GuestFlies(tick)) return host & AloneMask();
  return (host & HostMask()) | (guest & GuestMask());
}

InputBits Rollback::Joined(int64_t tick) const {
  const Slot& s = At(tick);
  return JoinedWith(tick, s.local, s.predicted);
}

void Rollback::RunAt(int64_t tick, bool again) {
  if (before_tick) before_tick(tick, again);
  Slot& s = At(tick);
  const bool predicted = NeedsRemote(tick) && tick > remote_known_;
  s.predicted = predicted ? last_remote_ : NeedsRemote(tick) ? s.remote : 0;
  stepper_.Run(JoinedWith(tick, s.local, s.predicted));
  // Only a tick run on a prediction may have to be run again: the game is
  // kept as it stands after a tick whose next one has no input of the other
  // side's yet, saved at once (its wall clock is the tick's end). A host
  // alone and a watcher never predict, so they keep none (CheckpointNow
  // makes the one a newcomer starts from).
  const bool next_predicted = NeedsRemote(tick + 1) && tick + 1 > remote_known_;
  if (next_predicted && side_ != Side::kWatcher) {
    stepper_.Save(s.point);
    return;
  }
  // A tick whose hash the sides compare may be confirmed only after later
  // ticks ran: the game after it is kept for its hash. (A watcher confirms
  // each tick as it runs.)
  if (side_ != Side::kWatcher && NeedsRemote(tick) && tick % kHashEvery == 0) stepper_.Save(s.point);
}

const Checkpoint& Rollback::CheckpointNow() {
  stepper_.Save(At(tick_).point);
  return At(tick_).point;
}

uint64_t Rollback::HashAfter(int64_t tick) {
  const Checkpoint& point = tick == tick_ ? CheckpointNow() : At(tick).point;
  return stepper_.GetGame().StateHashOf(point.game);
}

void Rollback::Correct() {
  const int64_t last = std::min(tick_, remote_known_);
  int64_t wrong = 0;
  for (int64_t t = confirmed_ + 1; t <= last && wrong == 0; ++t)
    if (NeedsRemote(t) && At(t).remote != At(t).predicted) wrong = t;
  if (wrong != 0) {
    stepper_.Restore(At(wrong - 1).point);
    for (int64_t t = wrong; t <= tick_; ++t) RunAt(t, true);
    const int64_t replayed = tick_ - wrong + 1;
    ++counts_.rollbacks;
    counts_.ticks_replayed += replayed;
    counts_.longest = std::max(counts_.longest, replayed);
  }
  Confirm();
}

void Rollback::Confirm() {
  while (confirmed_ < tick_ && (confirmed_ + 1 <= remote_known_ || !NeedsRemote(confirmed_ + 1))) {
    ++confirmed_;
    if (confirmed) confirmed(confirmed_, Joined(confirmed_));
  }
}

void Rollback::Run() {
  Correct();
  ++tick_;
  RunAt(tick_, false);
  Confirm();
}

void Rollback::GuestFrom(int64_t from) {
  guest_from_ = from;
  guest_until_ = kNever;
  // Nothing of the guest's before `from`: those ticks are known.
  remote_known_ = from - 1;
  last_remote_ = 0;
}

void Rollback::GuestGone() {
  // What the ticks run were predicted with stands; none is run again.
  for (int64_t t = remote_known_ + 1; t <= tick_; ++t) At(t).remote = At(t).predicted;
  remote_known_ = std::max(remote_known_, tick_);
  Confirm();
  guest_until_ = tick_ + 1;
  last_remote_ = 0;
}

}  // namespace zv::net
