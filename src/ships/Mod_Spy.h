// T_Spy: one ship of the arena, flown by a pilot or by the bot pilot, with
// its model, gauges, flight state, countdown timers and bot state. The ship
// slots SpyShips[1..32] hold them; 1 and 2 are the pilots' ships.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/scene_objects.h"
#include "core/vector.h"
#include "timers/Mod_XXX_Timer.h"

namespace zv {

struct T_Spy {
  FreeFormNode* Model_ = nullptr;  // Tag: 1 destroyed, 0 alive
  double DeltaTime_ = 0;
  float ROLL = 0;     // turn acceleration, degrees per frame per second of command
  float a_roll = 0;   // turn rate, degrees per frame
  float F_roll = 0;
  float a_move = 0;   // velocity change of the latest thrust
  float F_move = 0;
  float Dvigok = 0;   // engine thrust
  float V_last = 0;   // speed at the latest asteroid contact
  TVector4f V{};      // velocity, scene units per frame
  int32_t Num_player_is = 0;
  bool AI_Active = false;
  const char* duit_command = "";  // last command of this frame
  std::string Klan;
  int32_t nBot_target = 0;
  T_TimeR_0 Timer_fire1;
  T_TimeR_0 Timer_Spy_Sprey;
  T_TimeR_0 Timer_SoundBoom;
  float life = 0, life_max = 0;
  float Ammo_Energy = 0, Ammo_Energy_max = 0;
  float Shield_Energy = 0, Shield_Energy_max = 0;
  float Fuel = 0, Fuel_max = 0;
  float massa = 0;
  float EnergyAmmo_Acumulate = 0, EnergyShield_Acumulate = 0, Fuels_Acumulate = 0;

  // Life cycle.
  void Create_Player1(TVector4f pos, int32_t type_, int32_t Num_Player);
  void Destroy_Player1();
  // "Spy" followed by the ship's number.
  const std::string& GetName() const { return name_; }
  // Position + nose x (-length): ahead of the centre for a negative length.
  TVector4f GetPos_FB(float length) const;
  // Position + right-hand side x length.
  TVector4f GetPos_LR(float length) const;

  // The model's per-frame update and the commands it issues.
  void procces_Player1(Node& Sender, double deltaTime, double newTime);
  void Foward_Go();
  void Back_Go();
  void Right_roll();
  void Left_roll();
  void Weapon1_Fire();

  // Bot pilot.
  void AI_Duit(float deltaTime);
  int32_t Roll_LR_To_Bot(TVector4f Bot_pos) const;

 private:
  void EmitPuff(const TVector4f& pos, float scale, float speed);
  void AsteroidContact(double deltaTime);
  std::string name_;
};

// Ship slots 1 to 32 (index 0 unused).
extern std::array<T_Spy, 33> SpyShips;

// Values of one ship type.
struct ShipType {
  float life_max, Ammo_Energy_max, Shield_Energy_max, Fuel_max, massa, Dvigok;
  float EnergyAmmo_Acumulate, EnergyShield_Acumulate, Fuels_Acumulate, ROLL;
};
// Types 1 to 5; nullptr for any other number.
const ShipType* FindShipType(int32_t type_);

}  // namespace zv
