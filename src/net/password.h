// A network game's optional password, which never crosses the network: the
// host sends a random nonce, the guest answers with the nonce's
// authentication code under a key made from the password, and the host
// checks the code. A peer that fails three times is ignored for a minute.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace zv::net {

class Password {
 public:
  static constexpr size_t kNonceBytes = 32;
  static constexpr size_t kAnswerBytes = 32;

  // The key of `text` (throws std::runtime_error when the crypto library
  // cannot start).
  explicit Password(std::string_view text);

  // A new random nonce.
  static std::string NewNonce();
  // The answer to `nonce` (empty for a nonce of the wrong size).
  std::string Answer(std::string_view nonce) const;
  bool Accepts(std::string_view nonce, std::string_view answer) const;

 private:
  std::array<unsigned char, 32> key_{};
};

// Who failed the password: three failures within a minute, and the address
// is ignored until a minute after the last.
class FailedPeers {
 public:
  static constexpr int kMostFailures = 3;
  static constexpr double kIgnoredSeconds = 60;
  void Failed(const std::string& address, double now);
  bool Ignored(const std::string& address, double now) const;

 private:
  struct Record {
    int failures = 0;
    double last = 0;
  };
  std::map<std::string, Record> peers_;
};

}  // namespace zv::net
