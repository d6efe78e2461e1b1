// A host and a guest session in one process, two games side by side on the
// loopback address: the guest follows the host's frames and keys, a guest
// that joins late catches up, and a guest whose game was changed behind the
// host's back is told that it is out of step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/guest_session.h"
#include "net/host_session.h"
#include "assets/assimp_mesh_loader.h"
#include "replay/recorder.h"
#include "sim/runner.h"
#include "sim/state_dump.h"

namespace zv::net {
namespace {

class TwoGames : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint16_t port = 28500; !host_ && port < 28600; ++port) {
      try {
        host_ = std::make_unique<HostSession>(Build::Duel, port, nullptr, [this](const std::string& s) { news_ = s; });
        port_ = port;
      } catch (const NetError&) {
      }
    }
    ASSERT_TRUE(host_);
    host_runner_ = std::make_unique<sim::Runner>(Build::Duel, meshes_, [this](Keyboard& own, Clock& clock) -> Keyboard& {
      recorder_ = std::make_unique<sim::Recorder>(host_->KeysThrough(own), clock, *host_);
      return *recorder_;
    });
    Game& game = host_runner_->GetGame();
    recorder_->Begin(game, "zorvane-duel", "a test", game.client_width, game.client_height);
    guest_runner_ = std::make_unique<sim::Runner>(Build::Duel, meshes_);
  }

  void Join() {
    guest_ = std::make_unique<GuestSession>(Build::Duel, "127.0.0.1", port_, nullptr);
    for (int i = 0; i < 300 && !(host_->GuestPlaying() && guest_->GetStage() == GuestSession::Stage::kPlaying); ++i)
      Exchange();
    ASSERT_TRUE(host_->GuestPlaying()) << news_;
  }

  // Both sides take in what came; the guest holds `guest_keys`.
  void Exchange(uint8_t guest_keys = 0) {
    host_->Service(host_runner_->GetGame(), 5);
    if (guest_) {
      guest_->Service(guest_runner_->Player(), guest_runner_->GetGame(), {}, 0, 5);
      guest_->SendKeys(guest_keys);
    }
  }

  // Host frames of 1/60 s with pilot 1 turning and firing; the guest's keys
  // are held until the host has them.
  void Frames(int n, uint8_t guest_keys = 0) {
    for (int i = 0; i < n; ++i) {
      sim::Command frame;
      frame.op = sim::Op::Frame;
      frame.numbers = {1.0 / 60};
      frame.keys = {Key::A, Key::U};
      host_runner_->Execute(frame, sink_);
      recorder_->FrameDone();
      Exchange(guest_keys);
    }
    for (int i = 0; i < 20; ++i) Exchange(guest_keys);
  }

  void ShowMatch() {
    sim::Command poll;
    poll.op = sim::Op::Timer;
    poll.word = "Timer1";
    poll.keys = {Key::Return};
    host_runner_->Execute(poll, sink_);
    // The next poll lets the frames run again.
    poll.keys.clear();
    host_runner_->Execute(poll, sink_);
  }

  // Equal states, or where they part.
  ::testing::AssertionResult SameStates() {
    const std::string host = State(*host_runner_), guest = State(*guest_runner_);
    if (host == guest) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < host.size() && at < guest.size() && host[at] == guest[at]) ++at;
    const size_t from = at > 80 ? at - 80 : 0;
    return ::testing::AssertionFailure() << "host: ..." << host.substr(from, 160) << "\nguest: ..."
                                         << guest.substr(from, 160);
  }

  std::string State(sim::Runner& runner) {
    sim::Command dump;
    dump.op = sim::Op::DumpAsteroids;
    std::ostringstream out;
    runner.Execute(dump, out);
    // The wall clock is each side's own.
    const std::string s = out.str();
    return s.substr(s.find("\"cadencer\""));
  }

  AssimpMeshLoader meshes_;
  std::ostringstream sink_;
  std::string news_;
  uint16_t port_ = 0;
  std::unique_ptr<HostSession> host_;
  std::unique_ptr<sim::Recorder> recorder_;
  std::unique_ptr<sim::Runner> host_runner_;
  std::unique_ptr<sim::Runner> guest_runner_;
  std::unique_ptr<GuestSession> guest_;
};

TEST_F(TwoGames, TheGuestFollowsTheHostAndFliesPilotTwo) {
  Join();
  ShowMatch();
  constexpr uint8_t kForwardAndFire = (1u << 2) | (1u << 4);
  Frames(130, kForwardAndFire);
  EXPECT_EQ(guest_->GetStage(), GuestSession::Stage::kPlaying) << guest_->Problem();
  EXPECT_TRUE(SameStates());
  const Ship& two = host_runner_->GetGame().battle.ship(2);
  EXPECT_LT(two.ammo, two.ammo_max) << "pilot 2 fired on the guest's key";
}

TEST_F(TwoGames, AGuestWhoJoinsLateCatchesUp) {
  ShowMatch();
  Frames(90);
  Join();
  Frames(70);
  EXPECT_EQ(guest_->GetStage(), GuestSession::Stage::kPlaying) << guest_->Problem();
  EXPECT_TRUE(SameStates());
}

TEST_F(TwoGames, AGuestWhoseGameWasChangedIsOutOfStep) {
  Join();
  ShowMatch();
  Frames(30);
  guest_runner_->GetGame().battle.ship(2).life -= 1;
  Frames(40);
  ASSERT_EQ(guest_->GetStage(), GuestSession::Stage::kOver);
  EXPECT_NE(guest_->Problem().find("out of step with the host after frame 60"), std::string::npos)
      << guest_->Problem();
  // Told at once, or at the latest when the guest stops answering.
  for (int i = 0; i < 1000 && host_->GuestPlaying(); ++i) Exchange();
  EXPECT_FALSE(host_->GuestPlaying()) << "the host plays on alone";
}

}  // namespace
}  // namespace zv::net
