#include "net/net_link.h"

#include <enet/enet.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "net/messages.h"
#include "net/sealed_packets.h"

namespace zv::net {
namespace {

// What the disconnect notice tells the other side.
enum Notice : enet_uint32 { kSilent = 0, kLeaving = 1 };
// Channel 0 carries the game's messages, reliable and in order; channel 1
// what may be lost (a heartbeat, inputs), unsequenced, that no lost packet
// can hold up.
constexpr size_t kChannels = 2;
constexpr enet_uint8 kHeartbeatChannel = 1;
constexpr enet_uint32 kHeartbeatMs = 100;
// A pause longer than this between two polls is this side's own (starved
// of time or stopped): the peers' silence is not counted over the rest.
constexpr uint64_t kOwnPauseMs = kPeerTimeoutMs / 4;

// Milliseconds on a clock that only goes forward. The transport's own
// clock is the wall clock: set back, it made every peer look silent for
// weeks at once.
uint64_t SteadyMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

bool AllAcknowledgedBy(const ENetPeer& peer) {
  return enet_list_empty(&peer.outgoingCommands) && enet_list_empty(&peer.sentReliableCommands);
}

// Every reliable message has been acknowledged: heartbeats and inputs,
// which may be lost, and the transport's own pings do not count.
bool MessagesAcknowledgedBy(ENetPeer& peer) {
  for (ENetList* list : {&peer.sentReliableCommands, &peer.outgoingCommands})
    for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
      const enet_uint8 command = reinterpret_cast<const ENetOutgoingCommand*>(it)->command.header.command;
      if ((command & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE) &&
          (command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_PING)
        return false;
    }
  return true;
}

void KeepWatch(ENetPeer* peer) {
  // The transport's own timeouts stay generous (a resend backs off, so a few
  // lost packets in a row would otherwise end a lossy link); silence is
  // judged by the heartbeat instead (Poll).
  enet_peer_timeout(peer, 0, 0, 0);
}

// What a host takes in is small (hellos, answers, inputs, hashes): a
// larger packet is refused by the transport before anything is kept for it.
// A joiner takes in the host's game, as large as a start message may be.
// Each peer may hold at most this much waiting to be delivered.
constexpr size_t kLargestToHost = 4 * 1024;
constexpr size_t kMostWaitingAtHost = 64 * 1024;
constexpr size_t kLargestPacket = kLargestMessage + Sealer::kOverhead;
constexpr size_t kMostWaitingAtJoiner = 2 * kLargestPacket;
static_assert(kLargestInputsMessage + Sealer::kOverhead <= kLargestToHost && kLargestHello <= kLargestToHost,
              "everything a peer sends the host passes its limit");
static_assert(kMostWaitingAtHost >= 8 * kLargestToHost, "a few of the largest packets may wait at the host");
// A connection the transport has begun for a visitor and the visitor never
// completed holds one of the host's places: it goes after this long, and
// the oldest go at once whenever fewer than kFreePlaces places are free, so
// that a burst of requests that are never answered (from addresses that
// may be forged) cannot shut the door on a real guest.
constexpr uint64_t kMostHalfOpenMs = 2000;
constexpr size_t kFreePlaces = 2;

}  // namespace

struct NetLink::State {
  // One connection: its transport peer and when it was last heard.
  struct Connection {
    ENetPeer* peer = nullptr;
    bool connected = false;  // false while a joiner's connection is being made
    uint64_t last_heard = 0;  // SteadyMs, less this side's own pauses since
    bool heard_since_connect = false;
    uint64_t last_heartbeat = 0;
    std::unique_ptr<Sealer> sealer;  // once secured
    bool clear_until_sealed = false;
  };
  ENetHost* host = nullptr;
  bool listening = false;  // a host's, which visitors connect to
  std::map<PeerId, Connection> peers;
  // The connections visitors have begun and not completed, since when.
  std::map<const ENetPeer*, uint64_t> half_open;
  PeerId next_id = 1;
  uint64_t last_listened = 0;  // when the last poll ended
  uint64_t unopened = 0;

  ~State() {
    if (host) enet_host_destroy(host);
    enet_deinitialize();
  }
  // The transport peer carries its connection's name.
  static PeerId IdOf(const ENetPeer* peer) { return reinterpret_cast<uintptr_t>(peer->data); }
  Connection* Find(PeerId id) {
    const auto it = peers.find(id);
    return it == peers.end() ? nullptr : &it->second;
  }
  const Connection* Find(PeerId id) const {
    const auto it = peers.find(id);
    return it == peers.end() ? nullptr : &it->second;
  }
  PeerId Add(ENetPeer* peer) {
    const PeerId id = next_id++;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    peers[id].peer = peer;
    return id;
  }
  void Forget(PeerId id) {
    if (Connection* c = Find(id)) c->peer->data = nullptr;
    peers.erase(id);
  }
  // Sends each peer its heartbeat when the last one is kHeartbeatMs old.
  void BeatIfDue() {
    const uint64_t now = SteadyMs();
    for (auto& [id, c] : peers) {
      if (!c.connected || now - c.last_heartbeat < kHeartbeatMs) continue;
      c.last_heartbeat = now;
      static constexpr char kBeat = 0;
      ENetPacket* beat = enet_packet_create(&kBeat, 1, ENET_PACKET_FLAG_UNSEQUENCED);
      if (enet_peer_send(c.peer, kHeartbeatChannel, beat) != 0) enet_packet_destroy(beat);
    }
  }
  // Silence is counted only over the time this side listened: after a
  // pause of its own (the whole machine stalled, say, the peers and the
  // path with it) each peer has its time again to be heard.
  void ForgiveOwnPause() {
    const uint64_t now = SteadyMs();
    if (last_listened != 0 && now - last_listened > kOwnPauseMs)
      for (auto& [id, c] : peers) c.last_heard += now - last_listened - kOwnPauseMs;
  }
  LinkEvent Next(uint32_t wait_ms);
  // The message a received packet holds, opened if the connection is
  // secured; nothing when it does not open (counted).
  std::optional<std::string> Open(Connection& c, const ENetPacket& packet, bool reliable, bool& sealed) {
    const std::string_view bytes(reinterpret_cast<const char*>(packet.data), packet.dataLength);
    sealed = c.sealer && Sealer::IsSealed(bytes);
    if (!c.sealer) return std::string(bytes);
    if (sealed) {
      std::optional<std::string> message = c.sealer->Open(bytes, reliable);
      if (message) c.clear_until_sealed = false;
      else ++unopened;
      return message;
    }
    if (c.clear_until_sealed) return std::string(bytes);
    ++unopened;
    return std::nullopt;
  }
  // Ends the half-open connections that are too old, or the oldest when
  // places run short.
  void MakeRoom() {
    if (!listening) return;
    const uint64_t now = SteadyMs();
    size_t free = 0;
    for (size_t i = 0; i < host->peerCount; ++i) {
      ENetPeer& p = host->peers[i];
      if (p.state == ENET_PEER_STATE_DISCONNECTED) ++free;
      if (p.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) half_open.erase(&p);
      else half_open.emplace(&p, now);
    }
    for (auto it = half_open.begin(); it != half_open.end();) {
      if (now - it->second <= kMostHalfOpenMs) {
        ++it;
        continue;
      }
      enet_peer_reset(const_cast<ENetPeer*>(it->first));
      it = half_open.erase(it);
      ++free;
    }
    while (free < kFreePlaces && !half_open.empty()) {
      const auto oldest = std::min_element(half_open.begin(), half_open.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
      enet_peer_reset(const_cast<ENetPeer*>(oldest->first));
      half_open.erase(oldest);
      ++free;
    }
  }
  bool AllAcknowledged() const {
    for (const auto& [id, c] : peers)
      if (c.connected && !AllAcknowledgedBy(*c.peer)) return false;
    return true;
  }
  // Takes in what comes while leaving: only departures matter.
  void TakeWhileLeaving(const ENetEvent& e) {
    if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    if (e.type == ENET_EVENT_TYPE_DISCONNECT) Forget(IdOf(e.peer));
  }
};

NetLink::NetLink(std::unique_ptr<State> state) : state_(std::move(state)) {}
NetLink::~NetLink() = default;

std::unique_ptr<NetLink> NetLink::Host(const std::string& where, uint16_t port, size_t most_peers) {
  if (enet_initialize() != 0) throw NetError("the network cannot start");
  auto state = std::make_unique<State>();
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  if (!where.empty() && enet_address_set_host(&address, where.c_str()) != 0)
    throw NetError("unknown address " + where);
  address.port = port;
  // A place or two beyond the most peers at once, kept free for visitors
  // while half-open connections are let go.
  state->host = enet_host_create(&address, most_peers + kFreePlaces, kChannels, 0, 0);
  if (!state->host)
    throw NetError("cannot listen on " + (where.empty() ? "port " : where + " port ") + std::to_string(port) +
                   " (is it taken, or not this machine's address?)");
  state->listening = true;
  state->host->maximumPacketSize = kLargestToHost;
  state->host->maximumWaitingData = kMostWaitingAtHost;
  return std::unique_ptr<NetLink>(new NetLink(std::move(state)));
}

std::unique_ptr<NetLink> NetLink::Join(const std::string& host, uint16_t port) {
  if (enet_initialize() != 0) throw NetError("the network cannot start");
  auto state = std::make_unique<State>();
  state->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!state->host) throw NetError("the network cannot start");
  state->host->maximumPacketSize = kLargestPacket;
  state->host->maximumWaitingData = kMostWaitingAtJoiner;
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) throw NetError("unknown host " + host);
  address.port = port;
  ENetPeer* peer = enet_host_connect(state->host, &address, kChannels, 0);
  if (!peer) throw NetError("cannot connect to " + host);
  KeepWatch(peer);
  state->Add(peer);
  return std::unique_ptr<NetLink>(new NetLink(std::move(state)));
}

LinkEvent NetLink::Poll(uint32_t wait_ms) {
  state_->ForgiveOwnPause();
  LinkEvent out = state_->Next(wait_ms);
  state_->last_listened = SteadyMs();
  return out;
}

LinkEvent NetLink::State::Next(uint32_t wait_ms) {
  ENetEvent e;
  LinkEvent out;
  BeatIfDue();
  MakeRoom();
  // One deadline for the whole wait: the peers' heartbeats, taken in here
  // and told to nobody, must not start it again.
  const uint64_t deadline = SteadyMs() + wait_ms;
  const auto left = [deadline] {
    const uint64_t now = SteadyMs();
    return static_cast<enet_uint32>(deadline > now ? deadline - now : 0);
  };
  while (enet_host_service(host, &e, left()) > 0) {
    MakeRoom();
    PeerId id = IdOf(e.peer);
    Connection* c = Find(id);
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (!c) {
          id = Add(e.peer);
          c = Find(id);
        }
        c->connected = true;
        c->last_heard = SteadyMs();
        c->heard_since_connect = false;
        KeepWatch(e.peer);
        // The game's stream is small and steady: never shrink the window of
        // data in flight when round trips vary, or a lossy link falls behind
        // for good. Each side sets this for its own sending once connected
        // (the handshake checks that both agree on the value it started with).
        e.peer->packetThrottleDeceleration = 0;
        out.kind = LinkEvent::kConnected;
        out.peer = id;
        return out;
      case ENET_EVENT_TYPE_RECEIVE:
        if (c) {
          c->last_heard = SteadyMs();
          c->heard_since_connect = true;
        }
        // On the heartbeat's channel only what is more than a heartbeat.
        if (c && (e.channelID != kHeartbeatChannel || e.packet->dataLength > 1)) {
          const bool reliable = e.channelID != kHeartbeatChannel;
          std::optional<std::string> message = Open(*c, *e.packet, reliable, out.sealed);
          if (message) {
            out.kind = LinkEvent::kMessage;
            out.peer = id;
            out.message = std::move(*message);
          } else if (reliable) {
            // A hole in the reliable stream: nothing after it can be trusted
            // to be whole.
            enet_packet_destroy(e.packet);
            enet_peer_disconnect_now(c->peer, kLeaving);
            Forget(id);
            out.kind = LinkEvent::kDisconnected;
            out.peer = id;
            out.farewell = Farewell::kDamaged;
            return out;
          }
        }
        enet_packet_destroy(e.packet);
        if (out.kind == LinkEvent::kMessage) return out;
        continue;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (!c) continue;
        Forget(id);
        out.kind = LinkEvent::kDisconnected;
        out.peer = id;
        out.farewell = e.data == kLeaving ? Farewell::kLeft : Farewell::kTimedOut;
        return out;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  const uint64_t now = SteadyMs();
  for (auto& [id, c] : peers) {
    // The two sides see the connection made at different moments (the
    // last packet of the transport's handshake may be lost and resent), so
    // the peer's first word gets a longer time than its heartbeat.
    const uint64_t limit = c.heard_since_connect ? kPeerTimeoutMs : kFirstWordTimeoutMs;
    if (!c.connected || now - c.last_heard <= limit) continue;
    // Not a heartbeat for this long: the peer is gone without a word.
    enet_peer_reset(c.peer);
    out.kind = LinkEvent::kDisconnected;
    out.peer = id;
    out.farewell = Farewell::kTimedOut;
    Forget(id);
    return out;
  }
  return out;
}

void NetLink::Send(PeerId peer, std::string_view clear) {
  State::Connection* c = state_->Find(peer);
  if (!c || !c->connected) return;
  const std::string sealed = c->sealer ? c->sealer->Seal(clear, true) : std::string();
  const std::string_view message = c->sealer ? std::string_view(sealed) : clear;
  ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
  // The transport's limit holds for what is sent too: a host's is raised
  // for the moment it hands over a large message (the game to a joiner).
  const size_t limit = state_->host->maximumPacketSize;
  state_->host->maximumPacketSize = std::max(limit, std::min(message.size(), kLargestPacket));
  if (enet_peer_send(c->peer, 0, packet) != 0) enet_packet_destroy(packet);
  state_->host->maximumPacketSize = limit;
}

void NetLink::SendUnreliable(PeerId peer, std::string_view clear) {
  State::Connection* c = state_->Find(peer);
  if (!c || !c->connected) return;
  const std::string sealed = c->sealer ? c->sealer->Seal(clear, false) : std::string();
  const std::string_view message = c->sealer ? std::string_view(sealed) : clear;
  ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_UNSEQUENCED);
  if (enet_peer_send(c->peer, kHeartbeatChannel, packet) != 0) enet_packet_destroy(packet);
}

void NetLink::Flush() { enet_host_flush(state_->host); }

void NetLink::Close(uint32_t wait_ms) {
  // Connections not made yet end at once.
  for (auto it = state_->peers.begin(); it != state_->peers.end();) {
    if (it->second.connected) {
      ++it;
      continue;
    }
    enet_peer_reset(it->second.peer);
    it->second.peer->data = nullptr;
    it = state_->peers.erase(it);
  }
  // First every message must be acknowledged, with the heartbeat going on:
  // a message lost on the way may take seconds to be resent, and a peer
  // that hears nothing for that long would take this side for gone. Once
  // leaving, the transport sends no heartbeat any more.
  const uint64_t deadline = SteadyMs() + wait_ms;
  const auto remaining = [deadline] {
    const uint64_t now = SteadyMs();
    return static_cast<enet_uint32>(deadline > now ? deadline - now : 0);
  };
  ENetEvent e;
  while (!state_->peers.empty() && !state_->AllAcknowledged() && remaining() > 0) {
    state_->BeatIfDue();
    if (enet_host_service(state_->host, &e, std::min(kHeartbeatMs, remaining())) > 0) state_->TakeWhileLeaving(e);
  }
  for (auto& [id, c] : state_->peers) enet_peer_disconnect_later(c.peer, kLeaving);
  while (!state_->peers.empty() && enet_host_service(state_->host, &e, remaining()) > 0) state_->TakeWhileLeaving(e);
  // Not agreed in time: say goodbye once more, without waiting for an answer.
  for (auto& [id, c] : state_->peers) {
    enet_peer_disconnect_now(c.peer, kLeaving);
    c.peer->data = nullptr;
  }
  state_->peers.clear();
}

void NetLink::LeaveLater(PeerId peer) {
  if (const State::Connection* c = state_->Find(peer); c && c->connected)
    enet_peer_disconnect_later(c->peer, kLeaving);
}

void NetLink::Drop(PeerId peer) {
  const State::Connection* c = state_->Find(peer);
  if (!c) return;
  if (c->connected) enet_peer_disconnect_now(c->peer, kLeaving);
  else enet_peer_reset(c->peer);
  state_->Forget(peer);
}

bool NetLink::Connected(PeerId peer) const {
  const State::Connection* c = state_->Find(peer);
  return c && c->connected;
}

void NetLink::Secure(PeerId peer, const SessionKeys& keys, bool clear_until_sealed) {
  State::Connection* c = state_->Find(peer);
  if (!c) return;
  c->sealer = std::make_unique<Sealer>(keys);
  c->clear_until_sealed = clear_until_sealed;
}

uint64_t NetLink::Unopened() const { return state_->unopened; }

bool NetLink::AllTaken(PeerId peer) const {
  const State::Connection* c = state_->Find(peer);
  return c && c->connected && MessagesAcknowledgedBy(*c->peer);
}

std::string NetLink::PeerAddress(PeerId peer) const {
  const State::Connection* c = state_->Find(peer);
  if (!c) return {};
  char text[64] = {};
  if (enet_address_get_host_ip(&c->peer->address, text, sizeof text) != 0) return {};
  return text;
}

uint32_t NetLink::RoundTripMs(PeerId peer) const {
  const State::Connection* c = state_->Find(peer);
  return c ? c->peer->roundTripTime : 0;
}

uint64_t NetLink::BytesSent() const { return state_->host->totalSentData; }
uint64_t NetLink::BytesReceived() const { return state_->host->totalReceivedData; }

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
