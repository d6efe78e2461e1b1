// How a connection judges silence, with two real links on the loopback
// address in one process: a pause of both sides at once (the machine
// stalled) is no silence of either, while a peer that goes quiet as the
// other listens is still taken for gone within its time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "free_port.h"
#include "net/net_link.h"

namespace zv::net {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Polls the links in turn for `seconds`; false as soon as either loses
// its peer.
bool BothStay(NetLink& a, NetLink& b, double seconds) {
  const auto start = Clock::now();
  while (SecondsSince(start) < seconds)
    for (NetLink* link : {&a, &b})
      if (link->Poll(5).kind == LinkEvent::kDisconnected) return false;
  return true;
}

TEST(NetLink, APauseOfBothSidesIsNoSilenceButAQuietPeerIsStillNoticed) {
  const uint16_t port = FreePort();
  const auto host = NetLink::Host("127.0.0.1", port, 1);
  const auto joiner = NetLink::Join("127.0.0.1", port);
  PeerId at_host = 0, at_joiner = 0;
  for (const auto start = Clock::now(); (at_host == 0 || at_joiner == 0) && SecondsSince(start) < 5;) {
    if (const LinkEvent e = host->Poll(5); e.kind == LinkEvent::kConnected) at_host = e.peer;
    if (const LinkEvent e = joiner->Poll(5); e.kind == LinkEvent::kConnected) at_joiner = e.peer;
  }
  ASSERT_NE(at_host, 0u);
  ASSERT_NE(at_joiner, 0u);
  // Each side's first word, then heartbeats only.
  host->Send(at_host, "hello");
  joiner->Send(at_joiner, "hello");
  ASSERT_TRUE(BothStay(*host, *joiner, 0.5));

  // Neither side runs for longer than a peer may stay silent.
  std::this_thread::sleep_for(std::chrono::milliseconds(kPeerTimeoutMs + 700));
  EXPECT_TRUE(BothStay(*host, *joiner, 1.0)) << "a pause of this side's own is counted against its peer";

  // The joiner stops; the host, listening all along, lets it go in time.
  const auto quiet = Clock::now();
  LinkEvent e;
  while (e.kind != LinkEvent::kDisconnected && SecondsSince(quiet) < 5) e = host->Poll(5);
  EXPECT_EQ(e.kind, LinkEvent::kDisconnected);
  EXPECT_EQ(e.farewell, Farewell::kTimedOut);
  EXPECT_GE(SecondsSince(quiet), kPeerTimeoutMs / 1000.0 - 0.1);
  EXPECT_LT(SecondsSince(quiet), kPeerTimeoutMs / 1000.0 + 1);
}

TEST(NetLink, AWaitEndsInTimeWhilePeersKeepBeating) {
  const uint16_t port = FreePort();
  const auto host = NetLink::Host("127.0.0.1", port, 3);
  std::vector<std::unique_ptr<NetLink>> joiners;
  for (int i = 0; i < 3; ++i) joiners.push_back(NetLink::Join("127.0.0.1", port));
  int connected = 0;
  for (const auto start = Clock::now(); connected < 3 && SecondsSince(start) < 5;) {
    if (host->Poll(5).kind == LinkEvent::kConnected) ++connected;
    for (auto& j : joiners) j->Poll(0);
  }
  ASSERT_EQ(connected, 3);
  // The joiners beat (and say nothing else) in a thread of their own while
  // the host waits for a message that never comes.
  std::atomic<bool> beating = true;
  std::thread beats([&] {
    for (const auto start = Clock::now(); beating && SecondsSince(start) < 20;)
      for (auto& j : joiners) j->Poll(3);
  });
  const auto start = Clock::now();
  const LinkEvent e = host->Poll(200);
  const double waited = SecondsSince(start);
  beating = false;
  beats.join();
  EXPECT_EQ(e.kind, LinkEvent::kNone);
  // Each heartbeat used to start the wait again: it lasted while they beat.
  EXPECT_LT(waited, 5.0);
}

}  // namespace
}  // namespace zv::net
