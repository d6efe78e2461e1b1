// Peers that lie, stall or flood, with real connections on the loopback
// address in one process: a guest that sends no inputs or false ones is
// dropped while the host and its watchers play on; what a visitor sends
// before it is let in costs the host no memory beyond a small packet; a
// burst of connection requests never answered leaves the door open; text
// from the network reaches the player short and escaped.
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "assets/assimp_mesh_loader.h"
#include "free_port.h"
#include "net/handshake.h"
#include "net/messages.h"
#include "net_players.h"

namespace zv::net {
namespace {

class HostilePeer : public ::testing::Test {
 protected:
  AssimpMeshLoader meshes_;
};

// Every byte a terminal would take as a control.
bool HasControls(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

TEST_F(HostilePeer, AGuestThatSendsNoInputsOrFalseOnesIsDroppedAndTheOthersPlayOn) {
  const struct {
    const char* what;
    std::optional<InputsMessage> says;  // sent every 50 ms; none: only heartbeats
  } cases[] = {
      {"only heartbeats", std::nullopt},
      {"inputs acknowledged that were never sent", InputsMessage{0, 0xFFFFFFFFu, 1, {}}},
      {"a tick far ahead", InputsMessage{0xFFFFFFF0u, 0, 1, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint16_t port = FreePort();
    Player host(meshes_, Side::kHost, port, "");
    Player watcher(meshes_, Side::kWatcher, port, "");
    RawPeer fake(NetLink::Join("127.0.0.1", port));
    Until([&] { return host.play->Watchers() == 1 && fake.connected; }, 5, {host.play.get(), watcher.play.get()},
          &fake);
    ASSERT_TRUE(fake.connected);
    fake.Hello();
    Until([&] { return !fake.heard.empty(); }, 5, {host.play.get(), watcher.play.get()}, &fake);
    ASSERT_TRUE(fake.Answer());
    Until([&] { return host.play->GuestPlaying(); }, 5, {host.play.get(), watcher.play.get()}, &fake);
    ASSERT_TRUE(host.play->GuestPlaying());
    // The host runs what it may, as fast as it may: it is soon held back
    // for the guest's inputs.
    const double admitted = Now();
    double said_at = -1, last_said = 0;
    while (Now() - admitted < 6 && said_at < 0) {
      host.play->Service(Now(), 2);
      watcher.play->Service(Now(), 2);
      fake.Poll();
      if (c.says && Now() - last_said > 0.05) {
        fake.link->SendUnreliable(fake.peer, Encode(*c.says));
        last_said = Now();
      }
      for (int n = 0; n < 10 && host.play->CanRun(); ++n) host.play->Run(KeySet{});
      while (watcher.play->CanRun()) watcher.play->Run(KeySet{});
      if (host.Said("dropped the guest")) said_at = Now();
    }
    ASSERT_GE(said_at, 0) << "the guest was never dropped";
    // Held from about the guest's first tick of flying; given 2 s then.
    EXPECT_LT(said_at - admitted, NetPlay::kStalledGuestSeconds + 2);
    EXPECT_TRUE(host.Said("it sent no inputs for 2 s"));
    EXPECT_FALSE(host.play->GuestPlaying());
    if (c.says) {
      EXPECT_NE(host.play->Summary(1).find("refused"), std::string::npos) << host.play->Summary(1);
    }
    // The host and its watcher play on.
    const long tick = host.play->GetRollback()->Tick();
    for (const double start = Now(); Now() - start < 1;) {
      host.play->Service(Now(), 2);
      watcher.play->Service(Now(), 2);
      for (int n = 0; n < 10 && host.play->CanRun(); ++n) host.play->Run(KeySet{});
      while (watcher.play->CanRun()) watcher.play->Run(KeySet{});
      if (host.play->GetRollback()->Tick() > tick + 120) break;
    }
    EXPECT_GT(host.play->GetRollback()->Tick(), tick + 60);
    EXPECT_GT(watcher.play->GetRollback()->Tick(), tick);
    EXPECT_TRUE(host.play->Problem().empty()) << host.play->Problem();
    EXPECT_TRUE(watcher.play->Problem().empty()) << watcher.play->Problem();
  }
}

// The peak of this process's resident memory, in KiB.
long PeakKiB() {
  long peak = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmHWM: %ld", &peak) == 1) break;
    std::fclose(f);
  }
  return peak;
}

TEST_F(HostilePeer, AVisitorsHugePacketCostsTheHostNoMemory) {
  const uint16_t port = FreePort();
  Player host(meshes_, Side::kHost, port, "");
  Until([] { return false; }, 0.2, {host.play.get()});
  const long before = PeakKiB();
  // The visitor, in a process of its own (its own copy of the packet is no
  // part of the host's memory), sends 30 MiB at once and then waits.
  const pid_t visitor = ::fork();
  ASSERT_GE(visitor, 0);
  if (visitor == 0) {
    if (enet_initialize() == 0) {
      ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
      ENetAddress address{};
      enet_address_set_host(&address, "127.0.0.1");
      address.port = port;
      ENetPeer* to = raw ? enet_host_connect(raw, &address, 2, 0) : nullptr;
      ENetEvent e;
      for (int i = 0; to && i < 300; ++i) {
        if (enet_host_service(raw, &e, 10) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) {
          std::string big(30 << 20, 'V');
          enet_peer_send(to, 0, enet_packet_create(big.data(), big.size(), ENET_PACKET_FLAG_RELIABLE));
        }
      }
    }
    std::_Exit(0);
  }
  Until([&] { return host.Said("did not say hello"); }, 8, {host.play.get()});
  int status = 0;
  ::waitpid(visitor, &status, 0);
  std::printf("the host's peak memory grew by %ld KiB\n", PeakKiB() - before);
  EXPECT_LT(PeakKiB() - before, 8 * 1024) << "the packet was kept";
  EXPECT_FALSE(host.play->GuestPlaying());
  EXPECT_TRUE(host.Said("did not say hello")) << "the visitor stays a visitor and goes";
}

TEST_F(HostilePeer, ABurstOfRequestsNeverAnsweredLeavesTheDoorOpen) {
  const uint16_t port = FreePort();
  Player host(meshes_, Side::kHost, port, "");
  ASSERT_EQ(enet_initialize(), 0);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = port;
  // Twelve requests every half second from a fresh port each time, none of
  // them ever answered: the host's places fill with half-open connections.
  ENetHost* burst = nullptr;
  double last_burst = -1;
  const auto keep_bursting = [&] {
    if (Now() - last_burst < 0.5) return;
    if (burst) enet_host_destroy(burst);
    burst = enet_host_create(nullptr, 12, 2, 0, 0);
    ASSERT_NE(burst, nullptr);
    for (int i = 0; i < 12; ++i) enet_host_connect(burst, &address, 2, 0);
    enet_host_flush(burst);
    last_burst = Now();
  };
  for (const double start = Now(); Now() - start < 2;) {
    keep_bursting();
    host.play->Service(Now(), 5);
  }
  Player guest(meshes_, Side::kGuest, port, "");
  const double start = Now();
  while (Now() - start < 10 && guest.play->GetStage() == NetPlay::Stage::kJoining) {
    keep_bursting();
    host.play->Service(Now(), 5);
    guest.play->Service(Now(), 5);
  }
  enet_host_destroy(burst);
  enet_deinitialize();
  EXPECT_EQ(guest.play->GetStage(), NetPlay::Stage::kPlaying) << guest.play->Problem();
  EXPECT_TRUE(host.play->GuestPlaying());
}

TEST_F(HostilePeer, TextFromTheNetworkIsShortAndEscaped) {
  // A hello holds at most a line's worth; a refusal any length.
  const std::string forged = "\x1b[2J\r" + std::string(150, 'x') + "\na guest joined and flies pilot 2";
  {
    // A visitor's hello with a forged identity: the host names it.
    const uint16_t port = FreePort();
    Player host(meshes_, Side::kHost, port, "");
    RawPeer visitor(NetLink::Join("127.0.0.1", port));
    Until([&] { return visitor.connected; }, 5, {host.play.get()}, &visitor);
    visitor.link->Send(visitor.peer, Encode(HelloMessage{false, visitor.greeting.Offer(), forged}));
    Until([&] { return host.Said("refused"); }, 5, {host.play.get()}, &visitor);
    ASSERT_TRUE(host.Said("refused")) << "the forged hello was refused";
    for (const std::string& news : host.news) {
      EXPECT_FALSE(HasControls(news)) << news;
      EXPECT_LT(news.size(), 400u);
    }
  }
  {
    // A host that refuses with a forged reason: the guest's message.
    const uint16_t port = FreePort();
    RawPeer fake_host(NetLink::Host("127.0.0.1", port, 1));
    Player guest(meshes_, Side::kGuest, port, "");
    Until([&] { return !fake_host.heard.empty(); }, 5, {guest.play.get()}, &fake_host);
    ASSERT_FALSE(fake_host.heard.empty());
    fake_host.link->Send(fake_host.peer, static_cast<char>(kRefused) + forged + std::string(3000, 'x'));
    Until([&] { return guest.play->GetStage() == NetPlay::Stage::kOver; }, 5, {guest.play.get()}, &fake_host);
    const std::string& problem = guest.play->Problem();
    EXPECT_EQ(problem.rfind("the host refused this game: \\x1b[2J\\x0dxxx", 0), 0u) << problem;
    EXPECT_FALSE(HasControls(problem)) << problem;
    EXPECT_LT(problem.size(), 400u);
  }
}

}  // namespace
}  // namespace zv::net
