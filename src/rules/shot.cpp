#include "rules/shot.h"

#include <algorithm>
#include <string>

namespace zv {
namespace {

FreeFormNode* MakeGlowMaster(Node& parent, const MaterialLibrary& materials, std::string_view material) {
  auto* m = parent.AddNewChild<FreeFormNode>();
  m->SetScale(3, 3, 3);
  m->material.Assign(materials, material);
  return m;
}

}  // namespace

void Shot::Prepare(ShotScene& scene, std::string_view texture, std::string_view owner_name, float scale,
                   std::string_view sprite_name) {
  Node& parent = *scene.world;
  owner.assign(owner_name);
  if (!sprite) {
    sprite = parent.AddNewChild<SpriteNode>(std::string(sprite_name));
    sprite->emitters.reserve(4);  // impact sounds overlap at most a few times
  }
  if (!marker) marker = parent.AddNewChild<DummyCube>();
  if (!follower) follower = parent.AddNewChild<FreeFormNode>();
  marker_gate.total = 0;
  sprite->MoveTo(*scene.sprite_layer);
  sprite->width = scale;
  sprite->height = scale;
  sprite->SetScale(1, 1, 1);
  sprite->alpha = 1;
  sprite->depth_write = false;
  sprite->visible = true;
  // The glow masters are made crosswise: a spark's glow is drawn with the
  // shot texture and a shot's with the spark texture.
  if (!scene.spark_glow) scene.spark_glow = MakeGlowMaster(parent, *scene.materials, "2q.jpg");
  if (!scene.shot_glow) scene.shot_glow = MakeGlowMaster(parent, *scene.materials, "3q.jpg");
  if (!glow) glow = sprite->AddNewChild<FreeFormProxy>();
  if (texture == "3q.jpg") glow->master = scene.spark_glow;
  if (texture == "2q.jpg") glow->master = scene.shot_glow;
  glow->SetDirection(MakeVector(0, -1, 0));
  glow->SetScaleCoordinate(1, 1);
  glow->SetPositionCoordinate(2, 0);
  glow->visible = true;
  sprite->material.Assign(*scene.materials, texture);
}

void Shot::Aim(Vector4 position, Vector4 direction, float speed_in) {
  if (sprite) {
    sprite->SetPosition(position);
    sprite->SetDirection(direction);
    speed = speed_in;
  }
  if (marker) {
    marker->SetPosition(position);
    marker->SetDirection(direction);
  }
  if (follower) {
    follower->SetPosition(position);
    follower->SetDirection(direction);
  }
}

void Shot::Launch(float life_in, float damage_in, int32_t kind_in) {
  if (!sprite || !glow) return;
  life = life_in;
  damage = damage_in;
  kind = kind_in;
  marker->visible = true;
  if (kind == 1) {
    sprite->visible = true;
    follower->visible = false;
    glow->visible = true;
  }
}

void Shot::Fly(float seconds) {
  if (!sprite || !(life > 0)) return;
  const float t = seconds;
  glow->SetScaleCoordinate(1, static_cast<float>(speed / 1000));
  glow->SetScaleCoordinate(0, 0.4f);
  glow->SetScaleCoordinate(2, 0.4f);
  glow->SetPositionCoordinate(2, static_cast<float>(speed / 10));
  const float step = static_cast<float>(speed * t);
  sprite->Move(step);
  follower->Move(step);
  // The follower and the marker sink slowly as they fly.
  Vector4 follower_dir = follower->Direction();
  follower_dir.y = follower_dir.y - 0.1f * t;
  follower->SetDirection(follower_dir);
  Vector4 marker_dir = marker->Direction();
  marker_dir.y = marker_dir.y - 0.1f * t;
  marker->SetDirection(marker_dir);
  if (marker_gate.RepeatingWithTotal(t, 0) == 0) marker->Move(step);
  speed = speed - t;
  life = life - t;
  if (!(life > 0)) End();
}

void Shot::End() {
  fading = true;
  marker->visible = false;
  follower->visible = false;
  damage = 0;
  life = 0;
}

void Shot::Fade(double delta_time) {
  SpriteNode& s = *sprite;
  const double d = delta_time;
  // A fade starts by jumping to three times the size, then shrinks and
  // fades out over 0.5 s of frame time.
  if (fade_left == 0) {
    fade_left = 0.5f;
    s.visible = true;
    s.width = s.width * 3;
    s.height = s.height * 3;
  }
  if (fade_left >= 0) fade_left = static_cast<float>(fade_left - d);
  s.alpha = fade_left * 2;
  s.width = static_cast<float>(s.width - 10 * d);
  s.height = static_cast<float>(s.height - 10 * d);
  s.width = std::max(s.width, 0.0f);
  s.height = std::max(s.height, 0.0f);
  if (fade_left < 0) {
    fade_left = 0;
    fading = false;
  }
}

void ShotPool::Emit(ShotScene& scene, const Emission& e) {
  last = last + 1;
  if (last > 99) last = 0;
  Shot& slot = slots[static_cast<size_t>(last)];
  if (!slot.sprite)
    slot.Prepare(scene, e.texture, e.owner, e.scale, std::string(sprite_prefix_) + std::to_string(last));
  else
    slot.Prepare(scene, e.texture, e.owner, e.scale, {});
  slot.Aim(e.position, e.direction, e.speed);
  slot.Launch(e.life, e.damage, 1);
}

void ShotPool::MoveAll(double delta_time) {
  for (Shot& s : slots)
    if (s.sprite && s.life > 0) s.Fly(static_cast<float>(delta_time));
}

void ShotPool::AgeSprites(double delta_time) {
  for (Shot& s : slots) {
    if (!s.sprite) continue;
    s.sprite->AgeSounds(delta_time);
    if (s.fading) s.Fade(delta_time);
  }
}

void EmitBurst(ShotPool& pool, ShotScene& scene, Random& random, const SparkBurst& burst, int count,
               const Vector4& at) {
  // A direction component: -0.49 to 0.5.
  const auto spread = [&random] { return (50 - random.Next(100)) / 100.0f; };
  for (int i = 0; i < count; ++i) {
    const float scale = burst.scale ? burst.scale(random) : burst.fixed_scale;
    const float speed = burst.speed(random);
    const float x = spread();
    const float y = burst.rising ? random.Next(50) / 100.0f : spread();
    const float z = spread();
    pool.Emit(scene, {burst.texture, burst.owner, scale, at, MakeVector(x, y, z), speed, burst.life});
  }
}

}  // namespace zv
