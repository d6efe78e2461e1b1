// Projectiles: every shot and every short-lived glowing particle is a
// T_X_Bullet that owns a camera-facing sprite and flies it in a straight line
// until its life runs out, then lets it fade. Two fixed pools of 100 hand out
// their slots in a ring.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/scene_objects.h"
#include "core/vector.h"
#include "timers/Mod_XXX_Timer.h"

namespace zv {

struct T_X_Bullet {
  T_TimeR_0 time_Delay;  // gate of the marker's step
  T_TimeR_0 tQ;          // unused second timer
  SpriteNode* SpriteQ = nullptr;
  FreeFormNode* Model3D_q = nullptr;
  FreeFormProxy* proxy_Bullet_3d_ = nullptr;
  DummyCube* DummyQ = nullptr;
  double Damage_mass = 0;  // > 0: can hit
  double a = 0;            // speed along the sprite's direction, units per second
  float Life = 0;          // > 0: in flight
  int32_t TYPE_Bullet = 0;
  std::string NamePlayer_Bullet;

  void Bullet_Create(Node& Link, std::string_view TextureFileName, std::string_view NamePlayer_Bullet_, float Scale_,
                     std::string_view sprite_name);
  void Bullet_Set_Parameters_1(TVector4f Pos_, TVector4f Dir_, float a_);
  void Bullet_Set_Parameters_2(float Life_, float Damage_mass_, int32_t TYPE_Bullet_);
  // One flight step of time_ seconds.
  void Bullet_Move(float time_);
  // Ends the projectile at once; its sprite starts to fade.
  void Bullet_Destroyd();
  // The fade, run as the sprite's per-frame handler while it lasts.
  void Destr_Progress(Node& Sender, double deltaTime, double newTime);
};

struct T_Nucleus_Bullets {
  explicit T_Nucleus_Bullets(const char* sprite_prefix_) : sprite_prefix(sprite_prefix_) {}
  std::array<T_X_Bullet, 100> QBullets_;
  int32_t nQBullets = 0;  // slot fired last
  const char* sprite_prefix = "";  // names the slots' sprites ("shot" + slot)

  // The three calls that fire one projectile, always in this order.
  void Bullet_Fire1(Node& Link, std::string_view TextureFileName, std::string_view NamePlayer_Bullet_, float Scale);
  void Bullet_Set1(TVector4f Pos_, TVector4f Dir_, float a_);
  void Bullet_Set2(float Life_, float Damage_mass_, int32_t TYPE_Bullet_);
  // Moves every projectile in flight.
  void Nucleus_Bullets_Move(double DeltaTime_, double Delay_time);
};

// The ships' shots, and every other glowing particle.
extern T_Nucleus_Bullets QBulletsNucl;
extern T_Nucleus_Bullets QSpey_Spretes_;
// Shared master meshes of the projectiles' proxies (1 and 2 used; no geometry).
extern std::array<FreeFormNode*, 11> _3d_Bullet;

}  // namespace zv
