// Ship creation, destruction and geometry helpers.
#include <string>

#include "app/MainForm.h"
#include "app/contact_sound.h"
#include "core/guard.h"
#include "core/random.h"
#include "ships/Mod_Spy.h"
#include "shots/Mod_X_Shot.h"

namespace zv {

std::array<T_Spy, 33> SpyShips;

namespace {

constexpr ShipType kShipTypes[5] = {
    // life, ammo, shield, fuel, massa, Dvigok, ammo+, shield+, fuel+, ROLL
    {25, 10, 35, 120, 200, 20, 2.0f, 1.0f, 8.0f, 1.5f},
    {8, 5, 25, 60, 120, 15, 2.2f, 2.0f, 7.0f, 3.0f},
    {10, 10, 20, 120, 164, 20, 2.0f, 1.0f, 8.0f, 1.6f},
    {20, 12, 40, 100, 170, 13, 3.2f, 2.0f, 7.0f, 1.4f},
    {6, 4, 15, 120, 80, 11, 3.2f, 2.0f, 4.0f, 3.2f},
};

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

const ShipType* FindShipType(int32_t type_) {
  return type_ >= 1 && type_ <= 5 ? &kShipTypes[type_ - 1] : nullptr;
}

void T_Spy::Create_Player1(TVector4f pos, int32_t type_, int32_t Num_Player) {
  TForm1& form = *Form1;
  if (form.build == Build::Full) AI_Active = true;
  if (!Model_) {
    Model_ = form.World->AddNewChild<FreeFormNode>("Spy" + std::to_string(Num_Player));
    // Room for the sounds a busy ship overlaps, so frames need no allocation.
    Model_->emitters.reserve(64);
  }
  Model_->material_library = form.GLMaterialLibrary1;
  Model_->SetDirection(MakeVector(0, 1, 0));
  Model_->SetScale(0.2f, 0.2f, 0.2f);
  Model_->visible = true;
  Model_->SetPosition(pos);

  // The callers draw the type from 0 to 5; type 0 has no values of its own
  // and is built as a type-1 ship.
  const int32_t type = type_ == 0 ? 1 : type_;
  if (const ShipType* t = FindShipType(type)) {
    Model_->LoadFromFile(*form.services.meshes, "3dModels/Spy" + std::to_string(type) + ".3ds");
    RegisterModelMaterials(*Model_->mesh, *form.GLMaterialLibrary1);
    life_max = life = t->life_max;
    Ammo_Energy_max = Ammo_Energy = t->Ammo_Energy_max;
    Shield_Energy_max = Shield_Energy = t->Shield_Energy_max;
    Fuel_max = Fuel = t->Fuel_max;
    massa = t->massa;
    Dvigok = t->Dvigok;
    EnergyAmmo_Acumulate = t->EnergyAmmo_Acumulate;
    EnergyShield_Acumulate = t->EnergyShield_Acumulate;
    Fuels_Acumulate = t->Fuels_Acumulate;
    ROLL = t->ROLL;
  }
  Num_player_is = Num_Player;
  name_ = "Spy" + std::to_string(Num_Player);
  Model_->OnProgress = BindProgress<T_Spy, &T_Spy::procces_Player1>(this);
  if (life >= 0) Model_->Tag = 0;
}

void T_Spy::Destroy_Player1() {
  RunGuarded(*Form1->services.messages, "Destroy_Player1", [this] {
    duit_command = "Destroy_Player1";
    if (!Model_ || Model_->Tag == 1) return;
    TForm1& form = *Form1;
    // Explosion debris: 23 to 44 glowing puffs flying out in all directions.
    const int k = Random(22) + 23;
    for (int i = 0; i < k; ++i) {
      const float scale = static_cast<float>(Random(20) / 10.0 + 0.1);
      QSpey_Spretes_.Bullet_Fire1(*form.World, "1q.jpg", {}, scale);
      const float speed = static_cast<float>(Random(10) / 2.0 + 3);
      const float x = (50 - Random(100)) / 100.0f;
      const float y = (50 - Random(100)) / 100.0f;
      const float z = (50 - Random(100)) / 100.0f;
      QSpey_Spretes_.Bullet_Set1(Model_->AbsolutePosition(), MakeVector(x, y, z), speed);
      QSpey_Spretes_.Bullet_Set2(0.9f, 0, 1);
    }
    Model_->visible = false;
    V = {};
    a_roll = 0;
    a_move = 0;
    V_last = 0;
    life = 0;
    // Whatever destroyed a pilot's ship, the other pilot scores.
    if (Num_player_is == 1) ++form.GLHUDText2->Tag;
    if (Num_player_is == 2) ++form.GLHUDText1->Tag;
    Model_->Tag = 1;
    StartContactSound(*Model_, "boomMesh.wav", 15);
  });
}

TVector4f T_Spy::GetPos_FB(float length) const {
  return Model_->AbsolutePosition() + Model_->AbsoluteLeft() * (-length);
}

TVector4f T_Spy::GetPos_LR(float length) const {
  return Model_->AbsolutePosition() + Model_->AbsoluteUp() * length;
}

}  // namespace zv
