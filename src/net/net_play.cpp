#include "net/net_play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/echo.h"
#include "core/snapshot.h"
#include "net/handshake.h"

namespace zv::net {
namespace {

// Hashes kept on each side until the other's for the same tick comes: the
// other side is never further behind than the window.
constexpr size_t kHashesKept = 32;
static_assert(kHashesKept * NetPlay::kHashEvery > Rollback::kWindow + NetPlay::kJoinLead);

std::string Format(const char* format, double a, double b) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

NetPlay::NetPlay(const NetOptions& options, Side side, std::unique_ptr<NetLink> link, GameStepper& stepper)
    : options_(options),
      side_(side),
      identity_(Identity(options.build)),
      link_(std::move(link)),
      stepper_(stepper),
      stage_(side == Side::kHost ? Stage::kPlaying : Stage::kJoining) {
  if (side == Side::kHost && !options.password.empty()) password_.emplace(options.password, Password::NewSalt());
}

NetPlay::~NetPlay() = default;

std::unique_ptr<NetPlay> NetPlay::Host(const NetOptions& options, const std::string& address, uint16_t port,
                                       GameStepper& stepper) {
  std::unique_ptr<NetPlay> play(
      new NetPlay(options, Side::kHost, NetLink::Host(address, port, kMostPeers), stepper));
  play->StartRollback(0, Rollback::kNever);
  return play;
}

std::unique_ptr<NetPlay> NetPlay::Join(const NetOptions& options, const std::string& host, uint16_t port,
                                       GameStepper& stepper) {
  return std::unique_ptr<NetPlay>(new NetPlay(options, Side::kGuest, NetLink::Join(host, port), stepper));
}

std::unique_ptr<NetPlay> NetPlay::Watch(const NetOptions& options, const std::string& host, uint16_t port,
                                        GameStepper& stepper) {
  return std::unique_ptr<NetPlay>(new NetPlay(options, Side::kWatcher, NetLink::Join(host, port), stepper));
}

void NetPlay::StartRollback(int64_t tick, int64_t guest_from) {
  const int64_t delay = side_ == Side::kWatcher ? 0 : options_.input_delay;
  rollback_ = std::make_unique<Rollback>(stepper_, side_, tick, guest_from, delay);
  rollback_->confirmed = [this](int64_t t, InputBits keys) { OnConfirmed(t, keys); };
  rollback_->before_tick = [this](int64_t t, bool again) {
    if (before_tick) before_tick(t, again);
  };
}

void NetPlay::Fail(const std::string& problem) {
  if (stage_ == Stage::kOver) return;
  problem_ = problem;
  stage_ = Stage::kOver;
  link_->Close(200);
}

void NetPlay::PeerFault(const std::string& problem) {
  if (side_ != Side::kHost) return Fail(problem);
  if (other_ == 0) return;
  // The guest's fault is the guest's (or a liar's in its place): the host
  // and the watchers play on.
  options_.tell("dropped the guest: " + problem + "; pilot 2 is yours again");
  own_hashes_.clear();
  peer_hashes_.clear();
  link_->Drop(other_);
  other_ = 0;
  rollback_->GuestGone();
}

void NetPlay::Service(double now, uint32_t wait_ms) {
  if (started_ == 0) started_ = now;
  if (stage_ == Stage::kOver) return;
  // However fast they come, a turn takes in a bounded number of events.
  size_t taken = 0;
  for (LinkEvent e = link_->Poll(wait_ms); e.kind != LinkEvent::kNone && stage_ != Stage::kOver;
       e = ++taken < kMostEventsPerTurn ? link_->Poll(0) : LinkEvent{})
    Take(e, now);
  if (stage_ == Stage::kOver) return;
  if (side_ == Side::kHost) DropStalledGuest(now);
  if (side_ != Side::kHost && stage_ == Stage::kJoining) {
    AnswerWhenReady();
    if (stage_ == Stage::kOver) return;
    if (other_ == 0 && now - started_ > kStartSeconds) return Fail("nobody answers at that address");
    if (other_ != 0 && !host_answered_ && now - connected_at_ > kStartSeconds)
      return Fail("the host did not start the game within 5 s");
    if (other_ != 0 && now - connected_at_ > kSnapshotSeconds) return Fail("the host's game did not come within 30 s");
  }
  if (side_ == Side::kHost) DropLateVisitors(now);
  if (rollback_) {
    rollback_->Correct();
    // What is new goes out at once; otherwise the inputs not acknowledged
    // yet are repeated now and then, and the other side's told what came.
    if (side_ != Side::kWatcher && (rollback_->LocalKnown() != sent_local_ ||
                                    rollback_->RemoteKnown() != sent_ack_ || now - sent_at_ >= kRepeatSeconds)) {
      SendInputs();
      sent_at_ = now;
    }
  }
  if (side_ == Side::kHost) watchers_.Flush(*link_);
  link_->Flush();
}

void NetPlay::Take(const LinkEvent& e, double now) {
  if (side_ == Side::kHost) return TakeAtHost(e, now);
  switch (e.kind) {
    case LinkEvent::kConnected:
      other_ = e.peer;
      connected_at_ = now;
      agreement_ = std::make_unique<KeyAgreement>(KeyAgreement::Role::kJoiner);
      link_->Send(other_, Encode(HelloMessage{side_ == Side::kWatcher, agreement_->Offer(), identity_}));
      break;
    case LinkEvent::kMessage:
      TakeFromHost(e);
      break;
    case LinkEvent::kDisconnected:
      TakeHostLeaving(e);
      break;
    case LinkEvent::kNone:
      break;
  }
}

void NetPlay::TakeHostLeaving(const LinkEvent& e) {
  other_ = 0;
  // Every input up to the host's close has come: the game ends here as on
  // the host.
  if ((close_tick_ > 0 && rollback_->RemoteKnown() >= close_tick_) || Finished()) return;
  stage_ = Stage::kOver;
  if (e.farewell == Farewell::kDamaged)
    problem_ = !welcomed_ && password_ ? "the host does not know this password"
                                       : "a packet from the host was altered or forged on the way";
  else if (!rollback_) problem_ = "the host did not let this game in";
  else problem_ = e.farewell == Farewell::kTimedOut ? "lost the host (no answer)" : "the host left the game";
}

void NetPlay::TakeFromHost(const LinkEvent& e) {
  const std::string& m = e.message;
  if (m.empty()) return;
  host_answered_ = true;
  // Before the welcome only a challenge and a refusal come in the clear;
  // from the welcome on, everything is sealed.
  if (!e.sealed) {
    if (m[0] == kChallenge && !challenge_) TakeChallenge(m);
    else if (m[0] == kRefused && !welcomed_) Fail("the host refused this game: " + Echo(std::string_view(m).substr(1)));
    else if (!answered_) Fail("the host does not speak this game's language");
    return;
  }
  switch (m[0]) {
    case kWelcome:
      welcomed_ = true;
      break;
    case kStart:
      if (welcomed_ && !rollback_) TakeStart(m);
      break;
    case kInputs:
      if (side_ == Side::kGuest) TakeInputs(m);
      break;
    case kWatched:
      if (side_ == Side::kWatcher) TakeWatched(m);
      break;
    case kHash:
      TakeHash(m);
      break;
    default:
      if (!rollback_) Fail("the host does not speak this game's language");
      break;
  }
}

void NetPlay::TakeChallenge(std::string_view message) {
  challenge_ = DecodeChallenge(message);
  if (!challenge_) return Fail("the host does not speak this game's language");
  if (challenge_->salt.empty()) return AnswerWhenReady();
  if (options_.password.empty()) return Fail("the host asks for a password: give it with --password or net.password");
  // The key takes a moment to make: the connection goes on meanwhile.
  making_password_ = std::async(std::launch::async, [text = options_.password, salt = challenge_->salt] {
    return Password(text, salt);
  });
}

void NetPlay::AnswerWhenReady() {
  if (!challenge_ || answered_ || other_ == 0) return;
  if (making_password_.valid()) {
    if (making_password_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    try {
      password_.emplace(making_password_.get());
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
  }
  const std::optional<KeyAgreement::Agreed> agreed =
      agreement_->Agree(challenge_->offer, challenge_->salt.empty() ? nullptr : &*password_);
  if (!agreed) return Fail("the host's key cannot be used");
  // The answer goes in the clear; what the host says after it is sealed,
  // unless it refuses.
  link_->Send(other_, Encode(AnswerMessage{agreed->proof}));
  link_->Secure(other_, agreed->keys, true);
  agreement_.reset();
  answered_ = true;
}

void NetPlay::TakeStart(std::string_view message) {
  try {
    const StartMessage start = DecodeStart(message);
    if (const std::string problem = IdentityProblem(identity_, start.identity, "host"); !problem.empty())
      return Fail(problem);
    if (start.guest_from != (side_ == Side::kWatcher ? 0 : start.tick + 1 + kJoinLead))
      return Fail("the host sent a start of the wrong kind");
    stepper_.GetGame().CheckSeal(start.point.game);
    stepper_.Restore(start.point);
    StartRollback(start.tick, side_ == Side::kWatcher ? Rollback::kNever : start.guest_from);
    start_tick_ = start.tick;
    peer_acked_ = start.tick;
    peer_tick_ = start.tick;
    stage_ = Stage::kPlaying;
  } catch (const SnapshotError& e) {
    Fail(std::string("the host sent a game that cannot be read: ") + e.what());
  }
}

void NetPlay::TakeInputs(std::string_view message) {
  if (!rollback_) return;
  const std::optional<InputsMessage> m = DecodeInputs(message);
  if (!m) return PeerFault("its inputs cannot be read");
  // An acknowledgement of inputs this side never gave (the ticks before a
  // guest's first count as known), or a tick further ahead than the window,
  // is false: taken, the first would stop this side sending its inputs, the
  // second would upset its pace.
  const int64_t most_acked = std::max(rollback_->LocalKnown(), rollback_->FirstGuestTick() - 1);
  if (m->acked > most_acked || m->tick > rollback_->Tick() + Rollback::kWindow) {
    ++refused_;
  } else {
    peer_acked_ = std::max<int64_t>(peer_acked_, m->acked);
    peer_tick_ = std::max<int64_t>(peer_tick_, m->tick);
  }
  const int64_t known_before = rollback_->RemoteKnown();
  for (size_t i = 0; i < m->inputs.size(); ++i) {
    const int64_t tick = static_cast<int64_t>(m->first) + static_cast<int64_t>(i);
    const Rollback::Taken taken = rollback_->AddRemote(tick, m->inputs[i]);
    if (taken == Rollback::Taken::kNotItsKeys) return PeerFault("it pressed keys that are not its own");
    if (taken == Rollback::Taken::kOutOfWindow) ++refused_;
    if ((m->inputs[i] & kCloseBit) && close_tick_ < 0 && tick <= rollback_->RemoteKnown()) close_tick_ = tick;
  }
  if (rollback_->RemoteKnown() > known_before) stalled_since_ = last_now_;
}

void NetPlay::DropStalledGuest(double now) {
  last_now_ = now;
  if (other_ == 0) return;
  // Held back for its inputs, with the game it starts from taken (it may
  // take seconds over a slow link, at most kSnapshotSeconds) and nothing
  // else on the way to it, the host waits no longer than a silent peer is
  // given: a guest that keeps its connection alive and sends no inputs
  // would hold the host and the watchers for good.
  const bool held = !rollback_->CanRun();
  const bool all_taken = link_->AllTaken(other_) || now - admitted_at_ > kSnapshotSeconds;
  if (!held || !all_taken) stalled_since_ = now;
  else if (now - stalled_since_ > kStalledGuestSeconds) PeerFault("it sent no inputs for 2 s");
}

void NetPlay::TakeWatched(std::string_view message) {
  if (!rollback_) return;
  const std::optional<WatchedMessage> m = DecodeWatched(message);
  if (!m) return Fail("the host sent inputs that cannot be read");
  for (size_t i = 0; i < m->inputs.size(); ++i) {
    const int64_t tick = static_cast<int64_t>(m->first) + static_cast<int64_t>(i);
    // They come in order and never twice: a gap is a fault.
    const int64_t known = rollback_->RemoteKnown() + static_cast<int64_t>(watched_ahead_.size());
    if (tick != known + 1 || (m->inputs[i] & ~AloneMask())) return Fail("the host sent inputs that cannot be read");
    if (watched_ahead_.size() >= kMostWatchedAhead) return Fail("this watcher fell too far behind the host");
    watched_ahead_.push_back(m->inputs[i]);
    if ((m->inputs[i] & kCloseBit) && close_tick_ < 0) close_tick_ = tick;
  }
  FeedWatched();
}

void NetPlay::FeedWatched() {
  // A watcher far behind (a busy or stopped machine) has more confirmed
  // ticks than the window holds: the newest would take the slots of ticks
  // it has not run yet.
  while (!watched_ahead_.empty() && rollback_->RemoteKnown() < rollback_->LastRoom()) {
    rollback_->AddRemote(rollback_->RemoteKnown() + 1, watched_ahead_.front());
    watched_ahead_.pop_front();
  }
}

void NetPlay::SendInputs() {
  if (other_ == 0) return;
  InputsMessage m;
  m.tick = static_cast<uint32_t>(rollback_->Tick());
  m.acked = static_cast<uint32_t>(rollback_->RemoteKnown());
  m.first = static_cast<uint32_t>(peer_acked_ + 1);
  const int64_t last = std::min<int64_t>(rollback_->LocalKnown(), peer_acked_ + kMostInputsPerMessage);
  for (int64_t t = peer_acked_ + 1; t <= last; ++t) m.inputs.push_back(rollback_->Local(t));
  link_->SendUnreliable(other_, Encode(m));
  sent_local_ = rollback_->LocalKnown();
  sent_ack_ = rollback_->RemoteKnown();
}

void NetPlay::Run(const KeySet& local) {
  InputBits bits = side_ == Side::kHost ? BitsOf(local) : GuestBitsOf(local);
  if (closing_ && close_tick_ < 0) {
    bits |= kCloseBit;
    close_tick_ = rollback_->LocalKnown() + 1;
  }
  rollback_->AddLocal(bits);
  rollback_->Run();
  if (side_ == Side::kWatcher) FeedWatched();
}

double NetPlay::Lead() const {
  if (!rollback_ || other_ == 0) return 0;
  if (side_ == Side::kWatcher)
    return static_cast<double>(rollback_->Tick() + kWatchBehind - rollback_->RemoteKnown()) -
           static_cast<double>(watched_ahead_.size());
  const double half_trip_ticks = link_->RoundTripMs(other_) / 1000.0 / 2 * 60;
  return static_cast<double>(rollback_->Tick() - peer_tick_) - half_trip_ticks;
}

bool NetPlay::CanRun() const {
  if (!rollback_ || stage_ != Stage::kPlaying || !rollback_->CanRun()) return false;
  // Nothing runs past the close; a game closed by its own menu runs on
  // only when a correction opens it again.
  if (close_tick_ > 0 && rollback_->Tick() >= close_tick_) return false;
  return !stepper_.GetGame().Closed();
}

bool NetPlay::Finished() const {
  if (!rollback_) return false;
  if (close_tick_ > 0) return rollback_->Confirmed() >= close_tick_;
  return stepper_.GetGame().Closed() && rollback_->Confirmed() == rollback_->Tick();
}

void NetPlay::Leave(uint32_t wait_ms) {
  if (stage_ == Stage::kOver) return;
  // The other side must have every input of this side up to the close
  // (inputs travel unreliable): they go on until it says so. A side that
  // left without would have its last keys predicted there, not played.
  const bool waits = side_ != Side::kWatcher && close_tick_ > 0;
  // A deadline in time, not in turns: a turn ends early whenever a message
  // comes, and counted turns let a side leave long before its inputs were in.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  while (waits && other_ != 0 && peer_acked_ < close_tick_ && std::chrono::steady_clock::now() < deadline) {
    for (LinkEvent e = link_->Poll(20); e.kind != LinkEvent::kNone; e = link_->Poll(0)) {
      if (e.peer != other_) continue;
      if (e.kind == LinkEvent::kMessage && !e.message.empty() && e.message[0] == kInputs) {
        if (const auto m = DecodeInputs(e.message)) peer_acked_ = std::max<int64_t>(peer_acked_, m->acked);
      } else if (e.kind == LinkEvent::kDisconnected) {
        other_ = 0;
      }
    }
    SendInputs();
    watchers_.Flush(*link_);
    link_->Flush();
  }
  stage_ = Stage::kOver;
  link_->Close(std::min<uint32_t>(wait_ms, 1000));
}

void NetPlay::OnConfirmed(int64_t tick, InputBits keys) {
  // Ticks a side ran past the close before it knew of it are no part of
  // the match.
  if (close_tick_ > 0 && tick > close_tick_) return;
  if (confirmed) confirmed(tick, keys);
  if (side_ == Side::kHost) watchers_.Confirmed(tick, keys);
  if (tick % kHashEvery != 0) return;
  // Host and guest compare hashes from the guest's first tick on (before
  // it, a host alone keeps no checkpoints); watchers compare the host's
  // with theirs all along.
  const bool to_guest = other_ != 0 && side_ != Side::kWatcher && tick >= rollback_->FirstGuestTick();
  const bool to_watchers = side_ == Side::kHost && watchers_.Count() > 0;
  const bool compares = to_guest || side_ == Side::kWatcher;
  if (!compares && !to_watchers) return;
  const HashMessage own{tick, rollback_->HashAfter(tick)};
  if (to_guest) link_->Send(other_, Encode(own));
  if (to_watchers) watchers_.SendAll(*link_, Encode(own));
  if (!compares) return;
  own_hashes_.push_back(own);
  if (own_hashes_.size() > kHashesKept) own_hashes_.pop_front();
  CompareHashes();
}

void NetPlay::TakeHash(std::string_view message) {
  const std::optional<HashMessage> m = DecodeHash(message);
  if (!m) return PeerFault("its state hash cannot be read");
  peer_hashes_.push_back(*m);
  if (peer_hashes_.size() > kHashesKept) peer_hashes_.pop_front();
  CompareHashes();
}

void NetPlay::CompareHashes() {
  for (const HashMessage& theirs : peer_hashes_)
    for (const HashMessage& ours : own_hashes_)
      if (ours.tick == theirs.tick && ours.hash != theirs.hash)
        return PeerFault("out of step at tick " + std::to_string(ours.tick));
}

std::string NetPlay::Summary(double seconds) const {
  const RollbackCounts counts = rollback_ ? rollback_->Counts() : RollbackCounts{};
  const double span = seconds > 0 ? seconds : 1;
  return "net: input delay " + std::to_string(options_.input_delay) + " ticks, rollbacks " +
         std::to_string(counts.rollbacks) + ", ticks replayed " + std::to_string(counts.ticks_replayed) +
         ", longest rollback " + std::to_string(counts.longest) + " ticks, " +
         Format("sent %.1f kB/s, received %.1f kB/s", static_cast<double>(link_->BytesSent()) / span / 1000,
                static_cast<double>(link_->BytesReceived()) / span / 1000) +
         (refused_ > 0 ? ", refused " + std::to_string(refused_) + " inputs out of the window" : "") +
         (link_->Unopened() > 0 ? ", dropped " + std::to_string(link_->Unopened()) + " packets that did not open"
                                : "");
}

}  // namespace zv::net
