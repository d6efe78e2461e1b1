// Connections between games over UDP, reliable and in order: a host that
// takes several peers (a guest and watchers), or a joiner with its one
// host. The transport's library stays inside net_link.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "net/key_agreement.h"

namespace zv::net {

class NetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The port a host listens on when none is given.
inline constexpr uint16_t kDefaultPort = 27960;

// A peer that stays silent this long (not even its heartbeat, sent ten
// times a second) is taken for gone. Only time this side listened counts:
// a long pause between two of its polls (half a second and more) is its
// own, not the peer's.
inline constexpr uint32_t kPeerTimeoutMs = 2000;
// A peer that says nothing this long after the connection is made.
inline constexpr uint32_t kFirstWordTimeoutMs = 10000;

// The largest message a connection carries (a start message, which holds
// the host's game).
inline constexpr size_t kLargestMessage = 4 * 1024 * 1024;

// A connection, named for as long as it lasts (never reused).
using PeerId = uint64_t;

// Why a connection ended: the peer went silent, left, or a packet of its
// on the reliable channel did not open (its sealed stream has a hole).
enum class Farewell { kTimedOut, kLeft, kDamaged };

struct LinkEvent {
  enum Kind { kNone, kConnected, kMessage, kDisconnected } kind = kNone;
  PeerId peer = 0;
  std::string message;  // kMessage: its bytes
  bool sealed = false;  // kMessage: it came sealed (see Secure)
  // kDisconnected: why.
  Farewell farewell = Farewell::kTimedOut;
};

class NetLink {
 public:
  // Listens at `address` (empty: every address of this machine) and
  // `port` for up to `most_peers` at once; throws NetError when the port is
  // taken, the address is not this machine's or the transport cannot start.
  static std::unique_ptr<NetLink> Host(const std::string& address, uint16_t port, size_t most_peers);
  // Starts connecting to `host` ("127.0.0.1", "localhost"): kConnected or
  // kDisconnected follows from Poll. Throws NetError for a host name that
  // does not resolve.
  static std::unique_ptr<NetLink> Join(const std::string& host, uint16_t port);

  ~NetLink();
  NetLink(const NetLink&) = delete;
  NetLink& operator=(const NetLink&) = delete;

  // Sends and receives; waits at most `wait_ms` for the next event.
  LinkEvent Poll(uint32_t wait_ms = 0);
  // Queues a message for `peer` (nothing when it is gone); Poll or Flush
  // sends it.
  void Send(PeerId peer, std::string_view message);
  // Queues a message that may be lost or come out of order, never resent
  // (inputs, which repeat until acknowledged).
  void SendUnreliable(PeerId peer, std::string_view message);
  void Flush();
  // Leaves every peer politely: queued messages go first (acknowledged,
  // the heartbeat going on meanwhile), then the peers are told; waits at
  // most `wait_ms` in all.
  void Close(uint32_t wait_ms);
  // Leaves `peer` once every message queued for it has been acknowledged,
  // without waiting here: Poll tells when it has gone.
  void LeaveLater(PeerId peer);
  // Ends the connection with `peer` at once; Poll tells nothing of it.
  void Drop(PeerId peer);
  bool Connected(PeerId peer) const;
  // From now on every message to and from `peer` is sealed under `keys`
  // (see Sealer). A packet from it that is not sealed or does not open is
  // dropped and counted; on the reliable channel the connection ends with
  // it (Farewell::kDamaged). With `clear_until_sealed` its messages in the
  // clear are still taken until the first sealed one opens: a joiner that
  // has answered may still be refused in the clear.
  void Secure(PeerId peer, const SessionKeys& keys, bool clear_until_sealed);
  // The packets dropped so far for not opening.
  uint64_t Unopened() const;
  // Every reliable message sent to `peer` has been acknowledged by it.
  bool AllTaken(PeerId peer) const;
  // The peer's address without its port ("127.0.0.1"); empty without one.
  std::string PeerAddress(PeerId peer) const;
  // The current round-trip estimate to the peer, in milliseconds.
  uint32_t RoundTripMs(PeerId peer) const;

  // Bytes on the wire (headers, acknowledgements and resends included).
  uint64_t BytesSent() const;
  uint64_t BytesReceived() const;

 private:
  struct State;
  explicit NetLink(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Splits "HOST[:PORT]" ("127.0.0.1:4000", "localhost"); throws NetError for
// a port that is not a number from 1 to 65535.
void SplitAddress(const std::string& text, std::string& host, uint16_t& port);
// Splits "[ADDRESS:]PORT" ("4000", "192.168.1.5:4000"), where a host listens.
void SplitListenAddress(const std::string& text, std::string& address, uint16_t& port);

}  // namespace zv::net
