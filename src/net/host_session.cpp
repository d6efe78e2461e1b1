/*
 * Runs the host's end of a network game. Lines come in through Append and wait in pending_ until
 * Flush sends them; Service flushes, sends a due state hash, then hands what the link reports to
 * Take. Take turns guest_playing_ on and off, and that flag decides both whether lines are queued
 * for the guest and whose pilot 2 keys the game reads.
 */
#include "net/host_session.h"

#include "net/handshake.h"
#include "net/state_hash.h"

namespace zv::net {

class HostSession::GuestKeys : public Keyboard {
 public:
  GuestKeys(Keyboard& local, const bool& playing, const uint8_t& bits)
      : local_(local), playing_(playing), bits_(bits) {}
  bool IsDown(Key key) const override {
    return playing_ && IsPilotTwoKey(key) ? PilotTwoKeyHeld(key, bits_) : local_.IsDown(key);
  }
  // The menu's keys stay the host's; pilot 2's keys are the guest's.
  bool IsDownForPoll(Key key) const override {
    return playing_ && IsPilotTwoKey(key) ? PilotTwoKeyHeld(key, bits_) : local_.IsDownForPoll(key);
  }
  void PollDone() override { local_.PollDone(); }

 private:
  Keyboard& local_;
  // Both refer to the session's own fields, so a change made in Take shows at the next key read.
  const bool& playing_;
  const uint8_t& bits_;
};

HostSession::HostSession(Build build, uint16_t port, sim::LineSink* file,
                         std::function<void(const std::string&)> tell)
    : identity_(Identity(build)), link_(NetLink::Host(port)), file_(file), tell_(std::move(tell)) {}

// Defined here because unique_ptr needs the whole GuestKeys type to delete it, and the header only
// declares it.
HostSession::~HostSession() = default;

Keyboard& HostSession::KeysThrough(Keyboard& local) {
  keys_ = std::make_unique<GuestKeys>(local, guest_playing_, guest_keys_);
  return *keys_;
}

void HostSession::Append(std::string_view text) {
  if (file_) file_->Append(text);
  history_.append(text);
  // Without a guest nothing is queued: history_ already holds this text, and a joining guest would
  // get it twice.
  if (guest_playing_) pending_.append(text);
}

void HostSession::Flush() {
  if (file_) file_->Flush();
  if (!guest_playing_ || pending_.empty()) return;
  link_->Send(kLines + pending_);
  pending_.clear();
}

void HostSession::Take(const LinkEvent& e) {
  switch (e.kind) {
    case LinkEvent::kConnected:
      link_->Send(kIdentity + identity_);
      break;
    case LinkEvent::kMessage:
      if (e.message.empty()) break;
      if (e.message[0] == kKeys && e.message.size() == 2 && guest_playing_) {
        guest_keys_ = static_cast<uint8_t>(e.message[1]);
      } else if (e.message[0] == kIdentity && !guest_playing_) {
        const std::string problem = IdentityProblem(identity_, e.message.substr(1), "guest");
        if (!problem.empty()) {
          tell_("refused a guest: " + problem);
          link_->Disconnect(200);
          break;
        }
        guest_playing_ = true;
        guest_keys_ = 0;
        link_->Send(kLines + history_);
        tell_("a guest joined and flies pilot 2");
      }
      break;
    case LinkEvent::kDisconnected:
      // A refused guest ends here too, without news, as it never played.
      if (!guest_playing_) break;
      guest_playing_ = false;
      guest_keys_ = 0;
      pending_.clear();
      tell_(e.farewell == Farewell::kLeft ? "the guest left; pilot 2 is yours again"
                                          : "lost the guest (no answer); pilot 2 is yours again");
      break;
    case LinkEvent::kNone:
      break;
  }
}

void HostSession::Service(const Game& game, uint32_t wait_ms) {
  Flush();
  // If kFramesPerHash were 50, frame 50 sends a hash once (50 >= 0 + 50); a second call in that
  // frame fails 50 >= 100.
  if (guest_playing_ && game.Frames().Frames() >= hashed_frames_ + kFramesPerHash &&
      game.Frames().Frames() % kFramesPerHash == 0) {
    hashed_frames_ = game.Frames().Frames();
    link_->Send(HashMessage(hashed_frames_, StateHash(game)));
  }
  for (LinkEvent e = link_->Poll(wait_ms); e.kind != LinkEvent::kNone; e = link_->Poll(0)) Take(e);
  link_->Flush();
}

void HostSession::Close(uint32_t wait_ms) {
  // Must come before the flag is cleared, or Flush would keep the last lines back.
  Flush();
  link_->Disconnect(wait_ms);
  guest_playing_ = false;
}

}  // namespace zv::net
