// The ship's one weapon: a shot every 0.1 s of fire-command time for one unit
// of ammunition energy, with a spray of six sparks and the shot sound.
#include "rules/battle.h"
#include "rules/ship.h"

namespace zv {

void Ship::Fire(Battle& battle) {
  last_command = ShipCommand::Fire;
  if (fire_countdown.Repeating(static_cast<float>(frame_time), 0.1f) != 0) return;
  // Without a whole unit of ammunition the interval just completed is lost.
  if (ammo < 1) return;
  ammo = ammo - 1;

  const Vector4 position = Centre(battle);
  battle.shots.Emit({ShotLook::Shot, number, 1.0f, position, NoseDirection(battle), 11, 3.0f, 3.0f});
  const SparkBurst muzzle{ShotLook::Shot, number, 0.1f, 0.5f, nullptr, [](Random& r) { return r.Next(22) / 10.0f; }};
  EmitBurst(battle.sparks, battle.random, muzzle, 6, position);
  battle.StartSound(battle.SlotOf(*this), "Vibro.WAV", 10);
}

}  // namespace zv
