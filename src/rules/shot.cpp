/*
 * Flies, fades and draws pooled projectile records. ShotPool::Emit fills the next ring slot,
 * MoveAll flies it until its life is spent, and End then disarms it and sets the fading flag that
 * FadeSprites acts on. Present belongs after these, as it copies each record in use onto its
 * sprite.
 */
#include "rules/shot.h"

#include <algorithm>
#include <string>

namespace zv {

const char* PictureOf(ShotLook look) {
  switch (look) {
    case ShotLook::Debris: return "1q.jpg";
    case ShotLook::Shot: return "2q.jpg";
    case ShotLook::Exhaust: return "3q.jpg";
  }
  return "2q.jpg";
}

void Shot::Fly(float seconds) {
  if (!(life > 0)) return;
  const float t = seconds;
  // The step uses the speed from before the slowdown, which takes off one unit per second: at
  // speed 10, a step of 0.5 s moves 5 units and leaves 9.5.
  position = position + direction * static_cast<float>(speed * t);
  speed = speed - t;
  life = life - t;
  if (!(life > 0)) End();
}

void Shot::End() {
  fading = 1;
  damage = 0;
  life = 0;
}

void Shot::Fade(double delta_time) {
  const double d = delta_time;
  // A fade starts by jumping to three times the size, then shrinks and
  // fades out over 0.5 s of frame time.
  if (fade_left == 0) {
    fade_left = 0.5f;
    width = width * 3;
    height = height * 3;
  }
  if (fade_left >= 0) fade_left = static_cast<float>(fade_left - d);
  alpha = fade_left * 2;
  // The size shrinks by 10 units a second and is gone before the opacity: a shot of size 1 jumps
  // to 3 and reaches 0 after 0.3 s, where the clamp holds it.
  width = std::max(static_cast<float>(width - 10 * d), 0.0f);
  height = std::max(static_cast<float>(height - 10 * d), 0.0f);
  if (fade_left < 0) {
    fade_left = 0;
    fading = 0;
  }
}

void ShotPool::Emit(const Emission& e) {
  // With `last` starting at 0, the first shot takes slot 1; after slot 99 comes slot 0, and a shot
  // still flying there is overwritten.
  last = last + 1;
  if (last > 99) last = 0;
  Shot& slot = slots[static_cast<size_t>(last)];
  // A slot still fading keeps fading: only the look, owner and flight are
  // new.
  slot.in_use = 1;
  slot.owner = e.owner;
  slot.width = e.scale;
  slot.height = e.scale;
  slot.alpha = 1;
  slot.look = e.look;
  slot.position = MakePoint(e.position.x, e.position.y, e.position.z);
  slot.direction = UnitDirection(e.direction);
  slot.speed = e.speed;
  slot.life = e.life;
  slot.damage = e.damage;
}

void ShotPool::MoveAll(double delta_time) {
  for (Shot& s : slots)
    if (s.in_use && s.life > 0) s.Fly(static_cast<float>(delta_time));
}

void ShotPool::FadeSprites(double delta_time) {
  for (Shot& s : slots)
    if (s.in_use && s.fading) s.Fade(delta_time);
}

SpriteNode& ShotPool::Sprite(size_t slot, Node& layer) {
  SpriteNode*& sprite = sprites_[slot];
  if (!sprite) {
    sprite = layer.AddNewChild<SpriteNode>(sprite_prefix_ + std::to_string(slot));
    sprite->depth_write = false;
  }
  return *sprite;
}

void ShotPool::Present(Node& layer, const MaterialLibrary& materials) {
  if (!looks_[0].library)
    for (const ShotLook look : {ShotLook::Debris, ShotLook::Shot, ShotLook::Exhaust})
      looks_[static_cast<size_t>(look)].Assign(materials, PictureOf(look));
  for (size_t i = 0; i < kSize; ++i) {
    const Shot& shot = slots[i];
    if (!shot.in_use) {
      // A reference into the pool's table, so that the pointer is cleared along with the node and
      // Sprite makes a new one when the slot is next used.
      if (SpriteNode*& sprite = sprites_[i]) {
        layer.DestroyChild(*sprite);
        sprite = nullptr;
      }
      continue;
    }
    SpriteNode& sprite = Sprite(i, layer);
    sprite.SetPosition(shot.position);
    sprite.width = shot.width;
    sprite.height = shot.height;
    sprite.alpha = shot.alpha;
    sprite.material = looks_[static_cast<size_t>(shot.look)];
  }
}

void EmitBurst(ShotPool& pool, Random& random, const SparkBurst& burst, int count, const Vector4& at) {
  // A direction component: -0.49 to 0.5.
  const auto spread = [&random] { return (50 - random.Next(100)) / 100.0f; };
  for (int i = 0; i < count; ++i) {
    const float scale = burst.scale ? burst.scale(random) : burst.fixed_scale;
    const float speed = burst.speed(random);
    const float x = spread();
    const float y = burst.rising ? random.Next(50) / 100.0f : spread();
    const float z = spread();
    // Damage is left out and stays 0, so sparks cannot hit.
    pool.Emit({burst.look, burst.owner, scale, at, MakeVector(x, y, z), speed, burst.life});
  }
}

}  // namespace zv
