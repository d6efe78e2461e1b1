// The guest's side of a network game: its game plays the host's recording
// lines as they come, exactly as a replay, so that it goes through the
// host's states; it sends the keys its pilot holds; it checks the host's
// state hashes against its own. The session ends when the host ends the
// game or leaves, goes silent, runs another build or version, or when the
// states differ: Problem() then says why.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "match/game.h"
#include "net/net_link.h"
#include "replay/line_sink.h"
#include "replay/script_player.h"

namespace zv::net {

class GuestSession {
 public:
  enum class Stage { kJoining, kPlaying, kOver };

  // Starts joining `host` at `port`; throws NetError for a host name that
  // does not resolve. `file`, when set, keeps the lines played (the
  // guest's own recording of the game).
  GuestSession(Build build, const std::string& host, uint16_t port, sim::LineSink* file);
  ~GuestSession();

  // Takes in what came from the host, waiting up to `wait_ms` for it, and
  // plays the lines through `player`; `dump` is told of each dump line.
  // `now` is the real time in seconds, for Waiting.
  void Service(sim::ScriptPlayer& player, const Game& game, const std::function<void(bool asteroids)>& dump,
               double now, uint32_t wait_ms = 0);
  // Sends the pilot's keys when they changed (see PilotKeyBits).
  void SendKeys(uint8_t bits);
  // Leaves the host politely.
  void Leave();

  Stage GetStage() const { return stage_; }
  // Why the session is over; empty after the host ended the game itself.
  const std::string& Problem() const { return problem_; }
  // Seconds since the host was last heard from while playing (0 while
  // joining or over).
  double Waiting(double now) const;
  const NetLink& Link() const { return *link_; }

 private:
  void Take(const LinkEvent& e, sim::ScriptPlayer& player, const Game& game,
            const std::function<void(bool)>& dump);
  void Play(std::string_view lines, sim::ScriptPlayer& player, const std::function<void(bool)>& dump);
  void CheckHash(std::string_view message, const Game& game);
  void End(const std::string& problem);

  const Build build_;
  const std::string identity_;
  const std::string host_;
  std::unique_ptr<NetLink> link_;
  sim::LineSink* file_;
  Stage stage_ = Stage::kJoining;
  std::string problem_;
  bool heard_ = false;   // the host's identity has come
  int sent_keys_ = -1;   // none sent yet
  double last_heard_ = 0;
};

}  // namespace zv::net
