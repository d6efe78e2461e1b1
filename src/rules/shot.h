// Projectiles: every shot and every short-lived glowing particle is a Shot,
// a plain record that flies in a straight line until its life runs out and
// then fades. Two fixed pools of 100 (the ships' shots and the sparks) hand
// out their slots in a ring. Each slot in use is drawn as a camera-facing
// sprite that the pool writes from the record after every tick.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/matrix.h"
#include "core/random.h"
#include "core/scene_objects.h"
#include "core/vector.h"

namespace zv {

class SnapshotReader;
class SnapshotWriter;

// The picture a projectile's sprite is drawn with.
enum class ShotLook : uint8_t { Debris, Shot, Exhaust };  // "1q.jpg", "2q.jpg", "3q.jpg"
const char* PictureOf(ShotLook look);

// One projectile slot. Plain data with no padding, so that a pool is saved
// and restored as one block of bytes.
struct Shot {
  Vector4 position{0, 0, 0, 1};  // in the sprite layer's axes
  Vector4 direction{0, 0, 1, 0};  // unit vector
  double damage = 0;  // > 0: can hit
  double speed = 0;   // along the direction, units per second
  float life = 0;     // > 0: in flight
  float fade_left = 0;  // seconds of the fade still to run
  float width = 1, height = 1, alpha = 1;  // the sprite's size and opacity
  int32_t owner = 0;  // number of the ship that fired it, 0: none
  uint8_t in_use = 0;  // fired at least once (its sprite is drawn)
  uint8_t fading = 0;
  ShotLook look = ShotLook::Shot;
  uint8_t unused[5] = {};  // fills the record to a whole number of doubles

  // One flight step of `seconds`.
  void Fly(float seconds);
  // Ends the projectile at once; its sprite starts to fade.
  void End();
  // One frame of the fade, while it lasts.
  void Fade(double delta_time);
};
static_assert(sizeof(Shot) == 2 * sizeof(Vector4) + 2 * sizeof(double) + 5 * sizeof(float) + sizeof(int32_t) + 8,
              "a shot holds no padding");

// One projectile to fire: its look, owner, start and flight.
struct Emission {
  ShotLook look;
  int32_t owner;
  float scale;
  Vector4 position, direction;
  float speed;
  float life;
  float damage = 0;
};

class ShotPool {
 public:
  explicit ShotPool(const char* sprite_prefix) : sprite_prefix_(sprite_prefix) {}
  ShotPool(const ShotPool&) = delete;
  ShotPool& operator=(const ShotPool&) = delete;

  // Fires into the next slot of the ring.
  void Emit(const Emission& e);
  // Moves every projectile in flight.
  void MoveAll(double delta_time);
  // Every frame the fading sprites fade.
  void FadeSprites(double delta_time);

  static constexpr size_t kSize = 100;

  // Snapshots (battle_snapshot.cpp): the ring's place and every slot, as one
  // block. A restore checks every slot before it takes any.
  void Save(SnapshotWriter& out) const;
  void Restore(SnapshotReader& in);

  // The sprites: each slot in use gets one under `layer` (named on its
  // making, prefix + slot) and is written from its record; the sprites of
  // slots not in use leave the scene.
  void Present(Node& layer, const MaterialLibrary& materials);
  // The sprite of a slot in use, made now if it has none yet (a sound
  // follows it).
  SpriteNode& Sprite(size_t slot, Node& layer);
  const SpriteNode* SpriteOrNull(size_t slot) const { return sprites_[slot]; }

  std::array<Shot, kSize> slots{};
  int32_t last = 0;  // slot fired last

 private:
  const char* sprite_prefix_;  // names the slots' sprites (prefix + slot)
  std::array<SpriteNode*, kSize> sprites_{};
  std::array<MaterialRef, 3> looks_{};  // by ShotLook, found on first use
};

// A spray of sparks from one point: each spark draws its size (unless the
// size is fixed), its speed and its direction, in that order.
struct SparkBurst {
  ShotLook look;
  int32_t owner;
  float life;
  float fixed_scale;           // used when `scale` is null
  float (*scale)(Random&);     // draws a spark's size, or null
  float (*speed)(Random&);     // draws a spark's speed
  bool rising = false;         // y drawn from 0 to 0.49 instead of -0.49 to 0.5
};
void EmitBurst(ShotPool& pool, Random& random, const SparkBurst& burst, int count, const Vector4& at);

}  // namespace zv
