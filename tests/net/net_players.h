// Network games in one process for the tests: each side's runner and
// network play, bare connections that say what a test wants, and a loop
// that services them all.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "net/handshake.h"
#include "net/messages.h"
#include "net/net_play.h"
#include "sim/runner.h"

namespace zv::net {

inline double Now() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// This process's resident memory.
inline long ResidentKiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// One side's game and network play.
struct Player {
  Player(MeshLoader& meshes, Side side, uint16_t port, const std::string& password)
      : runner(Build::Full, meshes),
        stepper(runner.GetGame(), runner.Player().Driver(), runner.Keys(), runner.WallClock(), {}) {
    NetOptions options;
    options.password = password;
    options.tell = [this](const std::string& text) { news.push_back(text); };
    play = side == Side::kHost    ? NetPlay::Host(options, "127.0.0.1", port, stepper)
           : side == Side::kGuest ? NetPlay::Join(options, "127.0.0.1", port, stepper)
                                  : NetPlay::Watch(options, "127.0.0.1", port, stepper);
  }
  bool Said(const std::string& words) const {
    for (const std::string& n : news)
      if (n.find(words) != std::string::npos) return true;
    return false;
  }
  sim::Runner runner;
  GameStepper stepper;
  std::unique_ptr<NetPlay> play;
  std::vector<std::string> news;
};

// A bare connection that keeps itself alive and says nothing of its own
// (a test may have it say anything); it keeps what it is told.
struct RawPeer {
  explicit RawPeer(std::unique_ptr<NetLink> l) : link(std::move(l)) {}
  void Poll() {
    const LinkEvent e = link->Poll(5);
    if (e.kind == LinkEvent::kConnected) {
      connected = true;
      peer = e.peer;
    }
    if (e.kind == LinkEvent::kDisconnected) connected = false;
    if (e.kind == LinkEvent::kMessage) heard.push_back(e.message);
  }
  // Says hello to the host as a joiner of this build would.
  void Hello(bool watcher = false) {
    link->Send(peer, Encode(HelloMessage{watcher, greeting.Offer(), Identity(Build::Full)}));
  }
  // Answers the host's challenge, the last thing heard, with the proof for
  // `password` (none: the host has none); from then on what this peer
  // sends is sealed. False when the challenge cannot be read.
  bool Answer(const Password* password = nullptr) {
    const std::optional<ChallengeMessage> challenge = heard.empty() ? std::nullopt : DecodeChallenge(heard.back());
    if (!challenge) return false;
    const std::optional<KeyAgreement::Agreed> agreed = greeting.Agree(challenge->offer, password);
    if (!agreed) return false;
    link->Send(peer, Encode(AnswerMessage{agreed->proof}));
    link->Secure(peer, agreed->keys, true);
    return true;
  }
  std::unique_ptr<NetLink> link;
  bool connected = false;
  PeerId peer = 0;
  std::vector<std::string> heard;
  KeyAgreement greeting{KeyAgreement::Role::kJoiner};
};

// Services everything until `done` or `seconds` have passed; the time taken.
inline double Until(const std::function<bool()>& done, double seconds, const std::vector<NetPlay*>& plays,
             RawPeer* raw = nullptr) {
  const double start = Now();
  while (!done() && Now() - start < seconds) {
    for (NetPlay* p : plays) p->Service(Now(), 5);
    if (raw) raw->Poll();
  }
  return Now() - start;
}

}  // namespace zv::net
