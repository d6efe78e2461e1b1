// A ship's per-frame update: bot decision, regeneration, camera pull,
// damping, the pilots' keys, exhaust trail, engine sound, turn and move, and
// the contact with the asteroids.
#include <cmath>
#include <cstdio>

#include "rules/battle.h"
#include "core/guard.h"
#include "core/pilot_keys.h"
#include "rules/ship.h"

namespace zv {
namespace {

// a + b x dt, worked out in double and stored as a single.
float AddRate(float a, float b, double dt) { return static_cast<float>(a + static_cast<double>(b) * dt); }

}  // namespace

void Ship::Update(Battle& battle, double delta_time) {
  RunGuarded(*battle.services.messages, "procces_Player1", [&] {
    last_command = ShipCommand::None;
    frame_time = delta_time;
    if (!has_model) return;
    if (life <= 0) {
      Explode(battle);
      return;
    }
    FlyByBot(battle);
    Regenerate(delta_time);

    // Every living ship pulls the camera's target 1 % of the way to itself.
    DummyCube& target = *battle.scene.camera_target;
    const Vector4 target_pos = target.Position();
    target.SetPosition(target_pos + (Centre(battle) - target_pos) * 0.01f);

    turn_damping = 0.98f;
    turn_rate = turn_rate * turn_damping;
    thrust_damping = 0.999f;
    thrust_step = thrust_step * thrust_damping;

    if (number == 1 || number == 2) {
      const Keyboard& keys = *battle.services.keyboard;
      const auto held = [&](const PilotKey& k) { return keys.IsDown(KeyOfPilot(number, k)); };
      if (held(pilot_keys::kTurnRight)) TurnRight();
      if (held(pilot_keys::kTurnLeft)) TurnLeft();
      if (held(pilot_keys::kForward)) ThrustForward(battle);
      if (held(pilot_keys::kBackward)) ThrustBackward(battle);
      if (held(pilot_keys::kFire)) Fire(battle);
    }

    // Trail puffs every 0.05 s, 1.2 units behind the centre.
    if (trail_countdown.Repeating(static_cast<float>(delta_time), 0.05f) == 0)
      TrailPuff(battle, Centre(battle) - NoseDirection(battle) * 1.2f, 0.2f, 4);

    const bool thrusting = last_command == ShipCommand::ThrustForward || last_command == ShipCommand::ThrustBackward;
    if (thrusting && sound_gate.left == 0) {
      sound_gate.left = 0.2;
      battle.StartSound(battle.SlotOf(*this), "Dvig.wav", 15);
    }

    pose.Roll(turn_rate);
    const Vector4 moved = pose.position + velocity;
    pose.position = MakePoint(moved.x, moved.y, moved.z);
    velocity = velocity * 0.99f;
    battle.collision_caption = "no Collision";
    sound_gate.OneShot(static_cast<float>(delta_time), 0.1f);
    AsteroidContact(battle, delta_time);
  });
}

// Not clamped: a gauge may end a frame above its maximum.
void Ship::Regenerate(double delta_time) {
  if (ammo < ammo_max) ammo = AddRate(ammo, ammo_regen, delta_time);
  if (shield < shield_max) shield = AddRate(shield, shield_regen, delta_time);
  if (fuel < fuel_max) fuel = AddRate(fuel, fuel_regen, delta_time);
}

void Ship::AsteroidContact(Battle& battle, double delta_time) {
  const Vector4 centre_of_ship = Centre(battle);
  const Vector4 ahead = PointAhead(battle, 0.8f);
  const Vector4 behind = PointAhead(battle, -0.8f);
  const AsteroidField& field = battle.asteroids;
  for (int32_t n = 0; n < field.count; ++n) {
    const Asteroid& rock = field.rocks[static_cast<size_t>(n)];
    const float r = 2 * rock.pose.scale.x;
    const Vector4 centre = battle.WorldPoint(rock.pose.position);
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
    battle.collision_caption = caption;
    shield = static_cast<float>(shield - 100 * delta_time);
    // Thresholds are decimal values: a single that rounds above 0.1 is above it.
    if (shield <= 0.1) life = static_cast<float>(life - 10 * delta_time);
    impact_speed = Length3(velocity);
    const Vector4 P = PointAhead(battle, -offset);
    const Vector4 pushed = (velocity + (P - centre) * 0.5f) *
                           static_cast<float>(3 * delta_time + 0.4 * static_cast<double>(impact_speed));
    // The push grows with the square of the speed. At speeds no flight
    // reaches it would overflow to an infinite or undefined velocity; the
    // ship then keeps the one it has.
    if (IsFinite(pushed)) velocity = pushed;
    if (sound_gate.left == 0) {
      sound_gate.left = 0.2;
      battle.StartSound(battle.SlotOf(*this), "GroundCollision.wav", 10);
    }
  }
}

void Ship::TrailPuff(Battle& battle, const Vector4& position, float scale, float speed) {
  battle.sparks.Emit({ShotLook::Exhaust, number, scale, position, NoseDirection(battle), speed, 0.01f});
}

void Ship::ThrustForward(Battle& battle) {
  last_command = ShipCommand::ThrustForward;
  if (fuel <= 0) return;
  thrust_step = static_cast<float>(static_cast<double>(thrust) / mass * frame_time);
  fuel = static_cast<float>(fuel - static_cast<double>(thrust) * frame_time);
  velocity = velocity + NoseDirection(battle) * thrust_step;
  // Exhaust one unit behind the centre, blown backwards.
  if (trail_countdown.Repeating(static_cast<float>(frame_time), 0.04f) == 0)
    TrailPuff(battle, Centre(battle) - NoseDirection(battle) * 1.0f, 0.5f, -4);
}

void Ship::ThrustBackward(Battle& battle) {
  last_command = ShipCommand::ThrustBackward;
  if (fuel <= 0) return;
  thrust_step = static_cast<float>(-(static_cast<double>(thrust) / 2) / mass * frame_time);
  fuel = static_cast<float>(fuel - (static_cast<double>(thrust) / 2) * frame_time);
  velocity = velocity + NoseDirection(battle) * thrust_step;
  // Exhaust one unit ahead of the centre, blown forwards.
  if (trail_countdown.Repeating(static_cast<float>(frame_time), 0.04f) == 0)
    TrailPuff(battle, Centre(battle) + NoseDirection(battle) * 1.0f, 0.5f, 4);
}

void Ship::TurnRight() {
  last_command = ShipCommand::TurnRight;
  turn_rate = AddRate(turn_rate, turn_power, frame_time);
}

void Ship::TurnLeft() {
  last_command = ShipCommand::TurnLeft;
  turn_rate = static_cast<float>(turn_rate - static_cast<double>(turn_power) * frame_time);
}

}  // namespace zv
