// One ship of the arena, flown by a pilot or by the bot pilot: its place,
// gauges, flight state, countdowns and bot state. The battle's ship slots
// 1 to 32 hold them; 1 and 2 are the pilots' ships.
#pragma once

#include <cstdint>

#include "core/pose.h"
#include "core/vector.h"
#include "rules/countdown.h"

namespace zv {

struct Battle;

// The battle's ship slots, 1 to kShipSlots.
constexpr int kShipSlots = 32;
// The contact passes and the bots' search for a target visit slots 1 to 31
// only: a ship in slot 32 flies and is drawn, but nothing touches it and no
// bot aims at it, as the game has always done.
constexpr int kLastScannedSlot = 31;

// The command a ship carried out last in its frame (NotUpdated before its
// first update, None when it did nothing).
enum class ShipCommand : uint8_t { NotUpdated, None, ThrustForward, ThrustBackward, TurnRight, TurnLeft, Fire, Explode };

// Values of one ship type.
struct ShipType {
  float life_max, ammo_max, shield_max, fuel_max, mass, thrust;
  float ammo_regen, shield_regen, fuel_regen, turn_power;
};
// Types 1 to 5; nullptr for any other number.
const ShipType* FindShipType(int32_t type);

// One ship slot. Plain data with no padding: the slots are saved as one
// block. The ship is drawn by a model the battle keeps for the slot
// (Battle::ModelOf), written from the record after every tick.
struct Ship {
  Pose pose;           // the model's place and turn in the world's axes
  Vector4 velocity{};  // scene units per frame
  double frame_time = 0;  // deltaTime of the ship's current update
  Countdown fire_countdown;
  Countdown trail_countdown;
  Countdown sound_gate;
  float turn_power = 0;    // turn acceleration, degrees per frame per second of command
  float turn_rate = 0;     // degrees per frame
  float turn_damping = 0;
  float thrust_step = 0;   // velocity change of the latest thrust
  float thrust_damping = 0;
  float thrust = 0;        // engine thrust
  float impact_speed = 0;  // speed at the latest asteroid contact
  float life = 0, life_max = 0;
  float ammo = 0, ammo_max = 0;
  float shield = 0, shield_max = 0;
  float fuel = 0, fuel_max = 0;
  float mass = 0;
  float ammo_regen = 0, shield_regen = 0, fuel_regen = 0;
  int32_t model_type = 0;  // the type whose model file is loaded (0: none)
  int32_t number = 0;
  int32_t bot_target = 0;
  ShipCommand last_command = ShipCommand::NotUpdated;
  uint8_t has_model = 0;           // created at least once: the slot holds a ship
  uint8_t visible = 0;             // its model is drawn
  uint8_t wrecked = 0;             // exploded and not made anew since
  uint8_t updates_each_frame = 0;  // set once a creation has gone through
  uint8_t bot_active = 0;
  uint8_t unused[2] = {};  // fills the record to a whole number of doubles

  // Life cycle: a ship of the type (0 builds a type-1 ship) at the position,
  // numbered `number_in`; the model file must load.
  void Create(Battle& battle, Vector4 position, int32_t type, int32_t number_in);
  void Explode(Battle& battle);
  // The ship's place in the world, the unit vector its nose points along
  // (the model's -x axis) and the point `length` ahead of its centre along
  // it (behind for a negative length).
  Vector4 Centre(const Battle& battle) const;
  Vector4 NoseDirection(const Battle& battle) const;
  Vector4 PointAhead(const Battle& battle, float length) const;
  // The centre + the model's up axis (its side in the arena plane) x length.
  Vector4 PointToSide(const Battle& battle, float length) const;

  // The per-frame update and the commands it issues.
  void Update(Battle& battle, double delta_time);
  void ThrustForward(Battle& battle);
  void ThrustBackward(Battle& battle);
  void TurnRight();
  void TurnLeft();
  void Fire(Battle& battle);

  // Bot pilot.
  void FlyByBot(Battle& battle);
  // -1 when the point lies on the ship's right-hand side, 1 otherwise.
  int32_t SideOf(const Battle& battle, Vector4 point) const;

 private:
  void Regenerate(double delta_time);
  void TrailPuff(Battle& battle, const Vector4& position, float scale, float speed);
  void AsteroidContact(Battle& battle, double delta_time);
};
static_assert(sizeof(Ship) == sizeof(Pose) + sizeof(Vector4) + sizeof(double) + 3 * sizeof(Countdown) +
                                  19 * sizeof(float) + 3 * sizeof(int32_t) + 8,
              "a ship holds no padding");

}  // namespace zv
