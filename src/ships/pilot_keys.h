// The pilots' keys. Pilot 1's commands are letter keys, read by the
// character they type so that the Latin letter and the Cyrillic letter on the
// same physical key (Russian layout) both work; pilot 2's are virtual keys.
#pragma once

#include "core/services.h"

namespace zv {

struct PilotKey {
  char32_t latin, cyrillic;  // pilot 1
  int virtual_key;           // pilot 2
};

namespace pilot_keys {
constexpr PilotKey kTurnRight{U'd', U'в', vk::Right};
constexpr PilotKey kTurnLeft{U'a', U'ф', vk::Left};
constexpr PilotKey kForward{U'w', U'ц', vk::Up};
constexpr PilotKey kBackward{U's', U'ы', vk::Down};
constexpr PilotKey kFire{U'u', U'г', vk::Numpad3};
}  // namespace pilot_keys

inline bool HeldByPilot1(const Keyboard& keys, const PilotKey& k) {
  return keys.IsCharDown(k.latin) || keys.IsCharDown(k.cyrillic);
}
inline bool HeldByPilot2(const Keyboard& keys, const PilotKey& k) { return keys.IsKeyDown(k.virtual_key); }
inline bool HeldByPilot(const Keyboard& keys, int pilot, const PilotKey& k) {
  return pilot == 1 ? HeldByPilot1(keys, k) : HeldByPilot2(keys, k);
}

}  // namespace zv
