// A ship's per-frame update: bot decision, regeneration, camera pull,
// damping, the pilots' keys, exhaust trail, engine sound, turn and move, and
// the contact with the asteroids.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/MainForm.h"
#include "app/contact_sound.h"
#include "asteroids/asteroid_field.h"
#include "core/guard.h"
#include "ships/Mod_Spy.h"
#include "shots/Mod_X_Shot.h"

namespace zv {
namespace {

// Player 1's keys by character (the Latin letter and the Cyrillic letter on
// the same key); player 2's by virtual key.
struct PilotKeys {
  char32_t latin, cyrillic;
  int virtual_key;
};
constexpr PilotKeys kRightRoll{U'd', U'в', vk::Right};
constexpr PilotKeys kLeftRoll{U'a', U'ф', vk::Left};
constexpr PilotKeys kForward{U'w', U'ц', vk::Up};
constexpr PilotKeys kBack{U's', U'ы', vk::Down};
constexpr PilotKeys kFire{U'u', U'г', vk::Numpad3};

bool Held(const Keyboard& keys, int pilot, const PilotKeys& k) {
  if (pilot == 1) return keys.IsCharDown(k.latin) || keys.IsCharDown(k.cyrillic);
  return keys.IsKeyDown(k.virtual_key);
}

// a + b x dt, worked out in double and stored as a single.
float AddRate(float a, float b, double dt) { return static_cast<float>(a + static_cast<double>(b) * dt); }

}  // namespace

void T_Spy::procces_Player1(Node&, double deltaTime, double) {
  RunGuarded(*Form1->services.messages, "procces_Player1", [&] {
    TForm1& form = *Form1;
    duit_command = "none";
    DeltaTime_ = deltaTime;
    if (!Model_) return;
    if (life <= 0) {
      Destroy_Player1();
      return;
    }
    AI_Duit(static_cast<float>(deltaTime));

    // Regeneration, not clamped: a gauge may end a frame above its maximum.
    if (Ammo_Energy < Ammo_Energy_max) Ammo_Energy = AddRate(Ammo_Energy, EnergyAmmo_Acumulate, deltaTime);
    if (Shield_Energy < Shield_Energy_max) Shield_Energy = AddRate(Shield_Energy, EnergyShield_Acumulate, deltaTime);
    if (Fuel < Fuel_max) Fuel = AddRate(Fuel, Fuels_Acumulate, deltaTime);

    // Every living ship pulls the camera's target 1 % of the way to itself.
    const TVector4f cam_pos = form.cam->Position();
    form.cam->SetPosition(cam_pos + (Model_->AbsolutePosition() - cam_pos) * 0.01f);

    F_roll = 0.98f;
    a_roll = a_roll * F_roll;
    F_move = 0.999f;
    a_move = a_move * F_move;

    if (Num_player_is == 1 || Num_player_is == 2) {
      const Keyboard& keys = *form.services.keyboard;
      if (Held(keys, Num_player_is, kRightRoll)) Right_roll();
      if (Held(keys, Num_player_is, kLeftRoll)) Left_roll();
      if (Held(keys, Num_player_is, kForward)) Foward_Go();
      if (Held(keys, Num_player_is, kBack)) Back_Go();
      if (Held(keys, Num_player_is, kFire)) Weapon1_Fire();
    }

    // Trail puffs every 0.05 s, 1.2 units behind the centre.
    if (Timer_Spy_Sprey.TimeAut_(static_cast<float>(deltaTime), 0.05f) == 0)
      EmitPuff(Model_->AbsolutePosition() - Model_->AbsoluteLeft() * 1.2f, 0.2f, 4);

    const bool thrusting = std::strcmp(duit_command, "Foward_Go") == 0 || std::strcmp(duit_command, "Back_Go") == 0;
    if (thrusting && Timer_SoundBoom.Time_ == 0) {
      Timer_SoundBoom.Time_ = 0.2;
      StartContactSound(*Model_, "Dvig.wav", 15);
    }

    Model_->Roll(a_roll);
    Model_->SetPosition(Model_->Position() + V);
    V = V * 0.99f;
    form.Panel1_Caption = "no Collision";
    Timer_SoundBoom.TimeAut_end(static_cast<float>(deltaTime), 0.1f);
    AsteroidContact(deltaTime);
  });
}

void T_Spy::AsteroidContact(double deltaTime) {
  TForm1& form = *Form1;
  const TVector4f centre_of_ship = Model_->AbsolutePosition();
  const TVector4f ahead = GetPos_FB(-0.8f);
  const TVector4f behind = GetPos_FB(0.8f);
  for (int n = 0; n < static_cast<int>(Asteroids.size()); ++n) {
    const FreeFormProxy* rock = Asteroids[static_cast<size_t>(n)];
    if (!rock) continue;
    const float r = 2 * rock->Scale().x;
    const TVector4f centre = rock->AbsolutePosition();
    // The probes lie within 0.8 of the ship's centre: a rock farther than
    // r + 1 along one axis touches none of them.
    if (std::abs(centre.x - centre_of_ship.x) > r + 1 || std::abs(centre.z - centre_of_ship.z) > r + 1 ||
        std::abs(centre.y - centre_of_ship.y) > r + 1)
      continue;
    // The last probe that touches wins: ahead, behind, centre.
    float offset = -999;
    if (Distance3(centre, ahead) <= r) offset = -0.8f;
    if (Distance3(centre, behind) <= r) offset = 0.8f;
    if (Distance3(centre, centre_of_ship) <= r) offset = 0;
    if (offset == -999) continue;

    char caption[48];
    std::snprintf(caption, sizeof caption, "Asteroid Collision\u2116:%d", n);
    form.Panel1_Caption = caption;
    Shield_Energy = static_cast<float>(Shield_Energy - 100 * deltaTime);
    if (Shield_Energy <= 0.1f) life = static_cast<float>(life - 10 * deltaTime);
    V_last = Length3(V);
    const TVector4f P = GetPos_FB(offset);
    V = (V + (P - centre) * 0.5f) * static_cast<float>(3 * deltaTime + 0.4 * static_cast<double>(V_last));
    if (Timer_SoundBoom.Time_ == 0) {
      Timer_SoundBoom.Time_ = 0.2;
      StartContactSound(*Model_, "GroundCollision.wav", 10);
    }
  }
}

void T_Spy::EmitPuff(const TVector4f& pos, float scale, float speed) {
  TForm1& form = *Form1;
  QSpey_Spretes_.Bullet_Fire1(*form.World, "3q.jpg", GetName(), scale);
  QSpey_Spretes_.Bullet_Set1(pos, Model_->AbsoluteLeft(), speed);
  QSpey_Spretes_.Bullet_Set2(0.01f, 0, 1);
}

void T_Spy::Foward_Go() {
  duit_command = "Foward_Go";
  if (Fuel <= 0) return;
  a_move = static_cast<float>(static_cast<double>(Dvigok) / massa * DeltaTime_);
  Fuel = static_cast<float>(Fuel - static_cast<double>(Dvigok) * DeltaTime_);
  V = V + Model_->AbsoluteLeft() * a_move;
  // Exhaust one unit behind the centre, blown backwards.
  if (Timer_Spy_Sprey.TimeAut_(static_cast<float>(DeltaTime_), 0.04f) == 0)
    EmitPuff(Model_->AbsolutePosition() - Model_->AbsoluteLeft() * 1.0f, 0.5f, -4);
}

void T_Spy::Back_Go() {
  duit_command = "Back_Go";
  if (Fuel <= 0) return;
  a_move = static_cast<float>(-(static_cast<double>(Dvigok) / 2) / massa * DeltaTime_);
  Fuel = static_cast<float>(Fuel - (static_cast<double>(Dvigok) / 2) * DeltaTime_);
  V = V + Model_->AbsoluteLeft() * a_move;
  // Exhaust one unit ahead of the centre, blown forwards.
  if (Timer_Spy_Sprey.TimeAut_(static_cast<float>(DeltaTime_), 0.04f) == 0)
    EmitPuff(Model_->AbsolutePosition() + Model_->AbsoluteLeft() * 1.0f, 0.5f, 4);
}

void T_Spy::Right_roll() {
  duit_command = "Right_roll";
  a_roll = AddRate(a_roll, ROLL, DeltaTime_);
}

void T_Spy::Left_roll() {
  duit_command = "Left_roll";
  a_roll = static_cast<float>(a_roll - static_cast<double>(ROLL) * DeltaTime_);
}

}  // namespace zv
