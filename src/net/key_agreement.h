// How the two ends of a connection agree on its keys. Each sends its offer
// in the clear: a fresh public key and a fresh nonce. From its own secret
// key and the other's offer each side makes the same two session keys, one
// for each direction; they are bound to both offers and, with a password,
// to the password's key, so that only sides that know the password share
// them. The joiner proves that it knows the password with a code made the
// same way: a listener who never had the exchange's secret can neither use
// the code nor try guesses against it; a false host can try guesses only at
// the password key's cost each. The host proves it with its first sealed
// message, which only the right keys open.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "net/password.h"

namespace zv::net {

struct SessionKeys {
  std::array<unsigned char, 32> send{}, receive{};
};

class KeyAgreement {
 public:
  enum class Role { kHost, kJoiner };
  static constexpr size_t kPublicKeyBytes = 32;
  static constexpr size_t kNonceBytes = 32;
  static constexpr size_t kOfferBytes = kPublicKeyBytes + kNonceBytes;
  static constexpr size_t kProofBytes = 32;

  // A fresh key pair and nonce (throws std::runtime_error when the crypto
  // library cannot start).
  explicit KeyAgreement(Role role);
  ~KeyAgreement();
  KeyAgreement(const KeyAgreement&) = delete;
  KeyAgreement& operator=(const KeyAgreement&) = delete;

  // This side's public key and nonce.
  const std::string& Offer() const { return offer_; }

  struct Agreed {
    SessionKeys keys;
    std::string proof;  // the joiner's proof (kProofBytes)
  };
  // The session's keys with the other side's offer and the password's key
  // (none: no password); nothing for an offer of the wrong size or a public
  // key that agrees on nothing.
  std::optional<Agreed> Agree(std::string_view their_offer, const Password* password) const;

 private:
  Role role_;
  std::array<unsigned char, kPublicKeyBytes> public_{};
  std::array<unsigned char, 32> secret_{};
  std::string offer_;
};

// Proofs compared in a time that does not depend on where they differ.
bool SameProof(std::string_view a, std::string_view b);

}  // namespace zv::net
