// The host's side of a network game. The host plays as ever; this stands in
// two places: between the keyboard and the game, where pilot 2's keys are
// the guest's while a guest plays, and under the recorder, whose lines it
// sends on to the guest besides the recording file. A guest that joins late
// first gets every line since the start and so catches up; every
// kFramesPerHash frames the guest is sent the state's hash to check its own
// against. When the guest leaves or goes silent the game goes on with the
// host's own keyboard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "match/game.h"
#include "net/net_link.h"
#include "replay/line_sink.h"

namespace zv::net {

class HostSession : public sim::LineSink {
 public:
  // Listens on `port` (throws NetError when it cannot). `file`, when set,
  // gets every line as well. `tell` is given news to show the player:
  // a guest joined, was refused, left or went silent.
  HostSession(Build build, uint16_t port, sim::LineSink* file, std::function<void(const std::string&)> tell);
  ~HostSession() override;

  // The keyboard the game reads: `local`, but for pilot 2's keys while a
  // guest plays. Lives as long as the session.
  Keyboard& KeysThrough(Keyboard& local);

  // Takes in what came from the guest, sends what was written, the state
  // hash when one is due, and keeps the connection alive. Waits up to
  // `wait_ms` for news from the guest.
  void Service(const Game& game, uint32_t wait_ms = 0);
  bool GuestPlaying() const { return guest_playing_; }
  // Sends what is queued and tells the guest that the game is over,
  // waiting at most `wait_ms` for the guest to have it all.
  void Close(uint32_t wait_ms);

  void Append(std::string_view text) override;
  void Flush() override;

  const NetLink& Link() const { return *link_; }

 private:
  class GuestKeys;
  void Take(const LinkEvent& e);

  const std::string identity_;
  std::unique_ptr<NetLink> link_;
  sim::LineSink* file_;
  std::function<void(const std::string&)> tell_;
  std::unique_ptr<GuestKeys> keys_;
  std::string history_;  // every line since the start, for a guest that joins
  std::string pending_;  // lines the guest has not been sent
  bool guest_playing_ = false;
  uint8_t guest_keys_ = 0;
  long hashed_frames_ = 0;
};

}  // namespace zv::net
