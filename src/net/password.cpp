#include "net/password.h"

#include <sodium.h>

#include <stdexcept>

namespace zv::net {

static_assert(crypto_auth_KEYBYTES == 32 && crypto_auth_BYTES == Password::kAnswerBytes);

Password::Password(std::string_view text) {
  if (sodium_init() < 0) throw std::runtime_error("the crypto library cannot start");
  crypto_generichash(key_.data(), key_.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                     nullptr, 0);
}

std::string Password::NewNonce() {
  if (sodium_init() < 0) throw std::runtime_error("the crypto library cannot start");
  std::string nonce(kNonceBytes, '\0');
  randombytes_buf(nonce.data(), nonce.size());
  return nonce;
}

std::string Password::Answer(std::string_view nonce) const {
  if (nonce.size() != kNonceBytes) return {};
  std::string answer(kAnswerBytes, '\0');
  crypto_auth(reinterpret_cast<unsigned char*>(answer.data()), reinterpret_cast<const unsigned char*>(nonce.data()),
              nonce.size(), key_.data());
  return answer;
}

bool Password::Accepts(std::string_view nonce, std::string_view answer) const {
  return nonce.size() == kNonceBytes && answer.size() == kAnswerBytes &&
         crypto_auth_verify(reinterpret_cast<const unsigned char*>(answer.data()),
                            reinterpret_cast<const unsigned char*>(nonce.data()), nonce.size(), key_.data()) == 0;
}

void FailedPeers::Failed(const std::string& address, double now) {
  Record& r = peers_[address];
  if (now - r.last > kIgnoredSeconds) r.failures = 0;
  ++r.failures;
  r.last = now;
  // Old records go, so that the map stays small.
  for (auto it = peers_.begin(); it != peers_.end();)
    it = now - it->second.last > kIgnoredSeconds ? peers_.erase(it) : std::next(it);
}

bool FailedPeers::Ignored(const std::string& address, double now) const {
  const auto it = peers_.find(address);
  return it != peers_.end() && it->second.failures >= kMostFailures && now - it->second.last <= kIgnoredSeconds;
}

}  // namespace zv::net
