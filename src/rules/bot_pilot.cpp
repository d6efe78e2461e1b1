// The bot pilot: picks the nearest living ship within 33 units, steers at it,
// chooses forward or reverse thrust, fires when the nose points at it, and
// adds a random wander. It drives the ship only through the pilots' own
// commands.
#include "rules/battle.h"
#include "rules/ship.h"

namespace zv {

int32_t Ship::SideOf(const Battle& battle, Vector4 point) const {
  const float L = Distance3(Centre(battle), point);
  const float d_left = Distance3(point, PointToSide(battle, -L));
  const float d_right = Distance3(point, PointToSide(battle, L));
  return d_right < d_left ? -1 : 1;
}

void Ship::FlyByBot(Battle& battle) {
  if (!bot_active) return;

  bot_target = 0;
  float dist = 1000000000.0f;
  for (int32_t n = 1; n <= kLastScannedSlot; ++n) {
    const Ship& other = battle.ship(n);
    if (n == number || !other.has_model || other.life <= 0) continue;
    const float d = Distance3(Centre(battle), other.Centre(battle));
    if (d <= 33 && d <= dist) {
      dist = d;
      bot_target = n;
    }
  }

  if (bot_target != 0) {
    const Vector4 target_pos = battle.ship(bot_target).Centre(battle);
    if (dist <= 5)
      ThrustBackward(battle);
    else if (SideOf(battle, target_pos) == -1)
      TurnRight();
    else
      TurnLeft();
    if (shield > life)
      ThrustForward(battle);
    else
      ThrustBackward(battle);

    // Fire when the nose points at the target within a chord of 0.3: the
    // tail points along the direction from the target to the ship. A target
    // standing exactly on the ship gives no direction: no aim then.
    const Vector4 own_pos = Centre(battle);
    const Vector4 away = own_pos - target_pos;
    if (away.x != 0 || away.y != 0 || away.z != 0) {
      const Vector4 from_target = Normalized3(away);
      if (Distance3(-NoseDirection(battle), from_target) <= 0.3) Fire(battle);
    }
  }

  // Random wander, every frame.
  Random& random = battle.random;
  if (random.Next(5) == 3)
    ThrustForward(battle);
  else if (random.Next(5) == 2)
    TurnRight();
  else if (random.Next(5) == 1)
    TurnLeft();
}

}  // namespace zv
