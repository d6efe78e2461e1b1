// The pilots' keys: the game's key each pilot's command reads. Pilot 1's
// keys are named by the letter keys, pilot 2's by the arrow keys and numeric
// keypad 3 that stand for them by default; the programs may bind them to
// other keys and to game pads.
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
