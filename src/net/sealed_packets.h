// The packets of a connection once its keys are agreed: each one encrypted
// and authenticated under the key of its direction, and numbered. A packet
// altered on the way, sent back to its sender, or sent again (on the
// reliable channel: any but the next in order; on the unreliable one: any
// seen already or too old to tell) does not open.
//   sealed packet: kind (1 byte), number (8, little-endian), the message
//   encrypted, its 16-byte tag
// The kind says the channel, and enters the packet's nonce with the number:
// no packet opens on the other channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/key_agreement.h"

namespace zv::net {

class Sealer {
 public:
  static constexpr char kReliable = 'E';
  static constexpr char kUnreliable = 'U';
  static constexpr size_t kHeaderBytes = 1 + 8;
  static constexpr size_t kOverhead = kHeaderBytes + 16;
  // How far back an unreliable packet may come after a later one.
  static constexpr uint64_t kReorderWindow = 64;

  explicit Sealer(const SessionKeys& keys);
  ~Sealer();
  Sealer(const Sealer&) = delete;
  Sealer& operator=(const Sealer&) = delete;

  static bool IsSealed(std::string_view packet) {
    return !packet.empty() && (packet[0] == kReliable || packet[0] == kUnreliable);
  }
  std::string Seal(std::string_view message, bool reliable);
  // The message; nothing when the packet does not open (see above).
  std::optional<std::string> Open(std::string_view packet, bool reliable);

 private:
  SessionKeys keys_;
  uint64_t sent_reliable_ = 0, sent_unreliable_ = 0;  // the numbers of the last sent
  uint64_t opened_reliable_ = 0;                      // the number of the last opened
  uint64_t newest_unreliable_ = 0;                    // the highest opened
  uint64_t seen_unreliable_ = 0;  // bit i: newest_unreliable_ - i was opened
};

}  // namespace zv::net
