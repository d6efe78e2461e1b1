// Arbitrary bytes as a network message: every reader of what a peer sends
// before and after admission (hello, challenge, answer, inputs, watched
// inputs, hash) and the opening of a sealed packet, with the key agreement
// on any offer that reads.
#include <cstdint>
#include <string_view>

#include "core/echo.h"
#include "net/handshake.h"
#include "net/messages.h"
#include "net/sealed_packets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv::net;
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  if (const auto hello = DecodeHello(message)) {
    const KeyAgreement host(KeyAgreement::Role::kHost);
    (void)host.Agree(hello->offer, nullptr);
    (void)IdentityProblem(Identity(zv::Build::Full), hello->identity, "guest");
  }
  if (const auto challenge = DecodeChallenge(message)) {
    const KeyAgreement joiner(KeyAgreement::Role::kJoiner);
    (void)joiner.Agree(challenge->offer, nullptr);
  }
  (void)DecodeAnswer(message);
  (void)DecodeInputs(message);
  (void)DecodeWatched(message);
  (void)DecodeHash(message);
  (void)zv::Echo(message);
  SessionKeys keys;
  keys.receive.fill(7);
  Sealer reliable(keys), unreliable(keys);
  (void)reliable.Open(message, true);
  (void)unreliable.Open(message, false);
  return 0;
}
