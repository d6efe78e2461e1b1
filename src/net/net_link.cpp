#include "net/net_link.h"

#include <enet/enet.h>

#include <algorithm>
#include <charconv>

namespace zv::net {
namespace {

// What the disconnect notice tells the other side.
enum Notice : enet_uint32 { kSilent = 0, kLeaving = 1, kBusy = 2 };
// Channel 0 carries the game's messages, reliable and in order; channel 1
// what may be lost (a heartbeat, inputs), unsequenced, that no lost packet
// can hold up.
constexpr size_t kChannels = 2;
constexpr enet_uint8 kHeartbeatChannel = 1;
constexpr enet_uint32 kHeartbeatMs = 100;

bool AllAcknowledged(const ENetPeer& peer) {
  return enet_list_empty(&peer.outgoingCommands) && enet_list_empty(&peer.sentReliableCommands);
}

void KeepWatch(ENetPeer* peer) {
  // The transport's own timeouts stay generous (a resend backs off, so a few
  // lost packets in a row would otherwise end a lossy link); silence is
  // judged by the heartbeat instead (Poll).
  enet_peer_timeout(peer, 0, 0, 0);
}

}  // namespace

struct NetLink::State {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;  // the one peer, once it has connected (or while joining)
  bool connected = false;
  bool hosting = false;
  enet_uint32 last_heard = 0;      // when anything last came from the peer
  bool heard_since_connect = false;
  enet_uint32 last_heartbeat = 0;  // when the last heartbeat went out
  ~State() {
    if (host) enet_host_destroy(host);
    enet_deinitialize();
  }
};

NetLink::NetLink(std::unique_ptr<State> state) : state_(std::move(state)) {}
NetLink::~NetLink() = default;

std::unique_ptr<NetLink> NetLink::Host(const std::string& where, uint16_t port) {
  if (enet_initialize() != 0) throw NetError("the network cannot start");
  auto state = std::make_unique<State>();
  state->hosting = true;
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  if (!where.empty() && enet_address_set_host(&address, where.c_str()) != 0)
    throw NetError("unknown address " + where);
  address.port = port;
  // Room for a second peer, only to tell it that the game is taken.
  state->host = enet_host_create(&address, 2, kChannels, 0, 0);
  if (!state->host)
    throw NetError("cannot listen on " + (where.empty() ? "port " : where + " port ") + std::to_string(port) +
                   " (is it taken, or not this machine's address?)");
  return std::unique_ptr<NetLink>(new NetLink(std::move(state)));
}

std::unique_ptr<NetLink> NetLink::Join(const std::string& host, uint16_t port) {
  if (enet_initialize() != 0) throw NetError("the network cannot start");
  auto state = std::make_unique<State>();
  state->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!state->host) throw NetError("the network cannot start");
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) throw NetError("unknown host " + host);
  address.port = port;
  state->peer = enet_host_connect(state->host, &address, kChannels, 0);
  if (!state->peer) throw NetError("cannot connect to " + host);
  KeepWatch(state->peer);
  return std::unique_ptr<NetLink>(new NetLink(std::move(state)));
}

void NetLink::BeatIfDue() {
  if (!state_->connected || enet_time_get() - state_->last_heartbeat < kHeartbeatMs) return;
  state_->last_heartbeat = enet_time_get();
  static constexpr char kBeat = 0;
  ENetPacket* beat = enet_packet_create(&kBeat, 1, ENET_PACKET_FLAG_UNSEQUENCED);
  if (enet_peer_send(state_->peer, kHeartbeatChannel, beat) != 0) enet_packet_destroy(beat);
}

LinkEvent NetLink::Poll(uint32_t wait_ms) {
  ENetEvent e;
  LinkEvent out;
  BeatIfDue();
  while (enet_host_service(state_->host, &e, wait_ms) > 0) {
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (state_->hosting && state_->peer && e.peer != state_->peer) {
          enet_peer_disconnect(e.peer, kBusy);
          continue;
        }
        state_->peer = e.peer;
        state_->connected = true;
        state_->last_heard = enet_time_get();
        state_->heard_since_connect = false;
        KeepWatch(e.peer);
        // The game's stream is small and steady: never shrink the window of
        // data in flight when round trips vary, or a lossy link falls behind
        // for good. Each side sets this for its own sending once connected
        // (the handshake checks that both agree on the value it started with).
        e.peer->packetThrottleDeceleration = 0;
        out.kind = LinkEvent::kConnected;
        return out;
      case ENET_EVENT_TYPE_RECEIVE:
        if (e.peer == state_->peer) {
          state_->last_heard = enet_time_get();
          state_->heard_since_connect = true;
        }
        // On the heartbeat's channel only what is more than a heartbeat.
        if (e.peer == state_->peer && (e.channelID != kHeartbeatChannel || e.packet->dataLength > 1)) {
          out.kind = LinkEvent::kMessage;
          out.message.assign(reinterpret_cast<const char*>(e.packet->data), e.packet->dataLength);
        }
        enet_packet_destroy(e.packet);
        if (out.kind == LinkEvent::kMessage) return out;
        continue;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (e.peer != state_->peer) continue;
        state_->peer = nullptr;
        state_->connected = false;
        out.kind = LinkEvent::kDisconnected;
        out.farewell = e.data == kLeaving ? Farewell::kLeft : e.data == kBusy ? Farewell::kBusy : Farewell::kTimedOut;
        return out;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  // The two sides see the connection made at different moments (the
  // last packet of the transport's handshake may be lost and resent), so
  // the peer's first word gets a longer time than its heartbeat.
  const enet_uint32 limit = state_->heard_since_connect ? kPeerTimeoutMs : kFirstWordTimeoutMs;
  if (state_->connected && enet_time_get() - state_->last_heard > limit) {
    // Not a heartbeat for this long: the peer is gone without a word.
    enet_peer_reset(state_->peer);
    state_->peer = nullptr;
    state_->connected = false;
    out.kind = LinkEvent::kDisconnected;
    out.farewell = Farewell::kTimedOut;
  }
  return out;
}

void NetLink::Send(std::string_view message) {
  if (!state_->connected) return;
  ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
  if (enet_peer_send(state_->peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void NetLink::SendUnreliable(std::string_view message) {
  if (!state_->connected) return;
  ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_UNSEQUENCED);
  if (enet_peer_send(state_->peer, kHeartbeatChannel, packet) != 0) enet_packet_destroy(packet);
}

void NetLink::Flush() { enet_host_flush(state_->host); }

void NetLink::Disconnect(uint32_t wait_ms) {
  if (!state_->peer) return;
  if (!state_->connected) {
    enet_peer_reset(state_->peer);
    state_->peer = nullptr;
    return;
  }
  // First every message must be acknowledged, with the heartbeat going on:
  // a message lost on the way may take seconds to be resent, and a peer
  // that hears nothing for that long would take this side for gone. Once
  // leaving, the transport sends no heartbeat any more.
  const enet_uint32 deadline = enet_time_get() + wait_ms;
  const auto remaining = [deadline] {
    const enet_uint32 now = enet_time_get();
    return deadline > now ? deadline - now : 0;
  };
  ENetEvent e;
  while (state_->connected && !AllAcknowledged(*state_->peer) && remaining() > 0) {
    BeatIfDue();
    if (enet_host_service(state_->host, &e, std::min(kHeartbeatMs, remaining())) <= 0) continue;
    if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    if (e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == state_->peer) state_->connected = false;
  }
  if (!state_->connected) {
    state_->peer = nullptr;
    return;
  }
  enet_peer_disconnect_later(state_->peer, kLeaving);
  while (state_->peer && enet_host_service(state_->host, &e, remaining()) > 0) {
    if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    if (e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == state_->peer) state_->peer = nullptr;
  }
  // Not agreed in time: say goodbye once more, without waiting for an answer.
  if (state_->peer) enet_peer_disconnect_now(state_->peer, kLeaving);
  state_->peer = nullptr;
  state_->connected = false;
}

bool NetLink::Connected() const { return state_->connected; }
uint64_t NetLink::BytesSent() const { return state_->host->totalSentData; }
uint64_t NetLink::BytesReceived() const { return state_->host->totalReceivedData; }
uint32_t NetLink::RoundTripMs() const { return state_->peer ? state_->peer->roundTripTime : 0; }

namespace {

uint16_t PortOf(const std::string& digits) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 65535)
    throw NetError("not a port: " + digits);
  return static_cast<uint16_t>(value);
}

}  // namespace

void SplitAddress(const std::string& text, std::string& host, uint16_t& port) {
  const size_t colon = text.rfind(':');
  host = text.substr(0, colon);
  if (colon != std::string::npos) port = PortOf(text.substr(colon + 1));
}

void SplitListenAddress(const std::string& text, std::string& address, uint16_t& port) {
  const size_t colon = text.rfind(':');
  address = colon == std::string::npos ? "" : text.substr(0, colon);
  port = PortOf(colon == std::string::npos ? text : text.substr(colon + 1));
}

}  // namespace zv::net
