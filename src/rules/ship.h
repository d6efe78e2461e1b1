// One ship of the arena, flown by a pilot or by the bot pilot: its model,
// gauges, flight state, countdowns and bot state. The battle's ship slots
// 1 to 32 hold them; 1 and 2 are the pilots' ships.
#pragma once

#include <cstdint>
#include <string>

#include "core/scene_objects.h"
#include "core/vector.h"
#include "rules/countdown.h"

namespace zv {

struct Battle;
class SnapshotReader;
class SnapshotWriter;

// The battle's ship slots, 1 to kShipSlots.
constexpr int kShipSlots = 32;
// The contact passes and the bots' search for a target visit slots 1 to 31
// only: a ship in slot 32 flies and is drawn, but nothing touches it and no
// bot aims at it, as the game has always done.
constexpr int kLastScannedSlot = 31;

// The command a ship carried out last in its frame (NotUpdated before its
// first update, None when it did nothing).
enum class ShipCommand { NotUpdated, None, ThrustForward, ThrustBackward, TurnRight, TurnLeft, Fire, Explode };

// Values of one ship type.
struct ShipType {
  float life_max, ammo_max, shield_max, fuel_max, mass, thrust;
  float ammo_regen, shield_regen, fuel_regen, turn_power;
};
// Types 1 to 5; nullptr for any other number.
const ShipType* FindShipType(int32_t type);

struct Ship {
  FreeFormNode* model = nullptr;
  int32_t model_type = 0;         // the type whose model file is loaded (0: none)
  bool wrecked = false;           // exploded and not made anew since
  bool updates_each_frame = false;  // set once a creation has gone through
  double frame_time = 0;          // deltaTime of the ship's current update
  float turn_power = 0;    // turn acceleration, degrees per frame per second of command
  float turn_rate = 0;     // degrees per frame
  float turn_damping = 0;
  float thrust_step = 0;   // velocity change of the latest thrust
  float thrust_damping = 0;
  float thrust = 0;        // engine thrust
  float impact_speed = 0;  // speed at the latest asteroid contact
  Vector4 velocity{};      // scene units per frame
  int32_t number = 0;
  bool bot_active = false;
  ShipCommand last_command = ShipCommand::NotUpdated;
  int32_t bot_target = 0;
  Countdown fire_countdown;
  Countdown trail_countdown;
  Countdown sound_gate;
  float life = 0, life_max = 0;
  float ammo = 0, ammo_max = 0;
  float shield = 0, shield_max = 0;
  float fuel = 0, fuel_max = 0;
  float mass = 0;
  float ammo_regen = 0, shield_regen = 0, fuel_regen = 0;

  // Life cycle: a ship of the type (0 builds a type-1 ship) at the position,
  // numbered `number_in`; the model file must load.
  void Create(Battle& battle, Vector4 position, int32_t type, int32_t number_in);
  void Explode(Battle& battle);
  // "Spy" followed by the ship's number.
  const std::string& Name() const { return name_; }
  // The unit vector the ship's nose points along (the model's -x axis) and
  // the point `length` ahead of its centre along it (behind for a negative
  // length).
  Vector4 NoseDirection() const;
  Vector4 PointAhead(float length) const;
  // Position + the model's up axis (its side in the arena plane) x length.
  Vector4 PointToSide(float length) const;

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
  int32_t SideOf(Vector4 point) const;

  // Snapshots (battle_snapshot.cpp): the whole record with its model. A
  // restore makes the model or loads another type's file when the snapshot's
  // differs, and takes the model out of the scene when the snapshot has none.
  void Save(SnapshotWriter& out) const;
  void Restore(SnapshotReader& in, Battle& battle);

 private:
  void MakeModel(Battle& battle, int32_t number_in);
  void LoadModel(Battle& battle, int32_t type);
  void Regenerate(double delta_time);
  void TrailPuff(Battle& battle, const Vector4& position, float scale, float speed);
  void AsteroidContact(Battle& battle, double delta_time);
  std::string name_;
};

}  // namespace zv
