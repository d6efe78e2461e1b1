// Who gets into a network game, with real connections on the loopback
// address in one process: a peer that only keeps its connection alive (its
// heartbeats) and never says hello is dropped after 2 s and the slot is free
// again; a wrong password is refused on both sides, three make the host
// ignore that address; the right one gets in; a host that never starts the
// game is given up after 5 s; one guest and eight watchers get in, and no
// more.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "assets/assimp_mesh_loader.h"
#include "free_port.h"
#include "net_players.h"

namespace zv::net {
namespace {

class Admission : public ::testing::Test {
 protected:
  AssimpMeshLoader meshes_;
};

TEST_F(Admission, APeerThatNeverSaysHelloIsDroppedAfterTwoSeconds) {
  const uint16_t port = FreePort();
  Player host(meshes_, Side::kHost, port, "");
  RawPeer silent(NetLink::Join("127.0.0.1", port));
  const double took = Until([&] { return host.Said("did not say hello"); }, 5, {host.play.get()}, &silent);
  EXPECT_TRUE(host.Said("a peer that did not say hello within 2.0 s was dropped")) << "on the loopback address";
  EXPECT_GE(took, 1.9);
  EXPECT_LT(took, 3);
  Until([&] { return !silent.connected; }, 3, {host.play.get()}, &silent);
  Player guest(meshes_, Side::kGuest, port, "");
  Until([&] { return host.play->GuestPlaying(); }, 5, {host.play.get(), guest.play.get()});
  EXPECT_TRUE(host.play->GuestPlaying()) << "the slot is free again";
}

TEST_F(Admission, PasswordsAreCheckedAndThreeFailuresAreIgnoredForAMinute) {
  const uint16_t port = FreePort();
  Player host(meshes_, Side::kHost, port, "open sesame");
  for (int attempt = 1; attempt <= 3; ++attempt) {
    Player guest(meshes_, Side::kGuest, port, "open sesame!");
    Until([&] { return guest.play->GetStage() == NetPlay::Stage::kOver; }, 5, {host.play.get(), guest.play.get()});
    EXPECT_EQ(guest.play->Problem(), "the host refused this game: wrong password") << "attempt " << attempt;
  }
  EXPECT_TRUE(host.Said("refused a guest: wrong password"));
  {
    Player ignored(meshes_, Side::kGuest, port, "open sesame");
    Until([&] { return ignored.play->GetStage() == NetPlay::Stage::kOver; }, 8,
          {host.play.get(), ignored.play.get()});
    EXPECT_FALSE(host.play->GuestPlaying()) << "the address failed three times: even the right password waits";
    EXPECT_EQ(ignored.play->GetStage(), NetPlay::Stage::kOver);
  }
  const uint16_t other = FreePort();
  Player fresh_host(meshes_, Side::kHost, other, "open sesame");
  Player none(meshes_, Side::kGuest, other, "");
  Until([&] { return none.play->GetStage() == NetPlay::Stage::kOver; }, 5, {fresh_host.play.get(), none.play.get()});
  EXPECT_EQ(none.play->Problem(), "the host asks for a password: give it with --password or net.password");
  Player right(meshes_, Side::kGuest, other, "open sesame");
  Until([&] { return right.play->GetStage() == NetPlay::Stage::kPlaying; }, 5,
        {fresh_host.play.get(), right.play.get()});
  EXPECT_TRUE(fresh_host.play->GuestPlaying());
  EXPECT_EQ(right.play->GetStage(), NetPlay::Stage::kPlaying);
}

// Watchers answer the password like a guest, follow the confirmed game a
// few ticks behind, and compare state hashes with the host; a second guest
// and a ninth watcher are turned away with a message.
TEST_F(Admission, OneGuestAndEightWatchersGetInAndNoMore) {
  const uint16_t port = FreePort();
  const std::string password = "look but don't touch";
  Player host(meshes_, Side::kHost, port, password);
  Player guest(meshes_, Side::kGuest, port, password);
  std::vector<std::unique_ptr<Player>> watchers;
  for (size_t i = 0; i < WatcherFeed::kMostWatchers; ++i)
    watchers.push_back(std::make_unique<Player>(meshes_, Side::kWatcher, port, password));
  std::vector<NetPlay*> plays = {host.play.get(), guest.play.get()};
  for (const auto& w : watchers) plays.push_back(w->play.get());
  // Nine password keys made at once take a while on a busy machine.
  Until([&] { return host.play->GuestPlaying() && host.play->Watchers() == watchers.size(); }, 20, plays);
  ASSERT_TRUE(host.play->GuestPlaying());
  ASSERT_EQ(host.play->Watchers(), WatcherFeed::kMostWatchers);

  Player second(meshes_, Side::kGuest, port, password);
  Player ninth(meshes_, Side::kWatcher, port, password);
  plays.push_back(second.play.get());
  plays.push_back(ninth.play.get());
  Until([&] { return second.play->GetStage() == NetPlay::Stage::kOver && ninth.play->GetStage() == NetPlay::Stage::kOver; },
        5, plays);
  EXPECT_EQ(second.play->Problem(), "the host refused this game: it already has a guest");
  EXPECT_EQ(ninth.play->Problem(), "the host refused this game: it has 8 watchers already");
  EXPECT_TRUE(host.Said("refused a second guest: one plays already"));
  EXPECT_TRUE(host.Said("refused a watcher: 8 watch already"));

  // Three seconds of play (180 ticks) at the real clock's pace at most;
  // each watcher runs what it may, keeping its few ticks in hand.
  KeySet begin{}, fire{};
  begin[static_cast<size_t>(Key::Return)] = begin[static_cast<size_t>(Key::MenuChoose)] = true;
  fire[static_cast<size_t>(Key::U)] = true;
  const double start = Now();
  long ticks = 0, most_behind = 0;
  while (ticks < 180 && Now() - start < 60) {
    for (NetPlay* p : plays) p->Service(Now());
    if (ticks < (Now() - start) * 60 && host.play->CanRun() && guest.play->CanRun()) {
      host.play->Run(ticks < 10 ? begin : fire);
      guest.play->Run(begin);
      ++ticks;
    }
    for (const auto& w : watchers) {
      for (int n = 0; n < 50 && w->play->CanRun() && w->play->Lead() < 0; ++n) w->play->Run(begin);
      if (ticks > 60)
        most_behind = std::max(most_behind, host.play->GetRollback()->Confirmed() - w->play->GetRollback()->Tick());
    }
  }
  std::printf("watchers at most %ld ticks behind the host's confirmed game\n", most_behind);
  EXPECT_EQ(ticks, 180);
  EXPECT_TRUE(host.runner.GetGame().FramesRunning()) << "the match runs";
  EXPECT_LE(most_behind, 10) << "watchers keep a few ticks behind the confirmed game";
  for (const auto& w : watchers) {
    EXPECT_TRUE(w->play->Problem().empty()) << w->play->Problem();
    EXPECT_EQ(w->play->GetStage(), NetPlay::Stage::kPlaying);
  }
  EXPECT_TRUE(host.play->Problem().empty()) << host.play->Problem();
}

TEST_F(Admission, AHostThatNeverStartsTheGameIsGivenUpAfterFiveSeconds) {
  const uint16_t port = FreePort();
  RawPeer mute_host(NetLink::Host("127.0.0.1", port, 1));
  Player guest(meshes_, Side::kGuest, port, "");
  const double took = Until([&] { return guest.play->GetStage() == NetPlay::Stage::kOver; }, 10,
                            {guest.play.get()}, &mute_host);
  EXPECT_EQ(guest.play->Problem(), "the host did not start the game within 5 s");
  EXPECT_LT(took, 6.5);
}

// The host has played ten minutes alone (ZORVANE_LATE_JOIN_MINUTES for
// another length) with no more memory than after one: a guest gets the game
// as it stands, catches up and flies in step within a second, and the state
// hashes agree.
TEST_F(Admission, ALateGuestIsInStepWithinASecond) {
  const char* minutes = std::getenv("ZORVANE_LATE_JOIN_MINUTES");
  // A few ticks past a whole second: the first hash compared comes before
  // the guest's first tick of flying.
  const long alone = std::lround((minutes ? std::atof(minutes) : 10) * 60 * 60) + 37;
  const uint16_t port = FreePort();
  Player host(meshes_, Side::kHost, port, "");
  KeySet begin{}, fire{};
  begin[static_cast<size_t>(Key::Return)] = begin[static_cast<size_t>(Key::MenuChoose)] = true;
  fire[static_cast<size_t>(Key::U)] = true;
  long resident_after_a_minute = 0;
  for (long t = 0; t < alone; ++t) {
    host.play->Run(t < 10 ? begin : fire);
    // The sounds the runner keeps for its next dump go, as a dump lets them go.
    if (t % 600 == 0) host.runner.KeptSounds().events.clear();
    if (t == 60 * 60) resident_after_a_minute = ResidentKiB();
  }
  ASSERT_TRUE(host.runner.GetGame().FramesRunning()) << "the match runs";
  std::printf("the host's memory: %ld KiB after a minute, %ld KiB after %ld ticks\n", resident_after_a_minute,
              ResidentKiB(), alone);
  EXPECT_LE(ResidentKiB() - resident_after_a_minute, 256) << "the host keeps no history";
  Player guest(meshes_, Side::kGuest, port, "");
  const double start = Now();
  long host_ticks = 0;
  double caught_up = -1;
  // Three seconds of play: the host at the real clock's pace, the guest as
  // fast as it may; hashes are compared every second.
  while (Now() - start < 3 && guest.play->GetStage() != NetPlay::Stage::kOver) {
    host.play->Service(Now());
    guest.play->Service(Now());
    if (host_ticks < (Now() - start) * 60 && host.play->CanRun()) {
      host.play->Run(fire);
      ++host_ticks;
    }
    for (int n = 0; n < 50 && guest.play->CanRun() && guest.play->Lead() < 0; ++n) guest.play->Run(KeySet{});
    const Rollback* g = guest.play->GetRollback();
    if (caught_up < 0 && g && g->Tick() + 6 >= host.play->GetRollback()->Tick())
      caught_up = Now() - start;
  }
  std::printf("after %ld ticks alone the guest caught up %.2f s after joining\n", alone, caught_up);
  EXPECT_GE(caught_up, 0) << "the guest never caught up";
  EXPECT_LT(caught_up, 1) << "caught up " << caught_up << " s after joining";
  EXPECT_GT(guest.play->GetRollback()->Confirmed(), alone + NetPlay::kJoinLead + 60);
  EXPECT_TRUE(guest.play->Problem().empty()) << guest.play->Problem();
  EXPECT_TRUE(host.play->Problem().empty()) << host.play->Problem();
}

}  // namespace
}  // namespace zv::net
