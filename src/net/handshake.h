// The messages host and guest exchange, each one packet on the reliable
// ordered channel: the first byte says what it is.
//   'V' + identity      each side's build and version, sent on connecting
//   'K' + one byte      the keys the guest's pilot holds (bits of PilotBit)
//   'L' + text          recording lines, whole lines only (host to guest)
//   'H' + "FRAMES HASH" the state hash after that many frames (host to guest)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/battle.h"
#include "core/services.h"

namespace zv::net {

inline constexpr char kIdentity = 'V';
inline constexpr char kKeys = 'K';
inline constexpr char kLines = 'L';
inline constexpr char kHash = 'H';

// The host checks its guest's state this often, in frames.
inline constexpr long kFramesPerHash = 60;

// "full build 1.0.0 (3f2a9c1d0b7e)": peers of different identities do not
// play together.
std::string Identity(Build build);
// Empty when the peer's identity is ours; otherwise why they cannot play,
// said from this side ("the host runs the duel build ..., this is ...").
std::string IdentityProblem(std::string_view ours, std::string_view theirs, std::string_view peer);

// The guest's pilot's five commands as bits: either pilot's key for a
// command counts, so a lone player can fly with whichever set they like.
uint8_t PilotKeyBits(const Keyboard& keys);
// True when `key` is one of pilot 2's keys whose bit is set.
bool PilotTwoKeyHeld(Key key, uint8_t bits);
// Is `key` one of pilot 2's five keys?
bool IsPilotTwoKey(Key key);

std::string HashMessage(long frames, uint64_t hash);
// False for a message that is not a well-formed hash message.
bool ReadHashMessage(std::string_view message, long& frames, uint64_t& hash);

}  // namespace zv::net
