// A relay on the loopback address between a joiner and its host, in the
// test's own process, that sees every datagram as someone on the path
// would: it keeps them all, and may alter the messages a joiner sends or
// send its datagrams again later. It reads the transport's commands to
// find the messages inside a datagram.
#pragma once

#include <arpa/inet.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zv::net {

// One message inside a datagram: where its bytes start, how many, and how
// it travels.
struct WireMessage {
  size_t offset = 0, size = 0;
  uint8_t channel = 0;
  bool reliable = false;
  bool first_piece = true;  // false: a later fragment of a large message
};

// The messages a datagram of the transport carries (none for one it
// cannot read).
inline std::vector<WireMessage> MessagesIn(const std::string& datagram) {
  std::vector<WireMessage> out;
  if (datagram.size() < 2) return out;
  uint16_t peer_id = 0;
  std::memcpy(&peer_id, datagram.data(), 2);
  peer_id = ntohs(peer_id);
  if (peer_id & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return out;
  size_t at = (peer_id & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : 2;
  while (at + sizeof(ENetProtocolCommandHeader) <= datagram.size()) {
    ENetProtocol command{};
    const uint8_t number = static_cast<uint8_t>(datagram[at]) & ENET_PROTOCOL_COMMAND_MASK;
    const size_t size = enet_protocol_command_size(number);
    if (size == 0 || at + size > datagram.size()) break;
    std::memcpy(&command, datagram.data() + at, size);
    size_t data = 0;
    WireMessage m;
    m.channel = command.header.channelID;
    switch (number) {
      case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
        data = ntohs(command.sendReliable.dataLength);
        m.reliable = true;
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
        data = ntohs(command.sendUnreliable.dataLength);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        data = ntohs(command.sendUnsequenced.dataLength);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
        data = ntohs(command.sendFragment.dataLength);
        m.reliable = number == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT;
        m.first_piece = ntohl(command.sendFragment.fragmentOffset) == 0;
        break;
      default:
        break;
    }
    at += size;
    if (at + data > datagram.size()) break;
    if (data > 0) {
      m.offset = at;
      m.size = data;
      out.push_back(m);
    }
    at += data;
  }
  return out;
}

class WireRelay {
 public:
  // Listens on a port of its own and passes everything on to `host_port`.
  explicit WireRelay(uint16_t host_port) {
    outer_ = Socket(0);
    inner_ = Socket(0);
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    ::getsockname(outer_, reinterpret_cast<sockaddr*>(&bound), &size);
    port_ = ntohs(bound.sin_port);
    host_ = Loopback(host_port);
  }
  ~WireRelay() {
    ::close(outer_);
    ::close(inner_);
  }
  WireRelay(const WireRelay&) = delete;
  WireRelay& operator=(const WireRelay&) = delete;

  uint16_t Port() const { return port_; }
  // Passes on what has come either way.
  void Pump() {
    char buffer[65536];
    sockaddr_in from{};
    socklen_t size = sizeof from;
    for (ssize_t n; (n = ::recvfrom(outer_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size)) > 0;
         size = sizeof from) {
      joiner_ = from;
      std::string datagram(buffer, static_cast<size_t>(n));
      to_host.push_back(datagram);
      if (alter) alter(datagram);
      ::sendto(inner_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&host_), sizeof host_);
      if (resend_every > 0 && to_host.size() % resend_every == 0) {
        const std::string& old = to_host[to_host.size() / 2];
        ::sendto(inner_, old.data(), old.size(), 0, reinterpret_cast<const sockaddr*>(&host_), sizeof host_);
        ++resent;
      }
    }
    for (ssize_t n; (n = ::recv(inner_, buffer, sizeof buffer, 0)) > 0;) {
      to_joiner.emplace_back(buffer, static_cast<size_t>(n));
      ::sendto(outer_, buffer, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&joiner_), sizeof joiner_);
    }
  }

  // Every datagram each way, as it came.
  std::vector<std::string> to_host, to_joiner;
  // Changes a joiner's datagram before it goes on (none: nothing).
  std::function<void(std::string&)> alter;
  // Every this many datagrams from the joiner, one from long before goes
  // to the host again (0: never).
  size_t resend_every = 0;
  size_t resent = 0;

 private:
  static sockaddr_in Loopback(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
  }
  static int Socket(uint16_t port) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in a = Loopback(port);
    ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    ::fcntl(s, F_SETFL, O_NONBLOCK);
    return s;
  }
  int outer_ = -1, inner_ = -1;
  uint16_t port_ = 0;
  sockaddr_in host_{}, joiner_{};
};

}  // namespace zv::net
