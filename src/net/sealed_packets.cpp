/*
 * Seal numbers, encrypts and tags a message; Open checks the header, decrypts, and only then moves
 * its record of numbers on. The header travels in clear, is authenticated along with the message
 * and supplies the nonce, so both sides derive the same nonce without sending it separately. Each
 * channel counts on its own from 1, which leaves 0 to mean that nothing was sent or opened yet.
 */
#include "net/sealed_packets.h"

#include <sodium.h>

#include <array>
#include <cstring>

namespace zv::net {
namespace {

static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == Sealer::kOverhead - Sealer::kHeaderBytes);
static_assert(Sealer::kReorderWindow <= 64, "the packets seen are kept as the bits of one number");

using Nonce = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES>;

// The header as it travels: the kind, then the number.
void PutHeader(unsigned char* out, char kind, uint64_t number) {
  out[0] = static_cast<unsigned char>(kind);
  // Low byte first: number 258 travels as 2, 1 and six zeros.
  for (size_t i = 0; i < 8; ++i) out[1 + i] = static_cast<unsigned char>(number >> (8 * i));
}

uint64_t NumberOf(std::string_view packet) {
  uint64_t number = 0;
  // The cast to unsigned char keeps a byte of 128 or more from being sign-extended over the higher
  // bits.
  for (size_t i = 0; i < 8; ++i) number |= uint64_t{static_cast<unsigned char>(packet[1 + i])} << (8 * i);
  return number;
}

// The nonce is the header, padded: never the same twice under one key.
Nonce NonceOf(const unsigned char* header) {
  Nonce nonce{};
  std::memcpy(nonce.data(), header, Sealer::kHeaderBytes);
  return nonce;
}

}  // namespace

Sealer::Sealer(const SessionKeys& keys) : keys_(keys) {}

Sealer::~Sealer() {
  // A plain memset of an object about to die may be optimised away; sodium_memzero is not.
  sodium_memzero(keys_.send.data(), keys_.send.size());
  sodium_memzero(keys_.receive.data(), keys_.receive.size());
}

std::string Sealer::Seal(std::string_view message, bool reliable) {
  const uint64_t number = ++(reliable ? sent_reliable_ : sent_unreliable_);
  std::string packet(kOverhead + message.size(), '\0');
  auto* out = reinterpret_cast<unsigned char*>(packet.data());
  PutHeader(out, reliable ? kReliable : kUnreliable, number);
  const Nonce nonce = NonceOf(out);
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + kHeaderBytes, nullptr,
                                             reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                             out, kHeaderBytes, nullptr, nonce.data(), keys_.send.data());
  return packet;
}

std::optional<std::string> Sealer::Open(std::string_view packet, bool reliable) {
  // The size comes first: the header read and the subtraction of kOverhead below rely on it. A
  // packet of exactly kOverhead bytes carries an empty message.
  if (packet.size() < kOverhead || packet[0] != (reliable ? kReliable : kUnreliable)) return std::nullopt;
  const uint64_t number = NumberOf(packet);
  if (reliable && number != opened_reliable_ + 1) return std::nullopt;
  if (!reliable) {
    // With newest 100, number 36 is refused and 37 is the oldest still considered, which also
    // keeps the shift below at 63 or less.
    if (number == 0 || number + kReorderWindow <= newest_unreliable_) return std::nullopt;
    if (number <= newest_unreliable_ && (seen_unreliable_ >> (newest_unreliable_ - number)) & 1) return std::nullopt;
  }
  const auto* in = reinterpret_cast<const unsigned char*>(packet.data());
  const Nonce nonce = NonceOf(in);
  std::string message(packet.size() - kOverhead, '\0');
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(message.data()), nullptr, nullptr,
                                                 in + kHeaderBytes, packet.size() - kHeaderBytes, in, kHeaderBytes,
                                                 nonce.data(), keys_.receive.data()) != 0)
    return std::nullopt;
  // Only a packet that opened moves the numbers on.
  if (reliable) {
    opened_reliable_ = number;
  } else if (number > newest_unreliable_) {
    const uint64_t shift = number - newest_unreliable_;
    // Going from newest 10 to 13 moves the bit of 10 to place 3 and sets bit 0 for 13. A shift by
    // 64 or more is undefined in C++, so such a jump clears the window instead.
    seen_unreliable_ = (shift >= 64 ? 0 : seen_unreliable_ << shift) | 1;
    newest_unreliable_ = number;
  } else {
    seen_unreliable_ |= uint64_t{1} << (newest_unreliable_ - number);
  }
  return message;
}

}  // namespace zv::net
