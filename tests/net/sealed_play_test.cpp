// The keys of a network game and its sealed packets: a packet altered, sent
// again or sent back does not open; both sides agree on keys only with the
// same password; guesses are limited per address and in all, however many
// connections ask at once; a host that does not know the password is found
// out; and with someone on the path who alters and repeats packets and
// keeps every datagram, host, guest and watcher still end in one state and
// nothing secret crosses in the clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "assets/assimp_mesh_loader.h"
#include "free_port.h"
#include "net/sealed_packets.h"
#include "net_players.h"
#include "wire_relay.h"

namespace zv::net {
namespace {

// Keys for two ends: what one sends, the other receives.
std::pair<SessionKeys, SessionKeys> KeysForTwo() {
  SessionKeys a;
  for (size_t i = 0; i < a.send.size(); ++i) {
    a.send[i] = static_cast<unsigned char>(i);
    a.receive[i] = static_cast<unsigned char>(200 - i);
  }
  return {a, SessionKeys{a.receive, a.send}};
}

TEST(SealedPackets, OnlyTheNextUntouchedPacketOpens) {
  const auto [keys_a, keys_b] = KeysForTwo();
  Sealer a(keys_a), b(keys_b);
  std::vector<std::string> unreliable;
  for (int i = 0; i < 80; ++i) unreliable.push_back(a.Seal("I" + std::to_string(i), false));
  const std::string r1 = a.Seal("S the game", true), r2 = a.Seal("H a hash", true);
  EXPECT_EQ(r1.size(), Sealer::kOverhead + 10);
  EXPECT_EQ(r1.find("the game"), std::string::npos) << "sealed packets are encrypted";

  // Every byte of a packet changed, one at a time: none opens, and the
  // untouched packet still does afterwards.
  for (size_t i = 0; i < r1.size(); ++i) {
    std::string altered = r1;
    altered[i] = static_cast<char>(altered[i] ^ 0x20);
    EXPECT_FALSE(b.Open(altered, true)) << "byte " << i;
  }
  const struct {
    const char* what;
    const std::string& packet;
    bool reliable;
    std::optional<std::string> opens;
  } steps[] = {
      {"on the reliable channel, the second before the first", r2, true, std::nullopt},
      {"the first", r1, true, "S the game"},
      {"sent back to its sender", r2, true, std::nullopt},  // (a's own)
      {"on the other channel", r2, false, std::nullopt},
      {"the second", r2, true, "H a hash"},
      {"the first again", r1, true, std::nullopt},
      {"unreliable, out of order", unreliable[5], false, "I5"},
      {"an earlier one after it", unreliable[2], false, "I2"},
      {"the same again", unreliable[2], false, std::nullopt},
      {"the newest", unreliable[79], false, "I79"},
      {"one within the window behind it", unreliable[20], false, "I20"},
      {"one too old to tell", unreliable[10], false, std::nullopt},
      {"cut short", unreliable[78].substr(0, Sealer::kOverhead - 1), false, std::nullopt},
      {"not sealed", "I78", false, std::nullopt},
  };
  for (const auto& step : steps) {
    Sealer& opener = std::string(step.what) == "sent back to its sender" ? a : b;
    EXPECT_EQ(opener.Open(step.packet, step.reliable), step.opens) << step.what;
  }
}

TEST(KeyAgreementTest, BothSidesAgreeOnlyWithTheSamePassword) {
  const std::string salt = Password::NewSalt();
  const Password right("open sesame", salt), wrong("open sesame!", salt);
  EXPECT_NE(right.GetKey(), Password("open sesame", Password::NewSalt()).GetKey()) << "the salt counts";
  EXPECT_THROW(Password("open sesame", "short"), std::invalid_argument);
  const struct {
    const char* what;
    const Password *host, *joiner;
    bool agree;
  } cases[] = {
      {"no password", nullptr, nullptr, true},
      {"the same password", &right, &right, true},
      {"a wrong password", &right, &wrong, false},
      {"no password on one side", &right, nullptr, false},
  };
  for (const auto& c : cases) {
    const KeyAgreement host(KeyAgreement::Role::kHost), joiner(KeyAgreement::Role::kJoiner);
    const auto at_host = host.Agree(joiner.Offer(), c.host);
    const auto at_joiner = joiner.Agree(host.Offer(), c.joiner);
    ASSERT_TRUE(at_host && at_joiner) << c.what;
    EXPECT_EQ(SameProof(at_host->proof, at_joiner->proof), c.agree) << c.what;
    EXPECT_EQ(at_host->keys.send == at_joiner->keys.receive, c.agree) << c.what;
    EXPECT_EQ(at_host->keys.receive == at_joiner->keys.send, c.agree) << c.what;
    EXPECT_NE(at_host->keys.send, at_host->keys.receive) << c.what << ": one key for each direction";
  }
  const KeyAgreement host(KeyAgreement::Role::kHost);
  EXPECT_FALSE(host.Agree(std::string(KeyAgreement::kOfferBytes - 1, 'x'), nullptr)) << "an offer cut short";
  EXPECT_FALSE(host.Agree(std::string(KeyAgreement::kOfferBytes, '\0'), nullptr)) << "a key that agrees on nothing";
  // Fresh offers each time: no two sessions share keys.
  const KeyAgreement joiner(KeyAgreement::Role::kJoiner), again(KeyAgreement::Role::kJoiner);
  EXPECT_NE(joiner.Offer(), again.Offer());
}

TEST(FailedPeersTest, GuessesAreLimitedPerAddressAndInAll) {
  FailedPeers failed;
  for (int i = 0; i < FailedPeers::kMostFailures; ++i) failed.Failed("10.0.0.1", 100 + i);
  EXPECT_TRUE(failed.Ignored("10.0.0.1", 110));
  EXPECT_FALSE(failed.Ignored("10.0.0.2", 110));
  EXPECT_FALSE(failed.Ignored("10.0.0.1", 102 + FailedPeers::kIgnoredSeconds + 1)) << "a minute after the last";
  for (size_t i = 0; i + FailedPeers::kMostFailures < FailedPeers::kMostFailuresInAll; ++i) {
    EXPECT_FALSE(failed.Exhausted(110));
    failed.Failed("10.1.0." + std::to_string(i), 110);
  }
  EXPECT_TRUE(failed.Exhausted(110)) << "many addresses, one failure each";
  EXPECT_TRUE(failed.Exhausted(100 + FailedPeers::kIgnoredSeconds)) << "for a minute from the oldest";
  EXPECT_FALSE(failed.Exhausted(110 + FailedPeers::kIgnoredSeconds + 1));
}

class SealedPlay : public ::testing::Test {
 protected:
  AssimpMeshLoader meshes_;
};

// Wrong answers sent together over many connections from one address cost
// three guesses, as one at a time would; the address is then refused.
TEST_F(SealedPlay, GuessesOverManyConnectionsAtOnceAreLimited) {
  const uint16_t port = FreePort();
  Player host(meshes_, Side::kHost, port, "correct horse");
  std::vector<std::unique_ptr<RawPeer>> guessers;
  for (int i = 0; i < 6; ++i) guessers.push_back(std::make_unique<RawPeer>(NetLink::Join("127.0.0.1", port)));
  const auto all = [&](const std::function<bool(RawPeer&)>& done) {
    const double start = Now();
    while (Now() - start < 10 && !std::all_of(guessers.begin(), guessers.end(), [&](auto& g) { return done(*g); })) {
      host.play->Service(Now(), 2);
      for (auto& g : guessers) g->Poll();
    }
  };
  all([](RawPeer& g) { return g.connected; });
  for (auto& g : guessers) g->Hello();
  all([](RawPeer& g) { return !g.heard.empty(); });
  // Each answers with a guess's proof, all before the host reads any.
  const std::string salt = DecodeChallenge(guessers[0]->heard.back())->salt;
  const Password guess("battery staple", salt);
  for (auto& g : guessers) ASSERT_TRUE(g->Answer(&guess));
  all([](RawPeer& g) { return g.heard.size() >= 2; });
  long wrong = 0, refused = 0;
  for (auto& g : guessers) {
    wrong += g->heard.back() == std::string(1, kRefused) + "wrong password";
    refused += g->heard.back() == std::string(1, kRefused) + "too many wrong passwords lately: try again in a minute";
  }
  EXPECT_EQ(wrong, FailedPeers::kMostFailures);
  EXPECT_EQ(refused, 6 - FailedPeers::kMostFailures);
  EXPECT_FALSE(host.play->GuestPlaying());
}

TEST_F(SealedPlay, AHostThatDoesNotKnowThePasswordIsFoundOut) {
  const uint16_t port = FreePort();
  RawPeer fake_host(NetLink::Host("127.0.0.1", port, 1));
  Player guest(meshes_, Side::kGuest, port, "the real one");
  Until([&] { return !fake_host.heard.empty(); }, 5, {guest.play.get()}, &fake_host);
  const std::optional<HelloMessage> hello = DecodeHello(fake_host.heard.at(0));
  ASSERT_TRUE(hello);
  // It plays the host with a guess, takes the guest's answer and sends a
  // welcome under the keys its guess makes.
  const std::string salt = Password::NewSalt();
  const Password guess("a guess", salt);
  const KeyAgreement ours(KeyAgreement::Role::kHost);
  const auto agreed = ours.Agree(hello->offer, &guess);
  ASSERT_TRUE(agreed);
  fake_host.link->Send(fake_host.peer, Encode(ChallengeMessage{ours.Offer(), salt}));
  Until([&] { return fake_host.heard.size() >= 2; }, 10, {guest.play.get()}, &fake_host);
  ASSERT_EQ(fake_host.heard.size(), 2u);
  EXPECT_FALSE(SameProof(DecodeAnswer(fake_host.heard[1])->proof, agreed->proof));
  fake_host.link->Secure(fake_host.peer, agreed->keys, false);
  fake_host.link->Send(fake_host.peer, std::string(1, kWelcome));
  Until([&] { return guest.play->GetStage() == NetPlay::Stage::kOver; }, 5, {guest.play.get()}, &fake_host);
  EXPECT_EQ(guest.play->Problem(), "the host does not know this password");
}

// What a listener on the path learns: every message after the handshake's
// three (hello, challenge, answer) and a refusal is sealed; neither the
// password nor its key crosses.
void ExpectNothingSecretInTheClear(const WireRelay& relay, const std::string& password) {
  std::optional<std::string> salt;
  size_t clear = 0;
  for (const auto* way : {&relay.to_host, &relay.to_joiner})
    for (const std::string& datagram : *way) {
      EXPECT_EQ(datagram.find(password), std::string::npos);
      for (const WireMessage& m : MessagesIn(datagram)) {
        const std::string bytes = datagram.substr(m.offset, m.size);
        if (!m.first_piece || (m.channel == 1 && m.size == 1)) continue;  // the middle of a message, a heartbeat
        if (bytes[0] == kChallenge) salt = DecodeChallenge(bytes)->salt;
        if (Sealer::IsSealed(bytes)) continue;
        ++clear;
        EXPECT_NE(std::string("VCA").find(bytes[0]), std::string::npos) << "a message in the clear: " << bytes[0];
      }
    }
  // Each clear message may have been resent a few times.
  EXPECT_GE(clear, 3u);
  ASSERT_TRUE(salt) << "the challenge crossed";
  const Password::Key key = Password(password, *salt).GetKey();
  const std::string key_bytes(key.begin(), key.end());
  for (const auto* way : {&relay.to_host, &relay.to_joiner})
    for (const std::string& datagram : *way) EXPECT_EQ(datagram.find(key_bytes), std::string::npos);
}

// Plays host, guest (through the relay) and a watcher for `ticks` ticks at
// the real clock's pace at most, then closes the game and runs every side
// to the close.
void PlayAndClose(Player& host, Player& guest, Player& watcher, WireRelay& relay, long ticks) {
  const std::vector<NetPlay*> plays = {host.play.get(), guest.play.get(), watcher.play.get()};
  const auto turn = [&] {
    for (NetPlay* p : plays) p->Service(Now(), 1);
    relay.Pump();
  };
  for (const double start = Now(); Now() - start < 15 && !(host.play->GuestPlaying() && host.play->Watchers() == 1);)
    turn();
  ASSERT_TRUE(host.play->GuestPlaying() && host.play->Watchers() == 1);
  KeySet begin{}, fire{};
  begin[static_cast<size_t>(Key::Return)] = begin[static_cast<size_t>(Key::MenuChoose)] = true;
  fire[static_cast<size_t>(Key::U)] = fire[static_cast<size_t>(Key::Right)] = true;
  const double start = Now();
  long host_ticks = 0, guest_ticks = 0;
  while (Now() - start < 60) {
    turn();
    if (host_ticks >= ticks) host.play->RequestClose();
    const double due = (Now() - start) * 60;
    if (host_ticks < due && host.play->CanRun()) host.play->Run(host_ticks++ < 10 ? begin : fire);
    if (guest_ticks < due && guest.play->CanRun()) guest.play->Run(guest_ticks++ % 40 < 20 ? fire : KeySet{});
    // A watcher keeps a few ticks in hand until the close.
    const bool closing = host_ticks >= ticks;
    while (watcher.play->CanRun() && (closing || watcher.play->Lead() < 0)) watcher.play->Run(KeySet{});
    const bool guest_done = guest.play->Finished() || guest.play->GetStage() == NetPlay::Stage::kOver;
    if (host.play->Finished() && guest_done && watcher.play->Finished()) break;
  }
}

uint64_t StateHash(const Player& p) {
  Checkpoint point;
  p.stepper.Save(point);
  return p.stepper.GetGame().StateHashOf(point.game);
}

TEST_F(SealedPlay, AlteredAndRepeatedPacketsAreDroppedAndEverySideEndsInOneState) {
  const struct {
    const char* what;
    bool alter;
    size_t resend_every;
  } cases[] = {{"every fifth unreliable message altered", true, 0}, {"old datagrams sent again", false, 3}};
  const std::string password = "swordfish";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint16_t port = FreePort();
    Player host(meshes_, Side::kHost, port, password);
    WireRelay relay(port);
    size_t unreliable = 0;
    if (c.alter)
      relay.alter = [&](std::string& datagram) {
        for (const WireMessage& m : MessagesIn(datagram))
          if (m.channel == 1 && m.size > 1 && ++unreliable % 5 == 0) datagram[m.offset + m.size - 1] ^= 1;
      };
    relay.resend_every = c.resend_every;
    Player guest(meshes_, Side::kGuest, relay.Port(), password);
    Player watcher(meshes_, Side::kWatcher, port, password);
    PlayAndClose(host, guest, watcher, relay, 180);
    for (const Player* p : {&host, &guest, &watcher}) {
      EXPECT_TRUE(p->play->Finished());
      EXPECT_TRUE(p->play->Problem().empty()) << p->play->Problem();
    }
    EXPECT_GE(host.play->GetRollback()->Confirmed(), 180);
    EXPECT_EQ(StateHash(guest), StateHash(host));
    EXPECT_EQ(StateHash(watcher), StateHash(host));
    const std::string summary = host.play->Summary(3);
    std::printf("%s: %s\n", c.what, summary.c_str());
    if (c.alter) {
      EXPECT_NE(summary.find("packets that did not open"), std::string::npos) << summary;
    }
    if (c.resend_every) {
      EXPECT_GT(relay.resent, 20u);
    }
    ExpectNothingSecretInTheClear(relay, password);
  }
}

// A reliable message that does not open leaves a hole in what follows: the
// guest who sent it is dropped, and the host and watcher play on.
TEST_F(SealedPlay, AGuestWhoseReliableMessageDoesNotOpenIsDroppedAndTheOthersPlayOn) {
  const uint16_t port = FreePort();
  Player host(meshes_, Side::kHost, port, "");
  WireRelay relay(port);
  bool altered = false;
  relay.alter = [&](std::string& datagram) {
    for (const WireMessage& m : MessagesIn(datagram))
      if (!altered && m.reliable && m.channel == 0 && Sealer::IsSealed(datagram.substr(m.offset, 1))) {
        datagram[m.offset + m.size - 1] ^= 1;
        altered = true;
      }
  };
  Player guest(meshes_, Side::kGuest, relay.Port(), "");
  Player watcher(meshes_, Side::kWatcher, port, "");
  PlayAndClose(host, guest, watcher, relay, 240);
  EXPECT_TRUE(altered) << "the guest sent a state hash";
  EXPECT_TRUE(host.Said("dropped the guest: a packet from it did not open"));
  EXPECT_FALSE(host.play->GuestPlaying());
  EXPECT_TRUE(host.play->Problem().empty()) << host.play->Problem();
  EXPECT_TRUE(watcher.play->Finished());
  EXPECT_TRUE(watcher.play->Problem().empty()) << watcher.play->Problem();
  EXPECT_EQ(StateHash(watcher), StateHash(host));
}

}  // namespace
}  // namespace zv::net
