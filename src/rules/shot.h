// Projectiles: every shot and every short-lived glowing particle is a Shot
// that owns a camera-facing sprite and flies it in a straight line until its
// life runs out, then lets it fade. Two fixed pools of 100 (the ships' shots
// and the sparks) hand out their slots in a ring.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/random.h"
#include "core/scene_objects.h"
#include "core/vector.h"
#include "rules/countdown.h"

namespace zv {

// Where projectiles put their scene objects, and the two shared master
// meshes their glow proxies draw (made on first use; no geometry).
struct ShotScene {
  Node* world = nullptr;         // parent of every projectile's objects
  Node* sprite_layer = nullptr;  // the sprites are drawn from here
  const MaterialLibrary* materials = nullptr;
  FreeFormNode* spark_glow = nullptr;  // for sprites textured "3q.jpg"
  FreeFormNode* shot_glow = nullptr;   // for sprites textured "2q.jpg"
};

struct Shot {
  Countdown marker_gate;  // gate of the marker's step
  SpriteNode* sprite = nullptr;
  FreeFormNode* follower = nullptr;  // an unseen mesh node that flies along
  FreeFormProxy* glow = nullptr;     // stretched glow behind the sprite
  DummyCube* marker = nullptr;
  double damage = 0;  // > 0: can hit
  double speed = 0;   // along the sprite's direction, units per second
  float life = 0;     // > 0: in flight
  int32_t kind = 0;
  std::string owner;  // name of the ship that fired it, or empty
  bool fading = false;
  float fade_left = 0;  // seconds of the fade still to run

  // The three steps that fire a projectile, always in this order.
  void Prepare(ShotScene& scene, std::string_view texture, std::string_view owner_name, float scale,
               std::string_view sprite_name);
  void Aim(Vector4 position, Vector4 direction, float speed_in);
  void Launch(float life_in, float damage_in, int32_t kind_in);
  // One flight step of `seconds`.
  void Fly(float seconds);
  // Ends the projectile at once; its sprite starts to fade.
  void End();
  // One frame of the fade, while it lasts.
  void Fade(double delta_time);
};

// One projectile to fire: its look, owner, start and flight.
struct Emission {
  std::string_view texture;
  std::string_view owner;
  float scale;
  Vector4 position, direction;
  float speed;
  float life;
  float damage = 0;
};

class ShotPool {
 public:
  explicit ShotPool(const char* sprite_prefix) : sprite_prefix_(sprite_prefix) {}

  // Fires into the next slot of the ring.
  void Emit(ShotScene& scene, const Emission& e);
  // Moves every projectile in flight.
  void MoveAll(double delta_time);
  // Every frame the fading sprites fade and their finished sounds are let go.
  void AgeSprites(double delta_time);

  static constexpr size_t kSize = 100;

  std::array<Shot, kSize> slots;
  int32_t last = 0;  // slot fired last

 private:
  const char* sprite_prefix_;  // names the slots' sprites (prefix + slot)
};

// A spray of sparks from one point: each spark draws its size (unless the
// size is fixed), its speed and its direction, in that order.
struct SparkBurst {
  std::string_view texture;
  std::string_view owner;
  float life;
  float fixed_scale;           // used when `scale` is null
  float (*scale)(Random&);     // draws a spark's size, or null
  float (*speed)(Random&);     // draws a spark's speed
  bool rising = false;         // y drawn from 0 to 0.49 instead of -0.49 to 0.5
};
void EmitBurst(ShotPool& pool, ShotScene& scene, Random& random, const SparkBurst& burst, int count,
               const Vector4& at);

}  // namespace zv
