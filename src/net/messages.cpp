/*
 * Packs messages into bytes and reads them back. Each begins with its type byte; the handshake's
 * messages are then joined strings cut apart by fixed lengths, while the others go through
 * SnapshotWriter and SnapshotReader, so each Encode and its decoder must keep the same field
 * order. Decoders check type and size before reading fields. Most answer a bad message with
 * nullopt, but DecodeStart throws SnapshotError.
 */
#include "net/messages.h"

#include <cmath>
#include <cstring>

#include "core/snapshot.h"
#include "replay/script.h"

namespace zv::net {
namespace {

std::string Bytes(MessageType type, const std::vector<std::byte>& body) {
  // The string is filled with the type byte throughout, then all but the first byte is overwritten
  // by the body.
  std::string out(1 + body.size(), type);
  if (!body.empty()) std::memcpy(out.data() + 1, body.data(), body.size());
  return out;
}

std::span<const std::byte> Body(std::string_view message) {
  // The message must not be empty, or size() - 1 would wrap round; the decoders check that first.
  return {reinterpret_cast<const std::byte*>(message.data()) + 1, message.size() - 1};
}

// A count of inputs, then the inputs: the message's end.
void PutInputs(SnapshotWriter& out, const std::vector<InputBits>& inputs) {
  // The count travels in one byte, and GetInputs refuses more than kMostInputsPerMessage, so
  // callers must split longer runs.
  out.Put(static_cast<uint8_t>(inputs.size()));
  for (const InputBits bits : inputs) out.Put(bits);
}

// False when the count is more than a message may carry or the message
// does not end with the inputs counted.
bool GetInputs(SnapshotReader& in, std::vector<InputBits>& inputs) {
  const size_t count = in.Get<uint8_t>();
  // Checked before anything is resized or read: a count of 3 needs exactly three inputs left,
  // neither fewer nor more.
  if (count > kMostInputsPerMessage || in.Left() != count * sizeof(InputBits)) return false;
  inputs.resize(count);
  for (InputBits& bits : inputs) bits = in.Get<InputBits>();
  return true;
}

// A clock the game can run on: times within the runner's limits, and the
// wall clock where the fixed clock's last tick ended (later by a pause at
// most). Anything else would have the game walk billions of ticks or never
// reach the next.
bool PossibleClock(const Checkpoint& point) {
  const auto within = [](double t) { return std::isfinite(t) && std::abs(t) <= sim::kMostSeconds; };
  if (!within(point.wall)) return false;
  // A fixed clock not started yet starts from tick 0 (its first tick would
  // end where a tick far ahead ends, and the game walk there).
  if (!point.ticks.ticking) return point.ticks.tick == 0;
  // Bounding origin and tick first keeps the sum below finite and meaningful.
  if (!within(point.ticks.origin) || point.ticks.tick < 0 || point.ticks.tick > kMostTick) return false;
  const double tick_end = point.ticks.origin + static_cast<double>(point.ticks.tick) / TickDriver::kTicksPerSecond;
  // With origin 10 and three seconds' worth of ticks, tick_end is 13, and a wall time from 12 to
  // 73 passes. The second below leaves some slack; the minute above leaves room for a pause.
  return point.wall >= tick_end - 1 && point.wall <= tick_end + 60;
}

}  // namespace

std::string Encode(const HelloMessage& m) {
  // The cast is needed because std::string's operator+ takes a char, not the enum. The offer must
  // have its full length, as no length is written.
  return static_cast<char>(m.watcher ? kWatchHello : kHello) + m.offer + m.identity;
}

std::optional<HelloMessage> DecodeHello(std::string_view message) {
  constexpr size_t kHead = 1 + KeyAgreement::kOfferBytes;
  // The head is 1 + 64 = 65 bytes, so sizes 65 to 265 pass; an empty identity is accepted here.
  if (message.size() < kHead || message.size() > kHead + kMostIdentity ||
      (message[0] != kHello && message[0] != kWatchHello))
    return std::nullopt;
  return HelloMessage{message[0] == kWatchHello, std::string(message.substr(1, KeyAgreement::kOfferBytes)),
                      std::string(message.substr(kHead))};
}

std::string Encode(const ChallengeMessage& m) { return static_cast<char>(kChallenge) + m.offer + m.salt; }

std::optional<ChallengeMessage> DecodeChallenge(std::string_view message) {
  constexpr size_t kHead = 1 + KeyAgreement::kOfferBytes;
  // Only two sizes are possible: 65 bytes means no password, and substr(kHead) then gives an empty
  // salt; otherwise the whole salt must follow.
  if ((message.size() != kHead && message.size() != kHead + Password::kSaltBytes) || message[0] != kChallenge)
    return std::nullopt;
  return ChallengeMessage{std::string(message.substr(1, KeyAgreement::kOfferBytes)),
                          std::string(message.substr(kHead))};
}

std::string Encode(const AnswerMessage& m) { return static_cast<char>(kAnswer) + m.proof; }

std::optional<AnswerMessage> DecodeAnswer(std::string_view message) {
  if (message.size() != 1 + KeyAgreement::kProofBytes || message[0] != kAnswer) return std::nullopt;
  return AnswerMessage{std::string(message.substr(1))};
}

std::string Encode(const InputsMessage& m) {
  std::vector<std::byte> body;
  SnapshotWriter out(body);
  out.Put(m.tick);
  out.Put(m.acked);
  out.Put(m.first);
  PutInputs(out, m.inputs);
  out.Finish();
  return Bytes(kInputs, body);
}

std::optional<InputsMessage> DecodeInputs(std::string_view message) {
  // The head is 1 + 12 + 1 = 14 bytes, enough for the three ticks and the count; GetInputs judges
  // the rest. A message with no inputs still passes, bringing its tick and acknowledgement.
  if (message.size() < kInputsHead || message[0] != kInputs) return std::nullopt;
  SnapshotReader in(Body(message));
  InputsMessage m;
  m.tick = in.Get<uint32_t>();
  m.acked = in.Get<uint32_t>();
  m.first = in.Get<uint32_t>();
  if (!GetInputs(in, m.inputs)) return std::nullopt;
  return m;
}

std::string Encode(const WatchedMessage& m) {
  std::vector<std::byte> body;
  SnapshotWriter out(body);
  out.Put(m.first);
  PutInputs(out, m.inputs);
  out.Finish();
  return Bytes(kWatched, body);
}

std::optional<WatchedMessage> DecodeWatched(std::string_view message) {
  constexpr size_t kHead = 1 + sizeof(uint32_t) + 1;
  if (message.size() < kHead || message[0] != kWatched) return std::nullopt;
  SnapshotReader in(Body(message));
  WatchedMessage m;
  m.first = in.Get<uint32_t>();
  // Unlike DecodeInputs, this refuses an empty list, since such a message would tell a watcher
  // nothing.
  if (!GetInputs(in, m.inputs) || m.inputs.empty()) return std::nullopt;
  return m;
}

std::string Encode(const StartMessage& m) {
  std::vector<std::byte> body;
  SnapshotWriter out(body);
  out.PutString(m.identity);
  // Ticks are cast to a fixed 64 bits and flags to one byte, so the layout does not hang on the
  // fields' own types.
  out.Put(static_cast<int64_t>(m.tick));
  out.Put(static_cast<int64_t>(m.guest_from));
  out.Put(static_cast<uint8_t>(m.point.ticks.ticking));
  out.Put(m.point.ticks.origin);
  out.Put(static_cast<int64_t>(m.point.ticks.tick));
  out.Put(BitsOf(m.point.keys.Held()));
  out.Put(BitsOf(m.point.keys.Tapped()));
  out.Put(static_cast<uint8_t>(m.point.keys.Ticking()));
  out.Put(m.point.wall);
  out.Put(static_cast<uint32_t>(m.point.game.size()));
  std::memcpy(out.Claim(m.point.game.size()), m.point.game.data(), m.point.game.size());
  out.Finish();
  return Bytes(kStart, body);
}

StartMessage DecodeStart(std::string_view message) {
  if (message.empty() || message[0] != kStart) throw SnapshotError("not a start message");
  SnapshotReader in(Body(message));
  StartMessage m;
  m.identity.assign(in.GetString());
  m.tick = in.Get<int64_t>();
  m.guest_from = in.Get<int64_t>();
  // With tick 100, guest_from may be 101 or later, or 0 for a watcher; 100 is refused, since the
  // snapshot already includes that tick.
  if (m.tick < 0 || m.tick > kMostTick || (m.guest_from != 0 && (m.guest_from <= m.tick || m.guest_from > kMostTick)))
    throw SnapshotError("the start message's ticks are damaged");
  m.point.ticks.ticking = in.GetBool();
  m.point.ticks.origin = in.Get<double>();
  m.point.ticks.tick = in.Get<int64_t>();
  // Declarators are evaluated left to right, so held is read before tapped. Reading both inside
  // the call below would leave their order to the compiler.
  const InputBits held = in.Get<InputBits>(), tapped = in.Get<InputBits>();
  m.point.keys.Set(KeysOf(held), KeysOf(tapped), in.GetBool());
  m.point.wall = in.Get<double>();
  if (!PossibleClock(m.point)) throw SnapshotError("the start message's clock is damaged");
  const size_t size = in.GetCount(1);
  const std::byte* game = in.Take(size);
  m.point.game.assign(game, game + size);
  // Bytes left over mean that the size field and the message disagree.
  if (in.Left() != 0) throw SnapshotError("the start message is longer than it says");
  return m;
}

std::string Encode(const HashMessage& m) {
  std::vector<std::byte> body;
  SnapshotWriter out(body);
  out.Put(static_cast<int64_t>(m.tick));
  out.Put(m.hash);
  out.Finish();
  return Bytes(kHash, body);
}

std::optional<HashMessage> DecodeHash(std::string_view message) {
  // The body is exactly 8 bytes of tick and 8 of hash, so a valid message has 17 bytes.
  if (message.size() != 1 + 16 || message[0] != kHash) return std::nullopt;
  SnapshotReader in(Body(message));
  HashMessage m;
  m.tick = in.Get<int64_t>();
  m.hash = in.Get<uint64_t>();
  return m;
}

}  // namespace zv::net
