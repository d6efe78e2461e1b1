// Ship creation, explosion and geometry helpers.
#include "rules/ship.h"

#include "rules/battle.h"
#include "core/guard.h"

namespace zv {
namespace {

constexpr ShipType kShipTypes[5] = {
    // life, ammo, shield, fuel, mass, thrust, ammo+, shield+, fuel+, turn
    {25, 10, 35, 120, 200, 20, 2.0f, 1.0f, 8.0f, 1.5f},
    {8, 5, 25, 60, 120, 15, 2.2f, 2.0f, 7.0f, 3.0f},
    {10, 10, 20, 120, 164, 20, 2.0f, 1.0f, 8.0f, 1.6f},
    {20, 12, 40, 100, 170, 13, 3.2f, 2.0f, 7.0f, 1.4f},
    {6, 4, 15, 120, 80, 11, 3.2f, 2.0f, 4.0f, 3.2f},
};

// Explosion debris: glowing puffs of 0.1 to 2 units flying out in all
// directions at 3 to 7.5 units a second.
constexpr SparkBurst kDebris{ShotLook::Debris, 0, 0.9f, 0,
                             [](Random& r) { return static_cast<float>(r.Next(20) / 10.0 + 0.1); },
                             [](Random& r) { return static_cast<float>(r.Next(10) / 2.0 + 3); }};

}  // namespace

const ShipType* FindShipType(int32_t type) { return type >= 1 && type <= 5 ? &kShipTypes[type - 1] : nullptr; }

void Ship::Create(Battle& battle, Vector4 position, int32_t type, int32_t number_in) {
  const int32_t slot = battle.SlotOf(*this);
  if (battle.build == Build::Full) bot_active = 1;
  battle.MakeModel(slot, number_in);
  pose.SetDirection(MakeVector(0, 1, 0));
  pose.scale = MakeVector(0.2f, 0.2f, 0.2f);
  visible = 1;
  pose.position = MakePoint(position.x, position.y, position.z);
  has_model = 1;

  // The callers draw the type from 0 to 5; type 0 has no values of its own
  // and is built as a type-1 ship.
  if (type == 0) type = 1;
  if (const ShipType* t = FindShipType(type)) {
    battle.LoadModel(slot, type);
    model_type = type;
    life_max = life = t->life_max;
    ammo_max = ammo = t->ammo_max;
    shield_max = shield = t->shield_max;
    fuel_max = fuel = t->fuel_max;
    mass = t->mass;
    thrust = t->thrust;
    ammo_regen = t->ammo_regen;
    shield_regen = t->shield_regen;
    fuel_regen = t->fuel_regen;
    turn_power = t->turn_power;
  }
  number = number_in;
  updates_each_frame = 1;
  if (life >= 0) wrecked = 0;
}

void Ship::Explode(Battle& battle) {
  RunGuarded(*battle.services.messages, "Destroy_Player1", [&] {
    last_command = ShipCommand::Explode;
    if (!has_model || wrecked) return;
    const int pieces = battle.random.Next(22) + 23;
    EmitBurst(battle.sparks, battle.random, kDebris, pieces, Centre(battle));
    visible = 0;
    velocity = {};
    turn_rate = 0;
    thrust_step = 0;
    impact_speed = 0;
    life = 0;
    // Whatever destroyed a pilot's ship, the other pilot scores.
    if (number == 1) ++battle.kills[1];
    if (number == 2) ++battle.kills[0];
    wrecked = 1;
    battle.StartSound(battle.SlotOf(*this), "boomMesh.wav", 15);
  });
}

// The model's axes in the world are the columns of the world's matrix times
// the pose's, worked out one column at a time as the whole product would be.
Vector4 Ship::Centre(const Battle& battle) const { return battle.WorldPoint(pose.position); }

Vector4 Ship::NoseDirection(const Battle& battle) const {
  return -Normalized3(battle.WorldMatrix().Apply(pose.LocalMatrix().col[0]));
}

Vector4 Ship::PointAhead(const Battle& battle, float length) const {
  return Centre(battle) + NoseDirection(battle) * length;
}

Vector4 Ship::PointToSide(const Battle& battle, float length) const {
  return Centre(battle) + Normalized3(battle.WorldMatrix().Apply(pose.LocalMatrix().col[1])) * length;
}

}  // namespace zv
