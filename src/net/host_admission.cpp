// The host's door: who connects, says hello, answers the password and is
// let in as the guest or a watcher, or turned away.
#include "net/net_play.h"

#include <algorithm>
#include <cstdio>

#include "net/handshake.h"

namespace zv::net {

void NetPlay::TakeAtHost(const LinkEvent& e, double now) {
  const auto visitor = visitors_.find(e.peer);
  switch (e.kind) {
    case LinkEvent::kConnected:
      if (failed_.Ignored(link_->PeerAddress(e.peer), now)) link_->Drop(e.peer);
      else visitors_[e.peer].since = now;
      break;
    case LinkEvent::kMessage:
      if (e.message.empty()) break;
      if (e.peer == other_) {
        if (e.message[0] == kInputs) TakeInputs(e.message);
        else if (e.message[0] == kHash) TakeHash(e.message);
      } else if (visitor != visitors_.end()) {
        TakeVisitor(e.peer, visitor->second, e.message, now);
      }
      // A watcher has nothing to say once in.
      break;
    case LinkEvent::kDisconnected:
      if (visitor != visitors_.end()) {
        visitors_.erase(visitor);
      } else if (watchers_.Remove(e.peer)) {
        options_.tell((e.farewell == Farewell::kDamaged ? "dropped a watcher: a packet from it did not open "
                                                         : "a watcher left ") +
                      WatcherCount());
      } else if (e.peer == other_) {
        other_ = 0;
        rollback_->GuestGone();
        options_.tell(e.farewell == Farewell::kLeft      ? "the guest left; pilot 2 is yours again"
                      : e.farewell == Farewell::kDamaged ? "dropped the guest: a packet from it did not open; "
                                                           "pilot 2 is yours again"
                                                         : "lost the guest (no answer); pilot 2 is yours again");
      }
      break;
    case LinkEvent::kNone:
      break;
  }
}

// A lost hello (or answer) comes again only after the transport's resend
// time, which grows with the round trip: over a slow, lossy link one or two
// losses took longer than 2 s and a real guest was turned away. A silent
// peer still holds its place no longer than kMostHelloSeconds.
double NetPlay::HelloSeconds(PeerId peer) const {
  return std::clamp(kHelloRoundTrips * link_->RoundTripMs(peer) / 1000.0, kHelloSeconds, kMostHelloSeconds);
}

void NetPlay::DropLateVisitors(double now) {
  for (auto it = visitors_.begin(); it != visitors_.end();) {
    const bool challenged = it->second.agreed.has_value();
    const double allowed = challenged ? std::max(HelloSeconds(it->first), kAnswerSeconds) : HelloSeconds(it->first);
    if (now - it->second.since <= allowed) {
      ++it;
      continue;
    }
    char news[80];
    std::snprintf(news, sizeof news, "a peer that did not %s within %.1f s was dropped",
                  challenged ? "answer" : "say hello", allowed);
    options_.tell(news);
    link_->Drop(it->first);
    it = visitors_.erase(it);
  }
}

void NetPlay::Refuse(PeerId peer, const std::string& reason, const std::string& news) {
  options_.tell("refused a " + news);
  link_->Send(peer, static_cast<char>(kRefused) + reason);
  link_->LeaveLater(peer);
  visitors_.erase(peer);
}

// A visitor says hello, and answers the challenge; nothing else.
void NetPlay::TakeVisitor(PeerId peer, Visitor& visitor, std::string_view message, double now) {
  if (message.empty() || visitor.agreed) {
    if (!message.empty() && message[0] == kAnswer && visitor.agreed) TakeAnswer(peer, visitor, message, now);
    return;
  }
  if (message[0] != kHello && message[0] != kWatchHello) return;
  if (const std::optional<HelloMessage> hello = DecodeHello(message)) return TakeHello(peer, visitor, *hello, now);
  Refuse(peer, "its hello cannot be read", "visitor: its hello cannot be read");
}

void NetPlay::TakeHello(PeerId peer, Visitor& visitor, const HelloMessage& hello, double now) {
  visitor.watcher = hello.watcher;
  const std::string who = visitor.watcher ? "watcher" : "guest";
  if (const std::string problem = IdentityProblem(identity_, hello.identity, who); !problem.empty())
    return Refuse(peer, IdentityProblem(hello.identity, identity_, "host"), who + ": " + problem);
  if (RefusedForRoom(peer, visitor)) return;
  if (password_ && failed_.Exhausted(now))
    return Refuse(peer, "too many wrong passwords lately: try again in a minute",
                  who + ": too many wrong passwords lately");
  const KeyAgreement ours(KeyAgreement::Role::kHost);
  visitor.agreed = ours.Agree(hello.offer, password_ ? &*password_ : nullptr);
  if (!visitor.agreed) return Refuse(peer, "its key cannot be used", who + ": its key cannot be used");
  // Its answer's time starts now.
  visitor.since = now;
  link_->Send(peer, Encode(ChallengeMessage{ours.Offer(), password_ ? password_->Salt() : std::string()}));
}

bool NetPlay::RefusedForRoom(PeerId peer, const Visitor& visitor) {
  if (!visitor.watcher && other_ != 0) Refuse(peer, "it already has a guest", "second guest: one plays already");
  else if (visitor.watcher && watchers_.Full()) Refuse(peer, "it has 8 watchers already", "watcher: 8 watch already");
  else return false;
  return true;
}

void NetPlay::TakeAnswer(PeerId peer, Visitor& visitor, std::string_view message, double now) {
  const std::string who = visitor.watcher ? "watcher" : "guest";
  const std::string address = link_->PeerAddress(peer);
  // Answers that came together are checked one by one: once the guesses
  // are spent, the rest are not checked at all.
  if (password_ && (failed_.Ignored(address, now) || failed_.Exhausted(now)))
    return Refuse(peer, "too many wrong passwords lately: try again in a minute",
                  who + ": too many wrong passwords lately");
  const std::optional<AnswerMessage> answer = DecodeAnswer(message);
  if (!answer || !SameProof(answer->proof, visitor.agreed->proof)) {
    // Without a password only a broken peer, or someone on the path, fails.
    if (!password_) return Refuse(peer, "its keys do not agree", who + ": its keys do not agree");
    failed_.Failed(address, now);
    return Refuse(peer, "wrong password", who + ": wrong password");
  }
  // The place may have been taken while it answered.
  if (!RefusedForRoom(peer, visitor)) Admit(peer, visitor);
}

StartMessage NetPlay::Sealed(StartMessage start) const {
  stepper_.GetGame().Seal(start.point.game);
  return start;
}

void NetPlay::Admit(PeerId peer, const Visitor& visitor) {
  const bool watcher = visitor.watcher;
  // From here on, everything to and from the peer is sealed.
  link_->Secure(peer, visitor.agreed->keys, false);
  visitors_.erase(peer);
  // A word the joiner gets at once, however long the snapshot takes.
  link_->Send(peer, std::string(1, kWelcome));
  if (watcher) {
    // A watcher starts from the last confirmed tick and is sent every
    // confirmed input after it.
    const int64_t tick = rollback_->Confirmed();
    link_->Send(peer, Encode(Sealed(StartMessage{identity_, tick, 0, rollback_->CheckpointConfirmed()})));
    watchers_.Add(peer, tick + 1);
    options_.tell("a watcher joined " + WatcherCount());
    return;
  }
  // The guest starts from the last tick run (the host plays alone, so it is
  // confirmed) and flies a little later, when its game has come and caught up.
  const int64_t tick = rollback_->Tick();
  const StartMessage start = Sealed(StartMessage{identity_, tick, tick + 1 + kJoinLead, rollback_->CheckpointNow()});
  rollback_->GuestFrom(start.guest_from);
  link_->Send(peer, Encode(start));
  other_ = peer;
  admitted_at_ = last_now_;
  stalled_since_ = last_now_;
  peer_acked_ = tick;
  peer_tick_ = tick;
  own_hashes_.clear();
  peer_hashes_.clear();
  options_.tell("a guest joined and flies pilot 2");
}

std::string NetPlay::WatcherCount() const { return "(" + std::to_string(watchers_.Count()) + " watching)"; }

}  // namespace zv::net
