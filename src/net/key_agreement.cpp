/*
 * Turns two exchanged offers into session keys and a proof, using libsodium. The constructor makes
 * the key pair and offer; Agree runs the key exchange for its role and feeds the raw results to
 * Derive three times, once per purpose. Both ends must hash the same bytes in the same order, so
 * everything is sorted by host and joiner, not by own and theirs.
 */
#include "net/key_agreement.h"

#include <sodium.h>

#include <stdexcept>

namespace zv::net {
namespace {

// The header writes these sizes as plain numbers, and the library fills the arrays through bare
// pointers, so a mismatch must stop the build.
static_assert(crypto_kx_PUBLICKEYBYTES == KeyAgreement::kPublicKeyBytes && crypto_kx_SECRETKEYBYTES == 32 &&
              crypto_kx_SESSIONKEYBYTES == 32);
static_assert(crypto_generichash_KEYBYTES == Password::kKeyBytes);

using Bytes = std::array<unsigned char, 32>;

const unsigned char* Raw(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// A key for one purpose: a keyed hash (by the password's key, if any) of
// the purpose, both raw exchange keys and both offers.
Bytes Derive(std::string_view purpose, const Bytes& to_host, const Bytes& to_joiner, std::string_view joiner_offer,
             std::string_view host_offer, const Password* password) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, password ? password->GetKey().data() : nullptr,
                          password ? password->GetKey().size() : 0, 32);
  // No separators are needed: all after the purpose has a fixed length (32 + 32 + 64 + 64 = 192
  // bytes), so "to the host" hashes 203 bytes and "to the joiner" 205.
  crypto_generichash_update(&state, Raw(purpose), purpose.size());
  crypto_generichash_update(&state, to_host.data(), to_host.size());
  crypto_generichash_update(&state, to_joiner.data(), to_joiner.size());
  crypto_generichash_update(&state, Raw(joiner_offer), joiner_offer.size());
  crypto_generichash_update(&state, Raw(host_offer), host_offer.size());
  Bytes out{};
  crypto_generichash_final(&state, out.data(), out.size());
  return out;
}

}  // namespace

KeyAgreement::KeyAgreement(Role role) : role_(role) {
  // Must precede the key pair and nonce; a repeated start returns 1, which is no failure.
  if (sodium_init() < 0) throw std::runtime_error("the crypto library cannot start");
  crypto_kx_keypair(public_.data(), secret_.data());
  offer_.assign(reinterpret_cast<const char*>(public_.data()), public_.size());
  offer_.resize(kOfferBytes);
  randombytes_buf(offer_.data() + kPublicKeyBytes, kNonceBytes);
}

// Unlike a plain memset, this wipe is not optimized away.
KeyAgreement::~KeyAgreement() { sodium_memzero(secret_.data(), secret_.size()); }

std::optional<KeyAgreement::Agreed> KeyAgreement::Agree(std::string_view their_offer,
                                                        const Password* password) const {
  // The exchange below reads 32 bytes from the offer without knowing its length.
  if (their_offer.size() != kOfferBytes) return std::nullopt;
  Bytes to_host{}, to_joiner{};
  // The library's client takes its receive key first, as does its server, so the two calls name
  // the buffers in opposite order and both ends fill to_host and to_joiner alike.
  const int failed = role_ == Role::kJoiner
                         ? crypto_kx_client_session_keys(to_joiner.data(), to_host.data(), public_.data(),
                                                         secret_.data(), Raw(their_offer))
                         : crypto_kx_server_session_keys(to_host.data(), to_joiner.data(), public_.data(),
                                                         secret_.data(), Raw(their_offer));
  if (failed != 0) return std::nullopt;
  const std::string_view joiner_offer = role_ == Role::kJoiner ? std::string_view(offer_) : their_offer;
  const std::string_view host_offer = role_ == Role::kHost ? std::string_view(offer_) : their_offer;
  Agreed out;
  // A wrong password is not noticed here: the keys and proof simply come out different from the
  // other side's.
  const Bytes host_bound = Derive("to the host", to_host, to_joiner, joiner_offer, host_offer, password);
  const Bytes joiner_bound = Derive("to the joiner", to_host, to_joiner, joiner_offer, host_offer, password);
  const Bytes proof = Derive("the joiner's proof", to_host, to_joiner, joiner_offer, host_offer, password);
  out.keys.send = role_ == Role::kJoiner ? host_bound : joiner_bound;
  out.keys.receive = role_ == Role::kJoiner ? joiner_bound : host_bound;
  out.proof.assign(reinterpret_cast<const char*>(proof.data()), proof.size());
  sodium_memzero(to_host.data(), to_host.size());
  sodium_memzero(to_joiner.data(), to_joiner.size());
  return out;
}

bool SameProof(std::string_view a, std::string_view b) {
  // Sizes go first, since sodium_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zv::net
