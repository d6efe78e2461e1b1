#include "net/net_play.h"

#include <algorithm>
#include <cstdio>

#include "core/snapshot.h"
#include "net/handshake.h"

namespace zv::net {
namespace {

// Hashes kept on each side until the other's for the same tick comes.
constexpr size_t kHashesKept = 32;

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
  if (!options.password.empty()) password_.emplace(options.password);
}

NetPlay::~NetPlay() = default;

std::unique_ptr<NetPlay> NetPlay::Host(const NetOptions& options, const std::string& address, uint16_t port,
                                       GameStepper& stepper) {
  std::unique_ptr<NetPlay> play(new NetPlay(options, Side::kHost, NetLink::Host(address, port), stepper));
  play->StartRollback(0, Rollback::kNever);
  return play;
}

std::unique_ptr<NetPlay> NetPlay::Join(const NetOptions& options, const std::string& host, uint16_t port,
                                       GameStepper& stepper) {
  return std::unique_ptr<NetPlay>(new NetPlay(options, Side::kGuest, NetLink::Join(host, port), stepper));
}

void NetPlay::StartRollback(long tick, long guest_from) {
  rollback_ = std::make_unique<Rollback>(stepper_, side_, tick, guest_from, options_.input_delay);
  rollback_->confirmed = [this](long t, InputBits keys) { OnConfirmed(t, keys); };
  rollback_->before_tick = [this](long t, bool again) {
    if (before_tick) before_tick(t, again);
  };
}

void NetPlay::Fail(const std::string& problem) {
  if (stage_ == Stage::kOver) return;
  problem_ = problem;
  stage_ = Stage::kOver;
  link_->Disconnect(200);
}

void NetPlay::Service(double now, uint32_t wait_ms) {
  if (started_ == 0) started_ = now;
  if (stage_ == Stage::kOver) return;
  for (LinkEvent e = link_->Poll(wait_ms); e.kind != LinkEvent::kNone && stage_ != Stage::kOver;
       e = link_->Poll(0))
    Take(e, now);
  if (stage_ == Stage::kOver) return;
  if (side_ == Side::kGuest && stage_ == Stage::kJoining) {
    if (!peer_connected_ && now - started_ > kStartSeconds) return Fail("nobody answers at that address");
    if (peer_connected_ && !host_answered_ && now - peer_since_ > kStartSeconds)
      return Fail("the host did not start the game within 5 s");
    if (peer_connected_ && now - peer_since_ > kSnapshotSeconds)
      return Fail("the host's game did not come within 30 s");
  }
  if (side_ == Side::kHost && peer_connected_ && !guest_playing_ && now - peer_since_ > kHelloSeconds) {
    options_.tell("a peer that did not say hello within 2 s was dropped");
    link_->Disconnect(0);
    peer_connected_ = false;
  }
  if (rollback_) {
    rollback_->Correct();
    // What is new goes out at once; otherwise the inputs not acknowledged
    // yet are repeated now and then, and the other side's told what came.
    if (rollback_->LocalKnown() != sent_local_ || rollback_->RemoteKnown() != sent_ack_ ||
        now - sent_at_ >= kRepeatSeconds) {
      SendInputs();
      sent_at_ = now;
    }
  }
  link_->Flush();
}

void NetPlay::Take(const LinkEvent& e, double now) {
  switch (e.kind) {
    case LinkEvent::kConnected:
      if (side_ == Side::kHost && failed_.Ignored(link_->PeerAddress(), now)) {
        link_->Disconnect(0);
        break;
      }
      peer_connected_ = true;
      peer_since_ = now;
      nonce_.clear();
      if (side_ == Side::kGuest) link_->Send(static_cast<char>(kHello) + identity_);
      break;
    case LinkEvent::kMessage:
      TakeMessage(e.message, now);
      break;
    case LinkEvent::kDisconnected:
      peer_connected_ = false;
      if (side_ == Side::kHost) {
        if (!guest_playing_) break;
        guest_playing_ = false;
        rollback_->GuestGone();
        options_.tell(e.farewell == Farewell::kLeft ? "the guest left; pilot 2 is yours again"
                                                    : "lost the guest (no answer); pilot 2 is yours again");
      } else if (close_tick_ > 0 && rollback_->RemoteKnown() >= close_tick_) {
        // Every input up to the host's close has come: the game ends here
        // as on the host.
      } else if (!Finished()) {
        stage_ = Stage::kOver;
        if (e.farewell == Farewell::kBusy) problem_ = "the host already has a guest";
        else if (!rollback_) problem_ = "the host did not let this game in";
        else problem_ = e.farewell == Farewell::kTimedOut ? "lost the host (no answer)" : "the host left the game";
      }
      break;
    case LinkEvent::kNone:
      break;
  }
}

void NetPlay::TakeMessage(const std::string& m, double now) {
  if (m.empty()) return;
  if (side_ == Side::kGuest) host_answered_ = true;
  switch (m[0]) {
    case kHello:
      if (side_ == Side::kHost && !guest_playing_) TakeHello(std::string_view(m).substr(1));
      break;
    case kChallenge:
      if (side_ == Side::kGuest && !rollback_) TakeChallenge(std::string_view(m).substr(1));
      break;
    case kAnswer:
      if (side_ == Side::kHost && !guest_playing_ && !nonce_.empty()) TakeAnswer(std::string_view(m).substr(1), now);
      break;
    case kWelcome:
      break;
    case kStart:
      if (side_ == Side::kGuest && !rollback_) TakeStart(m);
      break;
    case kRefused:
      if (side_ == Side::kGuest) Fail("the host refused this game: " + m.substr(1));
      break;
    case kInputs:
      TakeInputs(m, now);
      break;
    case kHash:
      TakeHash(m);
      break;
    default:
      if (side_ == Side::kGuest && !rollback_) Fail("the host does not speak this game's language");
      break;
  }
}

void NetPlay::Refuse(const std::string& reason, const std::string& news) {
  options_.tell("refused a guest: " + news);
  link_->Send(static_cast<char>(kRefused) + reason);
  link_->LeaveLater();
  peer_connected_ = false;
  nonce_.clear();
}

void NetPlay::TakeHello(std::string_view identity) {
  if (const std::string problem = IdentityProblem(identity_, identity, "guest"); !problem.empty())
    return Refuse(IdentityProblem(identity, identity_, "host"), problem);
  if (!password_) return AdmitGuest();
  nonce_ = Password::NewNonce();
  link_->Send(static_cast<char>(kChallenge) + nonce_);
}

void NetPlay::TakeChallenge(std::string_view nonce) {
  if (!password_) return Fail("the host asks for a password: give it with --password or net.password");
  link_->Send(static_cast<char>(kAnswer) + password_->Answer(nonce));
}

void NetPlay::TakeAnswer(std::string_view answer, double now) {
  if (password_->Accepts(nonce_, answer)) return AdmitGuest();
  failed_.Failed(link_->PeerAddress(), now);
  Refuse("wrong password", "wrong password");
}

void NetPlay::AdmitGuest() {
  nonce_.clear();
  // The guest starts from the last tick run (the host plays alone, so it is
  // confirmed) and flies a little later, when its game has come and caught up.
  const long tick = rollback_->Tick();
  StartMessage start{identity_, tick, tick + 1 + kJoinLead, rollback_->CheckpointNow()};
  rollback_->GuestFrom(start.guest_from);
  // A word the guest gets at once, however long the snapshot takes.
  link_->Send(std::string(1, kWelcome));
  link_->Send(Encode(start));
  guest_playing_ = true;
  peer_acked_ = tick;
  peer_tick_ = tick;
  own_hashes_.clear();
  peer_hashes_.clear();
  options_.tell("a guest joined and flies pilot 2");
}

void NetPlay::TakeStart(std::string_view message) {
  try {
    const StartMessage start = DecodeStart(message);
    if (const std::string problem = IdentityProblem(identity_, start.identity, "host"); !problem.empty())
      return Fail(problem);
    stepper_.Restore(start.point);
    StartRollback(start.tick, start.guest_from);
    start_tick_ = start.tick;
    peer_acked_ = start.tick;
    peer_tick_ = start.tick;
    stage_ = Stage::kPlaying;
  } catch (const SnapshotError& e) {
    Fail(std::string("the host sent a game that cannot be read: ") + e.what());
  }
}

void NetPlay::TakeInputs(std::string_view message, double now) {
  if (!rollback_ || (side_ == Side::kHost && !guest_playing_)) return;
  const std::optional<InputsMessage> m = DecodeInputs(message);
  if (!m) return Fail("the other side sent inputs that cannot be read");
  peer_acked_ = std::max<long>(peer_acked_, m->acked);
  if (m->tick > peer_tick_) {
    peer_tick_ = m->tick;
    peer_heard_at_ = now;
  }
  for (size_t i = 0; i < m->inputs.size(); ++i) {
    const long tick = static_cast<long>(m->first + i);
    if (!rollback_->AddRemote(tick, m->inputs[i])) return Fail("the other side pressed keys that are not its own");
    if ((m->inputs[i] & kCloseBit) && close_tick_ < 0 && tick <= rollback_->RemoteKnown()) close_tick_ = tick;
  }
}

void NetPlay::SendInputs() {
  if (!peer_connected_ || (side_ == Side::kHost && !guest_playing_)) return;
  InputsMessage m;
  m.tick = static_cast<uint32_t>(rollback_->Tick());
  m.acked = static_cast<uint32_t>(rollback_->RemoteKnown());
  m.first = static_cast<uint32_t>(peer_acked_ + 1);
  const long last = std::min<long>(rollback_->LocalKnown(), peer_acked_ + kMostInputsPerMessage);
  for (long t = peer_acked_ + 1; t <= last; ++t) m.inputs.push_back(rollback_->Local(t));
  link_->SendUnreliable(Encode(m));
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
}

double NetPlay::Lead() const {
  if (!rollback_ || !peer_connected_ || (side_ == Side::kHost && !guest_playing_)) return 0;
  const double half_trip_ticks = link_->RoundTripMs() / 1000.0 / 2 * 60;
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
  // The other side must have the close: inputs go on until it says so.
  const bool host_waits = side_ == Side::kHost && guest_playing_ && close_tick_ > 0;
  for (uint32_t waited = 0; host_waits && peer_connected_ && peer_acked_ < close_tick_ && waited < wait_ms;
       waited += 20) {
    for (LinkEvent e = link_->Poll(20); e.kind != LinkEvent::kNone; e = link_->Poll(0)) {
      if (e.kind == LinkEvent::kMessage && !e.message.empty() && e.message[0] == kInputs) {
        if (const auto m = DecodeInputs(e.message)) peer_acked_ = std::max<long>(peer_acked_, m->acked);
      } else if (e.kind == LinkEvent::kDisconnected) {
        peer_connected_ = false;
      }
    }
    SendInputs();
    link_->Flush();
  }
  stage_ = Stage::kOver;
  link_->Disconnect(std::min<uint32_t>(wait_ms, 1000));
}

void NetPlay::OnConfirmed(long tick, InputBits keys) {
  // Ticks a side ran past the close before it knew of it are no part of
  // the match.
  if (close_tick_ > 0 && tick > close_tick_) return;
  if (confirmed) confirmed(tick, keys);
  // Hashes from the guest's first tick on: before it, a host alone keeps
  // no checkpoints.
  if (tick % 60 != 0 || tick < rollback_->FirstGuestTick() || !peer_connected_ ||
      (side_ == Side::kHost && !guest_playing_))
    return;
  const HashMessage own{tick, rollback_->HashAfter(tick)};
  link_->Send(Encode(own));
  own_hashes_.push_back(own);
  if (own_hashes_.size() > kHashesKept) own_hashes_.pop_front();
  CompareHashes();
}

void NetPlay::TakeHash(std::string_view message) {
  const std::optional<HashMessage> m = DecodeHash(message);
  if (!m) return Fail("the other side sent a state hash that cannot be read");
  peer_hashes_.push_back(*m);
  if (peer_hashes_.size() > kHashesKept) peer_hashes_.pop_front();
  CompareHashes();
}

void NetPlay::CompareHashes() {
  for (const HashMessage& theirs : peer_hashes_)
    for (const HashMessage& ours : own_hashes_)
      if (ours.tick == theirs.tick && ours.hash != theirs.hash)
        return Fail("out of step at tick " + std::to_string(ours.tick));
}

std::string NetPlay::Summary(double seconds) const {
  const RollbackCounts counts = rollback_ ? rollback_->Counts() : RollbackCounts{};
  const double span = seconds > 0 ? seconds : 1;
  return "net: input delay " + std::to_string(options_.input_delay) + " ticks, rollbacks " +
         std::to_string(counts.rollbacks) + ", ticks replayed " + std::to_string(counts.ticks_replayed) +
         ", longest rollback " + std::to_string(counts.longest) + " ticks, " +
         Format("sent %.1f kB/s, received %.1f kB/s", static_cast<double>(link_->BytesSent()) / span / 1000,
                static_cast<double>(link_->BytesReceived()) / span / 1000);
}

}  // namespace zv::net
