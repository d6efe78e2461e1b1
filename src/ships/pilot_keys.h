// The pilots' keys: pilot 1 flies with the letter keys, pilot 2 with the
// arrow keys and numeric keypad 3.
#pragma once

#include "core/services.h"

namespace zv {

struct PilotKey {
  Key pilot1, pilot2;
};

namespace pilot_keys {
constexpr PilotKey kTurnRight{Key::D, Key::Right};
constexpr PilotKey kTurnLeft{Key::A, Key::Left};
constexpr PilotKey kForward{Key::W, Key::Up};
constexpr PilotKey kBackward{Key::S, Key::Down};
constexpr PilotKey kFire{Key::U, Key::KP_3};
}  // namespace pilot_keys

inline Key KeyOfPilot(int pilot, const PilotKey& k) { return pilot == 1 ? k.pilot1 : k.pilot2; }

}  // namespace zv
