// The messages of a network game. Each is one packet whose first byte says
// what it is; all but the inputs travel reliable and in order. The first
// three each way go in the clear, and a refusal; once the host lets a peer
// in, every message is sealed (see Sealer).
//   'V' hello       a guest's key agreement offer, then its build and version
//                   ("full build 1.0.0 (...)")
//   'L' watch hello the same from a watcher
//   'C' challenge   the host's offer, then the password's salt if it has one
//   'A' answer      the joiner's proof of the agreed keys (and the password)
//   'W' welcome     the host lets the peer in: the start follows
//   'S' start       the host's build, the join tick and the snapshot to start from
//   'R' refused     why the host turns the peer away (it leaves then)
//   'H' hash        the state hash after a confirmed tick
//   'I' inputs      unreliable: a side's tick, the last tick of the other's
//                   input it has, and its own inputs from a tick on
//   'K' watched     to a watcher: the confirmed inputs from a tick on
// Reading is strict: a message of the wrong size or with a bad count is
// refused, so none costs more than a small multiple of its size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/game_stepper.h"
#include "net/key_agreement.h"
#include "net/tick_input.h"

namespace zv::net {

enum MessageType : char {
  kHello = 'V',
  kWatchHello = 'L',
  kChallenge = 'C',
  kAnswer = 'A',
  kWelcome = 'W',
  kStart = 'S',
  kRefused = 'R',
  kHash = 'H',
  kInputs = 'I',
  kWatched = 'K',
};

struct HelloMessage {
  bool watcher = false;
  std::string offer;     // KeyAgreement::kOfferBytes
  std::string identity;  // at most kMostIdentity bytes
};
inline constexpr size_t kMostIdentity = 200;
std::string Encode(const HelloMessage& m);
std::optional<HelloMessage> DecodeHello(std::string_view message);

struct ChallengeMessage {
  std::string offer;  // KeyAgreement::kOfferBytes
  std::string salt;   // Password::kSaltBytes; empty: no password
};
std::string Encode(const ChallengeMessage& m);
std::optional<ChallengeMessage> DecodeChallenge(std::string_view message);

struct AnswerMessage {
  std::string proof;  // KeyAgreement::kProofBytes
};
std::string Encode(const AnswerMessage& m);
std::optional<AnswerMessage> DecodeAnswer(std::string_view message);

// The most inputs one inputs message carries: more than a side can run
// ahead of what the other has acknowledged.
inline constexpr size_t kMostInputsPerMessage = 64;
// The largest messages a peer sends the host: every one fits the host's
// transport limit, sealed (net_link.cpp).
inline constexpr size_t kInputsHead = 1 + 3 * sizeof(uint32_t) + 1;
inline constexpr size_t kLargestInputsMessage = kInputsHead + kMostInputsPerMessage * sizeof(InputBits);
inline constexpr size_t kLargestHello = 1 + KeyAgreement::kOfferBytes + kMostIdentity;

struct InputsMessage {
  uint32_t tick = 0;   // the sender's last tick run
  uint32_t acked = 0;  // the last tick of the receiver's input the sender has
  uint32_t first = 0;  // the tick of inputs[0]
  std::vector<InputBits> inputs;
};
std::string Encode(const InputsMessage& m);
std::optional<InputsMessage> DecodeInputs(std::string_view message);

struct WatchedMessage {
  uint32_t first = 0;  // the tick of inputs[0]
  std::vector<InputBits> inputs;  // at most kMostInputsPerMessage
};
std::string Encode(const WatchedMessage& m);
std::optional<WatchedMessage> DecodeWatched(std::string_view message);

// The last tick a session may reach (over a year of play): ticks travel
// as 32-bit numbers in the inputs.
inline constexpr int64_t kMostTick = int64_t{1} << 31;
static_assert(kMostTick + (int64_t{1} << 16) < int64_t{1} << 32, "the ticks a little past the last fit too");

struct StartMessage {
  std::string identity;  // the host's build and version
  int64_t tick = 0;         // the snapshot is the game after this tick
  int64_t guest_from = 0;   // the first tick the guest flies (0: a watcher)
  Checkpoint point;      // its game, fixed clock, keys and wall time
};
std::string Encode(const StartMessage& m);
// Throws SnapshotError when the message is damaged or holds ticks or a
// clock the game cannot run on (the game's snapshot itself is checked when
// it is restored).
StartMessage DecodeStart(std::string_view message);

struct HashMessage {
  int64_t tick = 0;
  uint64_t hash = 0;
};
std::string Encode(const HashMessage& m);
std::optional<HashMessage> DecodeHash(std::string_view message);

}  // namespace zv::net
