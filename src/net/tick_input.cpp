/*
 * Packs held keys into bits, key k at bit k, and unpacks them; the masks split those bits into two
 * halves that do not overlap.
 */
#include "net/tick_input.h"

#include <array>

#include "core/pilot_keys.h"

namespace zv::net {
namespace {

constexpr std::array<PilotKey, 5> kCommands = {pilot_keys::kTurnRight, pilot_keys::kTurnLeft, pilot_keys::kForward,
                                               pilot_keys::kBackward, pilot_keys::kFire};

constexpr InputBits Bit(Key key) { return InputBits{1} << static_cast<unsigned>(key); }

// Shifting one past the last key and subtracting 1 sets every lower bit: 5 keys would give 31.
constexpr InputBits kAllKeys = (InputBits{1} << static_cast<unsigned>(Key::Count)) - 1;

}  // namespace

InputBits GuestMask() {
  InputBits mask = 0;
  for (const PilotKey& k : kCommands) mask |= Bit(k.pilot2);
  return mask;
}

InputBits HostMask() { return (kAllKeys & ~GuestMask()) | kCloseBit; }

InputBits AloneMask() { return kAllKeys | kCloseBit; }

InputBits BitsOf(const KeySet& keys) {
  InputBits bits = 0;
  for (size_t k = 0; k < keys.size(); ++k)
    if (keys[k]) bits |= InputBits{1} << k;
  return bits;
}

KeySet KeysOf(InputBits bits) {
  KeySet keys{};
  // Bits beyond the keys are dropped, kCloseBit too, so a caller must test for that one itself.
  for (size_t k = 0; k < keys.size(); ++k) keys[k] = (bits >> k) & 1u;
  return keys;
}

InputBits GuestBitsOf(const KeySet& keys) {
  InputBits bits = 0;
  for (const PilotKey& k : kCommands)
    if (keys[static_cast<size_t>(k.pilot1)] || keys[static_cast<size_t>(k.pilot2)]) bits |= Bit(k.pilot2);
  return bits;
}

}  // namespace zv::net
