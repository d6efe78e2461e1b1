/*
 * Derives a fixed-size key from a password and salt with libsodium, and counts failed attempts by
 * address and overall. Failed alone changes the counts, dropping expired ones first; Ignored and
 * Exhausted only read, so they test ages themselves. The caller's times must not run backwards, as
 * old failures are trimmed from the front.
 */
#include "net/password.h"

#include <sodium.h>

#include <cstdint>
#include <stdexcept>

namespace zv::net {
namespace {

static_assert(crypto_pwhash_SALTBYTES == Password::kSaltBytes);
// Argon2id's cost: two passes over 19 MiB, the least recommended for
// passwords; about 0.1 s on a desktop processor.
constexpr uint64_t kPasses = 2;
constexpr size_t kMemory = 19 * 1024 * 1024;

// sodium_init returns 1 when already initialised, so repeated calls pass.
void StartCrypto() {
  if (sodium_init() < 0) throw std::runtime_error("the crypto library cannot start");
}

}  // namespace

std::string Password::NewSalt() {
  StartCrypto();
  std::string salt(kSaltBytes, '\0');
  randombytes_buf(salt.data(), salt.size());
  return salt;
}

Password::Password(std::string_view text, std::string_view salt) : salt_(salt) {
  StartCrypto();
  // crypto_pwhash takes no salt length, so a shorter salt would be read past its end.
  if (salt.size() != kSaltBytes) throw std::invalid_argument("a password's salt of the wrong size");
  if (crypto_pwhash(key_.data(), key_.size(), text.data(), text.size(),
                    reinterpret_cast<const unsigned char*>(salt.data()), kPasses, kMemory,
                    crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("not enough memory to make the password's key");
}

Password::~Password() { sodium_memzero(key_.data(), key_.size()); }

void FailedPeers::Forget(double now) {
  while (!failures_.empty() && now - failures_.front() > kIgnoredSeconds) failures_.pop_front();
  // Age runs from an address's latest failure, so failures at 0, 50 and 100 s add up to three, and
  // it stays ignored through 160 s.
  for (auto it = peers_.begin(); it != peers_.end();)
    it = now - it->second.last > kIgnoredSeconds ? peers_.erase(it) : std::next(it);
}

void FailedPeers::Failed(const std::string& address, double now) {
  Forget(now);
  Record& r = peers_[address];
  ++r.failures;
  r.last = now;
  failures_.push_back(now);
  // Callers check Exhausted first; the list stays that short regardless.
  if (failures_.size() > kMostFailuresInAll) failures_.pop_front();
}

bool FailedPeers::Ignored(const std::string& address, double now) const {
  const auto it = peers_.find(address);
  return it != peers_.end() && it->second.failures >= kMostFailures && now - it->second.last <= kIgnoredSeconds;
}

bool FailedPeers::Exhausted(double now) const {
  size_t recent = 0;
  for (const double t : failures_) recent += now - t <= kIgnoredSeconds;
  return recent >= kMostFailuresInAll;
}

}  // namespace zv::net
