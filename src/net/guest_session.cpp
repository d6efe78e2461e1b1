/*
 * Joins a host, proves both sides run the same build, then feeds the host's lines to a script
 * player and compares state hashes. Service drains the link and hands each event to Take, which
 * passes lines to Play and hashes to CheckHash once the host's identity has matched. The stage
 * only moves forward, from joining to playing to over, and once it is over Service, SendKeys and
 * Leave do nothing.
 */
#include "net/guest_session.h"

#include "net/handshake.h"
#include "net/state_hash.h"
#include "replay/replay.h"

namespace zv::net {

GuestSession::GuestSession(Build build, const std::string& host, uint16_t port, sim::LineSink* file)
    : build_(build),
      identity_(Identity(build)),
      host_(host + ":" + std::to_string(port)),
      link_(NetLink::Join(host, port)),
      file_(file) {}

GuestSession::~GuestSession() = default;

void GuestSession::End(const std::string& problem) {
  // The first reason stands: a later call neither replaces problem_ nor disconnects again.
  if (stage_ == Stage::kOver) return;
  stage_ = Stage::kOver;
  problem_ = problem;
  link_->Disconnect(200);
}

double GuestSession::Waiting(double now) const { return stage_ == Stage::kPlaying ? now - last_heard_ : 0; }

void GuestSession::SendKeys(uint8_t bits) {
  // sent_keys_ starts at -1, which no uint8_t equals, so the first call while playing sends even
  // when no key is held.
  if (stage_ != Stage::kPlaying || bits == sent_keys_) return;
  sent_keys_ = bits;
  link_->Send(std::string{kKeys, static_cast<char>(bits)});
  link_->Flush();
}

void GuestSession::Leave() {
  if (stage_ == Stage::kOver) return;
  stage_ = Stage::kOver;
  link_->Disconnect(500);
}

void GuestSession::Service(sim::ScriptPlayer& player, const Game& game, const std::function<void(bool)>& dump,
                           double now, uint32_t wait_ms) {
  if (stage_ == Stage::kOver) return;
  bool heard = false;
  // Only the first poll may wait; the others take what has already come. Once an event ends the
  // session, those behind it are left unhandled.
  for (LinkEvent e = link_->Poll(wait_ms); e.kind != LinkEvent::kNone && stage_ != Stage::kOver;
       e = link_->Poll(0)) {
    heard = heard || e.kind == LinkEvent::kMessage;
    Take(e, player, game, dump);
  }
  // While joining this follows the clock, so Waiting counts from the start of play: last heard at
  // 12.0 and now 14.5 gives 2.5.
  if (heard || stage_ == Stage::kJoining) last_heard_ = now;
  if (stage_ != Stage::kOver) link_->Flush();
}

void GuestSession::Take(const LinkEvent& e, sim::ScriptPlayer& player, const Game& game,
                        const std::function<void(bool)>& dump) {
  switch (e.kind) {
    case LinkEvent::kConnected:
      link_->Send(kIdentity + identity_);
      break;
    case LinkEvent::kMessage:
      if (e.message.empty()) break;
      if (e.message[0] == kIdentity) {
        const std::string problem = IdentityProblem(identity_, std::string_view(e.message).substr(1), "host");
        if (!problem.empty()) return End(problem);
        stage_ = Stage::kPlaying;
        heard_ = true;
      } else if (!heard_) {
        // The identity must come first; any other message before it ends the session.
        End("the host at " + host_ + " does not speak this game's language");
      } else if (e.message[0] == kLines) {
        Play(std::string_view(e.message).substr(1), player, dump);
      } else if (e.message[0] == kHash) {
        CheckHash(e.message, game);
      }
      break;
    case LinkEvent::kDisconnected:
      stage_ = Stage::kOver;
      // Once the host's game has closed the whole match has come: a goodbye
      // lost on the way (the host gone before it was resent) is no loss.
      if (e.farewell == Farewell::kBusy)
        problem_ = "the host at " + host_ + " already has a guest";
      else if (!heard_)
        problem_ = "cannot reach a host at " + host_;
      else if (!game.Closed())
        problem_ = e.farewell == Farewell::kTimedOut ? "lost the host (no answer)" : "the host left the game";
      break;
    case LinkEvent::kNone:
      break;
  }
}

void GuestSession::Play(std::string_view lines, sim::ScriptPlayer& player, const std::function<void(bool)>& dump) {
  // Written before the lines are parsed, so the file also holds a line that then ends the session.
  if (file_) {
    file_->Append(lines);
    file_->Flush();
  }
  try {
    sim::ScriptReader reader(lines);
    while (const auto c = reader.Next()) {
      if (c->op == sim::Op::Recording) {
        const Build recorded = c->word == "duel" ? Build::Duel : Build::Full;
        // Returning drops the rest of the batch, but commands before this line have already been
        // played.
        if (recorded != build_) return End("the host streams a game of another build");
      } else if (!sim::IsRecordedCommand(c->op)) {
        return End("the host sent a line that is not a recording's");
      } else if (c->op == sim::Op::Dump || c->op == sim::Op::DumpAsteroids) {
        if (dump) dump(c->op == sim::Op::DumpAsteroids);
      } else {
        player.Execute(*c);
      }
    }
  } catch (const sim::ScriptError& e) {
    End(std::string("the host sent a line that cannot be read: ") + e.what());
  }
}

void GuestSession::CheckHash(std::string_view message, const Game& game) {
  long frames = 0;
  uint64_t hash = 0;
  if (!ReadHashMessage(message, frames, hash)) return End("the host sent a state hash that cannot be read");
  // The hash must come just after the lines of its frame: one for frame 600 when this game has run
  // 599 ends the session. StateHash is computed only if the frame counts agree.
  if (frames != game.Frames().Frames() || hash != StateHash(game))
    End("out of step with the host after frame " + std::to_string(frames) +
        ": this game no longer shows what the host plays");
}

}  // namespace zv::net
