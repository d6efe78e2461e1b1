// Ship creation, explosion and geometry helpers.
#include "rules/ship.h"

#include <string>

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

// Registers the materials a ship model names in the ship material library,
// so the renderer finds their pictures in the data folder.
void RegisterModelMaterials(const MeshData& mesh, MaterialLibrary& library) {
  for (const MeshPart& part : mesh.parts) {
    if (part.material_name.empty() || library.Find(part.material_name)) continue;
    Material m;
    m.name = part.material_name;
    m.picture = part.texture_file;
    m.picture_is_file = true;
    m.mode = TextureMode::Modulate;
    m.diffuse = {part.diffuse[0], part.diffuse[1], part.diffuse[2], part.diffuse[3]};
    library.Add(std::move(m));
  }
}

}  // namespace

const ShipType* FindShipType(int32_t type) { return type >= 1 && type <= 5 ? &kShipTypes[type - 1] : nullptr; }

void Ship::Create(Battle& battle, Vector4 position, int32_t type, int32_t number_in) {
  if (battle.build == Build::Full) bot_active = true;
  MakeModel(battle, number_in);
  model->material_library = battle.scene.ship_materials;
  model->SetDirection(MakeVector(0, 1, 0));
  model->SetScale(0.2f, 0.2f, 0.2f);
  model->visible = true;
  model->SetPosition(position);

  // The callers draw the type from 0 to 5; type 0 has no values of its own
  // and is built as a type-1 ship.
  if (type == 0) type = 1;
  if (const ShipType* t = FindShipType(type)) {
    LoadModel(battle, type);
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
  name_ = "Spy" + std::to_string(number_in);
  updates_each_frame = true;
  if (life >= 0) wrecked = false;
}

void Ship::MakeModel(Battle& battle, int32_t number_in) {
  if (model) return;
  model = battle.scene.world->AddNewChild<FreeFormNode>("Spy" + std::to_string(number_in));
}

void Ship::LoadModel(Battle& battle, int32_t type) {
  model->LoadFromFile(*battle.services.meshes, "3dModels/Spy" + std::to_string(type) + ".3ds");
  RegisterModelMaterials(*model->mesh, *battle.scene.ship_materials);
  model_type = type;
}

void Ship::Explode(Battle& battle) {
  RunGuarded(*battle.services.messages, "Destroy_Player1", [&] {
    last_command = ShipCommand::Explode;
    if (!model || wrecked) return;
    const int pieces = battle.random.Next(22) + 23;
    EmitBurst(battle.sparks, battle.random, kDebris, pieces, model->AbsolutePosition());
    model->visible = false;
    velocity = {};
    turn_rate = 0;
    thrust_step = 0;
    impact_speed = 0;
    life = 0;
    // Whatever destroyed a pilot's ship, the other pilot scores.
    if (number == 1) ++battle.kills[1];
    if (number == 2) ++battle.kills[0];
    wrecked = true;
    battle.StartSound(battle.SlotOf(*this), "boomMesh.wav", 15);
  });
}

Vector4 Ship::NoseDirection() const { return model->AbsoluteLeft(); }

Vector4 Ship::PointAhead(float length) const { return model->AbsolutePosition() + NoseDirection() * length; }

Vector4 Ship::PointToSide(float length) const { return model->AbsolutePosition() + model->AbsoluteUp() * length; }

}  // namespace zv
