// A network game's optional password, which never crosses the network. Its
// key is made with Argon2id under a salt the host picks when it starts (and
// sends in the clear): slow and memory-hungry on purpose, so that whoever
// captured a handshake and wants to try guesses pays that much for each.
// The key only ever enters the keys of a session (see KeyAgreement).
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace zv::net {

class Password {
 public:
  static constexpr size_t kSaltBytes = 16;
  static constexpr size_t kKeyBytes = 32;
  using Key = std::array<unsigned char, kKeyBytes>;

  // A fresh random salt (throws std::runtime_error when the crypto library
  // cannot start).
  static std::string NewSalt();
  // The key of `text` under `salt` (kSaltBytes): takes a moment (about a
  // fifth of a second) and 19 MiB. Throws std::runtime_error when the crypto
  // library cannot start or the memory cannot be had, std::invalid_argument
  // for a salt of the wrong size.
  Password(std::string_view text, std::string_view salt);
  ~Password();
  Password(const Password& other) = default;
  Password& operator=(const Password& other) = default;

  const Key& GetKey() const { return key_; }
  const std::string& Salt() const { return salt_; }

 private:
  Key key_{};
  std::string salt_;
};

// Who failed the password. Three failures within a minute, and the address
// is ignored until a minute after the last; kMostFailuresInAll failures in
// all within a minute, from any addresses, and nobody's answer is checked
// until the oldest of them is a minute old. So no number of connections or
// addresses buys more guesses, and the failures kept stay few.
class FailedPeers {
 public:
  static constexpr int kMostFailures = 3;
  static constexpr size_t kMostFailuresInAll = 20;
  static constexpr double kIgnoredSeconds = 60;
  void Failed(const std::string& address, double now);
  bool Ignored(const std::string& address, double now) const;
  // Every guess of the minute has been spent.
  bool Exhausted(double now) const;

 private:
  struct Record {
    int failures = 0;
    double last = 0;
  };
  void Forget(double now);
  std::map<std::string, Record> peers_;
  std::deque<double> failures_;  // when, the last minute's, oldest first
};

}  // namespace zv::net
