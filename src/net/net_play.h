// One side of a network game on the fixed clock, with rollback: the host
// plays from the start, alone until a guest joins; a guest starts from the
// host's snapshot and flies pilot 2. Each side runs every tick at once with
// its own keys (given `input_delay` ticks ahead) and the other's predicted;
// inputs travel as small unreliable packets that repeat every input not yet
// acknowledged; every 60 confirmed ticks the state hashes are compared.
// Watchers start from the host's last confirmed tick and run the confirmed
// ticks only, a few behind; the players never wait for them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "net/game_stepper.h"
#include "net/key_agreement.h"
#include "net/messages.h"
#include "net/net_link.h"
#include "net/password.h"
#include "net/rollback.h"
#include "net/watcher_feed.h"

namespace zv::net {

struct NetOptions {
  Build build = Build::Full;
  // Ticks between sampling this side's keys and the tick they act in.
  int64_t input_delay = kDefaultInputDelay;
  static constexpr int64_t kDefaultInputDelay = 2;
  static constexpr int64_t kMostInputDelay = 4;
  // Empty: none. The host asks for it; the guest answers with it.
  std::string password;
  // Said to the player: a guest joined, left, was refused...
  std::function<void(const std::string&)> tell;
};

class NetPlay {
 public:
  enum class Stage { kJoining, kPlaying, kOver };

  // Listens at `address` ("" for every address) and `port`; the game plays
  // at once, alone until a guest joins. Throws NetError.
  static std::unique_ptr<NetPlay> Host(const NetOptions& options, const std::string& address, uint16_t port,
                                       GameStepper& stepper);
  // Joins the host; the game starts when its snapshot comes. Throws NetError.
  static std::unique_ptr<NetPlay> Join(const NetOptions& options, const std::string& host, uint16_t port,
                                       GameStepper& stepper);
  // Watches the host's game: its keys play no part.
  static std::unique_ptr<NetPlay> Watch(const NetOptions& options, const std::string& host, uint16_t port,
                                        GameStepper& stepper);
  ~NetPlay();

  // Takes in what came, waiting up to `wait_ms` for it; sends what is due.
  // `now` is the real time in seconds.
  void Service(double now, uint32_t wait_ms = 0);
  Stage GetStage() const { return stage_; }
  bool GuestPlaying() const { return side_ == Side::kHost && other_ != 0; }
  size_t Watchers() const { return watchers_.Count(); }
  // The next tick may run: the game has started and it would not run too
  // far on predictions.
  bool CanRun() const;
  // Runs the next tick; `local` are this side's keys as sampled now (none
  // of a watcher's count). Its input goes out at the next Service.
  void Run(const KeySet& local);
  // How many ticks this side runs ahead of the other (negative: behind),
  // by the other's last word and half the round trip: the side ahead slows
  // down, a guest that has just joined catches up. A watcher's lead is
  // how much less than kWatchBehind confirmed ticks it has in hand.
  double Lead() const;
  // The host's game ends: its next input closes the game on both sides.
  void RequestClose() { closing_ = true; }
  // The game has closed at a confirmed tick (both sides ran every tick up
  // to it, and no further).
  bool Finished() const;
  // Once finished: waits up to `wait_ms` for the other side to have every
  // input, then leaves. Also the way to leave in the middle.
  void Leave(uint32_t wait_ms);

  // Why the game ended early (empty: it ended as it should).
  const std::string& Problem() const { return problem_; }
  // "net: input delay D ticks, rollbacks R, ...", over `seconds` of play.
  std::string Summary(double seconds) const;
  const Rollback* GetRollback() const { return rollback_.get(); }
  // The tick the game started from on this side (a guest's snapshot).
  int64_t StartTick() const { return start_tick_; }
  // Told of each confirmed tick with its keys, in order (the recording).
  std::function<void(int64_t tick, InputBits keys)> confirmed;
  // Told before each tick runs (see Rollback::before_tick).
  std::function<void(int64_t tick, bool again)> before_tick;

  // A peer gets this long to say hello, or on a slow link kHelloRoundTrips
  // of its round trips, at most kMostHelloSeconds; as long again, and at
  // least kAnswerSeconds, to answer the challenge (the password's key takes
  // a moment to make, more on a busy machine); a host gets kStartSeconds to
  // answer with the game.
  static constexpr double kHelloSeconds = 2;
  static constexpr double kHelloRoundTrips = 8;
  static constexpr double kMostHelloSeconds = 5;
  static constexpr double kAnswerSeconds = 5;
  static constexpr double kStartSeconds = 5;
  // Once the host has answered, this long for its game to come (a slow,
  // lossy link takes seconds to carry a snapshot).
  static constexpr double kSnapshotSeconds = 30;
  // A guest flies this many ticks after the tick of the snapshot it gets.
  static constexpr int64_t kJoinLead = 40;
  // A watcher keeps about this many confirmed ticks in hand, to ride out
  // the unevenness of their coming.
  static constexpr int64_t kWatchBehind = 3;
  // The host's connections at once: a guest, the watchers, and a few
  // peers still saying hello (or being turned away).
  static constexpr size_t kMostPeers = 1 + WatcherFeed::kMostWatchers + 3;
  // A joining guest's inputs reach at most this far past the host's last
  // confirmed tick (the lead, the predicted ticks and an input delay on each
  // side): the window holds them all.
  // A guest that holds the host back this long with no new input is dropped.
  static constexpr double kStalledGuestSeconds = 2;
  // The most network events one Service takes in.
  static constexpr size_t kMostEventsPerTurn = 256;
  static_assert(kJoinLead + Rollback::kMostPredicted + 2 * NetOptions::kMostInputDelay < Rollback::kWindow);
  // So do the inputs one message repeats: all that a side may hold that the
  // other has not acknowledged.
  static_assert(kJoinLead + Rollback::kMostPredicted + 2 * NetOptions::kMostInputDelay <= kMostInputsPerMessage);
  // Host and guest compare state hashes this often, in confirmed ticks; a
  // hash is taken while its tick's checkpoint is in the window.
  static constexpr int64_t kHashEvery = Rollback::kHashEvery;
  static_assert(kHashEvery <= Rollback::kWindow);
  // A watcher holds at most this many confirmed inputs it has not run (a
  // minute of play); one further behind gives up.
  static constexpr size_t kMostWatchedAhead = 60 * 60;  static_assert(kMostWatchedAhead > Rollback::kWindow, "a watcher holds more than its window in hand");

 private:
  // A peer that has connected to the host and not been let in yet.
  struct Visitor {
    double since = 0;   // when it connected, or was challenged (its deadline's start)
    // Once challenged: the session's keys and the proof it has to answer with.
    std::optional<KeyAgreement::Agreed> agreed;
    bool watcher = false;
  };

  NetPlay(const NetOptions& options, Side side, std::unique_ptr<NetLink> link, GameStepper& stepper);
  void Take(const LinkEvent& e, double now);
  void TakeAtHost(const LinkEvent& e, double now);
  void TakeFromHost(const LinkEvent& e);
  void TakeHostLeaving(const LinkEvent& e);
  void TakeVisitor(PeerId peer, Visitor& visitor, std::string_view message, double now);
  void TakeHello(PeerId peer, Visitor& visitor, const HelloMessage& hello, double now);
  void TakeChallenge(std::string_view message);
  // Answers the host's challenge once the password's key is made (if any).
  void AnswerWhenReady();
  void TakeAnswer(PeerId peer, Visitor& visitor, std::string_view message, double now);
  void Admit(PeerId peer, const Visitor& visitor);
  // The start message with its game sealed for the journey.
  StartMessage Sealed(StartMessage start) const;
  // Refuses a second guest, or a watcher beyond the most.
  bool RefusedForRoom(PeerId peer, const Visitor& visitor);
  // Turns the visitor away with `reason` (said to it and, as news, here).
  void Refuse(PeerId peer, const std::string& reason, const std::string& news);
  void DropLateVisitors(double now);
  double HelloSeconds(PeerId peer) const;
  void TakeStart(std::string_view message);
  void TakeInputs(std::string_view message);
  void TakeWatched(std::string_view message);
  // Hands a watcher's inputs that came ahead to the window as it has room.
  void FeedWatched();
  void TakeHash(std::string_view message);
  void SendInputs();
  void OnConfirmed(int64_t tick, InputBits keys);
  void CompareHashes();
  void Fail(const std::string& problem);
  // A fault of the other side's: the host drops its guest, a joiner fails.
  void PeerFault(const std::string& problem);
  // The host drops a guest that holds the game back and sends nothing.
  void DropStalledGuest(double now);
  void StartRollback(int64_t tick, int64_t guest_from);
  std::string WatcherCount() const;

  const NetOptions options_;
  // The password's key: the host's from the start, a joiner's once made
  // with the host's salt (in the background: it takes a moment).
  std::optional<Password> password_;
  std::future<Password> making_password_;
  // A joiner's side of the key agreement, until it has answered; the
  // host's challenge.
  std::unique_ptr<KeyAgreement> agreement_;
  std::optional<ChallengeMessage> challenge_;
  bool answered_ = false, welcomed_ = false;
  FailedPeers failed_;
  const Side side_;
  const std::string identity_;
  std::unique_ptr<NetLink> link_;
  GameStepper& stepper_;
  std::unique_ptr<Rollback> rollback_;
  Stage stage_;
  std::string problem_;
  // The peer this side plays with: the host's guest, or a joiner's host
  // once connected (0: none).
  PeerId other_ = 0;
  std::map<PeerId, Visitor> visitors_;  // the host's
  WatcherFeed watchers_;                // the host's
  bool host_answered_ = false;  // a joiner has heard the host's first word
  double connected_at_ = 0;     // when a joiner's connection was made
  int64_t peer_acked_ = 0;       // the last tick of our input the peer has
  int64_t peer_tick_ = 0;        // the peer's last tick run, by its last word
  bool closing_ = false;
  int64_t close_tick_ = -1;
  std::deque<HashMessage> own_hashes_, peer_hashes_;
  int64_t refused_ = 0;           // inputs, acknowledgements and ticks out of the window
  double last_now_ = 0;        // the time of the last Service
  double admitted_at_ = 0;     // when the guest was let in
  double stalled_since_ = 0;   // since when the guest holds the host back with nothing new
  // A watcher's confirmed inputs from the tick after RemoteKnown() on, not
  // in the window yet.
  std::deque<InputBits> watched_ahead_;
  double started_ = 0;
  int64_t sent_local_ = -1, sent_ack_ = -1;  // what the last inputs sent held
  double sent_at_ = 0;
  static constexpr double kRepeatSeconds = 0.05;
  int64_t start_tick_ = 0;
};

}  // namespace zv::net
