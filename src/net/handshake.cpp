#include "net/handshake.h"

#include <array>
#include <charconv>

#include "core/pilot_keys.h"
#include "core/version.h"

namespace zv::net {
namespace {

constexpr std::array<PilotKey, 5> kCommands = {pilot_keys::kTurnRight, pilot_keys::kTurnLeft, pilot_keys::kForward,
                                               pilot_keys::kBackward, pilot_keys::kFire};

}  // namespace

std::string Identity(Build build) {
  return std::string(build == Build::Duel ? "duel" : "full") + " build " + std::string(ProgramVersion());
}

std::string IdentityProblem(std::string_view ours, std::string_view theirs, std::string_view peer) {
  if (ours == theirs) return {};
  return "the " + std::string(peer) + " runs the " + std::string(theirs) + ", this is the " + std::string(ours) +
         ": both must run the same build of the same version";
}

uint8_t PilotKeyBits(const Keyboard& keys) {
  uint8_t bits = 0;
  for (size_t i = 0; i < kCommands.size(); ++i)
    if (keys.IsDown(kCommands[i].pilot1) || keys.IsDown(kCommands[i].pilot2)) bits |= uint8_t(1u << i);
  return bits;
}

bool PilotTwoKeyHeld(Key key, uint8_t bits) {
  for (size_t i = 0; i < kCommands.size(); ++i)
    if (kCommands[i].pilot2 == key) return (bits >> i) & 1u;
  return false;
}

bool IsPilotTwoKey(Key key) {
  for (const PilotKey& k : kCommands)
    if (k.pilot2 == key) return true;
  return false;
}

std::string HashMessage(long frames, uint64_t hash) {
  char hex[17];
  const auto end = std::to_chars(hex, hex + sizeof hex, hash, 16).ptr;
  return kHash + std::to_string(frames) + ' ' + std::string(hex, end);
}

bool ReadHashMessage(std::string_view message, long& frames, uint64_t& hash) {
  if (message.empty() || message[0] != kHash) return false;
  const char* p = message.data() + 1;
  const char* end = message.data() + message.size();
  auto r = std::from_chars(p, end, frames);
  if (r.ec != std::errc() || r.ptr == end || *r.ptr != ' ') return false;
  r = std::from_chars(r.ptr + 1, end, hash, 16);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace zv::net
