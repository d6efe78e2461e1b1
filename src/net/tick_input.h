// A tick's input in a network game, as bits of the game's keys: the host's
// half (pilot 1, the menu and every other key but pilot 2's five) and the
// guest's half (pilot 2's five keys). A tick's keys are both halves joined.
// A host without a guest flies pilot 2 itself: its half is then every key.
#pragma once

#include <cstdint>

#include "core/services.h"

namespace zv::net {

using InputBits = uint32_t;

// One bit beyond the keys: the host's game closes at this tick.
inline constexpr InputBits kCloseBit = InputBits{1} << 31;
static_assert(static_cast<size_t>(Key::Count) < 31, "the keys must fit the input bits");

// Pilot 2's five keys.
InputBits GuestMask();
// Every key but pilot 2's, and the close bit.
InputBits HostMask();
// Every key and the close bit: a host playing alone.
InputBits AloneMask();

InputBits BitsOf(const KeySet& keys);
KeySet KeysOf(InputBits bits);

// The guest's pilot's commands on pilot 2's keys: either pilot's key for a
// command counts, so a lone player can fly with whichever set they like.
InputBits GuestBitsOf(const KeySet& keys);

}  // namespace zv::net
