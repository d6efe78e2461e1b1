// The rules' share of a snapshot: the battle's own values, the ships, both
// projectile pools and the asteroid field, each with its scene objects.
// Restoring reuses the objects a slot already has, so a game restored at a
// later point of its own run allocates nothing unless the snapshot holds
// objects made since.
#include <algorithm>
#include <string>

#include "core/node_snapshot.h"
#include "core/snapshot.h"
#include "rules/battle.h"

namespace zv {
namespace {

void SaveCountdown(SnapshotWriter& out, const Countdown& c) {
  out.Put(c.left);
  out.Put(c.elapsed);
  out.Put(c.interval);
  out.Put(c.total);
}

void RestoreCountdown(SnapshotReader& in, Countdown& c) {
  c.left = in.Get<double>();
  c.elapsed = in.Get<double>();
  c.interval = in.Get<double>();
  c.total = in.Get<double>();
}

// Takes the node (and its children) out of the scene.
template <class N>
void Destroy(N*& node) {
  if (node && node->Parent()) node->Parent()->DestroyChild(*node);
  node = nullptr;
}

// A glow proxy's master: none, the spark glow or the shot glow.
enum class GlowMaster : uint8_t { None, Spark, Shot };

void SaveShot(SnapshotWriter& out, const Shot& shot, const ShotScene& scene, const SoundLibrary& sounds) {
  out.Put(static_cast<uint8_t>(shot.sprite != nullptr));
  if (!shot.sprite) return;
  SaveCountdown(out, shot.marker_gate);
  SaveSprite(out, *shot.sprite, sounds, *scene.materials);
  SaveNode(out, *shot.follower, sounds);
  SaveNode(out, *shot.glow, sounds);
  out.Put(shot.glow->master == scene.spark_glow  ? GlowMaster::Spark
          : shot.glow->master == scene.shot_glow ? GlowMaster::Shot
                                                 : GlowMaster::None);
  SaveNode(out, *shot.marker, sounds);
  out.Put(shot.damage);
  out.Put(shot.speed);
  out.Put(shot.life);
  out.Put(shot.kind);
  out.PutString(shot.owner);
  out.Put(static_cast<uint8_t>(shot.fading));
  out.Put(shot.fade_left);
}

void RestoreShot(SnapshotReader& in, Shot& shot, ShotScene& scene, const SoundLibrary& sounds,
                 const std::string& sprite_name) {
  if (!in.GetBool()) {
    Destroy(shot.sprite);  // the glow goes with it
    shot.glow = nullptr;
    Destroy(shot.follower);
    Destroy(shot.marker);
    shot = Shot{};
    return;
  }
  shot.MakeObjects(scene, sprite_name);
  RestoreCountdown(in, shot.marker_gate);
  RestoreSprite(in, *shot.sprite, sounds, *scene.materials);
  RestoreNode(in, *shot.follower, sounds);
  RestoreNode(in, *shot.glow, sounds);
  switch (in.GetEnum(GlowMaster::Shot)) {
    case GlowMaster::None:
      shot.glow->master = nullptr;
      break;
    case GlowMaster::Spark:
      shot.glow->master = scene.spark_glow;
      break;
    case GlowMaster::Shot:
      shot.glow->master = scene.shot_glow;
      break;
  }
  RestoreNode(in, *shot.marker, sounds);
  shot.damage = in.Get<double>();
  shot.speed = in.Get<double>();
  shot.life = in.Get<float>();
  shot.kind = in.Get<int32_t>();
  shot.owner.assign(in.GetString());
  shot.fading = in.GetBool();
  shot.fade_left = in.Get<float>();
}

}  // namespace

void Ship::Save(SnapshotWriter& out, const Battle& battle) const {
  out.Put(number);
  out.Put(static_cast<uint8_t>(model != nullptr));
  if (model) {
    out.Put(model_type);
    SaveNode(out, *model, *battle.scene.sounds);
  }
  out.Put(static_cast<uint8_t>(wrecked));
  out.Put(static_cast<uint8_t>(updates_each_frame));
  out.Put(frame_time);
  for (const float v : {turn_power, turn_rate, turn_damping, thrust_step, thrust_damping, thrust,
                        impact_speed, velocity.x, velocity.y, velocity.z, velocity.w})
    out.Put(v);
  out.Put(static_cast<uint8_t>(bot_active));
  out.Put(last_command);
  out.Put(bot_target);
  SaveCountdown(out, fire_countdown);
  SaveCountdown(out, trail_countdown);
  SaveCountdown(out, sound_gate);
  for (const float v : {life, life_max, ammo, ammo_max, shield, shield_max, fuel, fuel_max, mass, ammo_regen,
                        shield_regen, fuel_regen})
    out.Put(v);
  out.PutString(name_);
}

void Ship::Restore(SnapshotReader& in, Battle& battle) {
  number = in.Get<int32_t>();
  if (in.GetBool()) {
    const auto type = in.Get<int32_t>();
    if (type != 0 && !FindShipType(type)) throw SnapshotError("a ship of the snapshot has no type");
    MakeModel(battle, number);
    model->material_library = battle.scene.ship_materials;
    if (type == 0) {
      model->mesh.reset();
      model_type = 0;
    } else if (type != model_type || !model->mesh) {
      LoadModel(battle, type);
    }
    RestoreNode(in, *model, *battle.scene.sounds);
  } else {
    Destroy(model);
    model_type = 0;
  }
  wrecked = in.GetBool();
  updates_each_frame = in.GetBool();
  frame_time = in.Get<double>();
  for (float* v : {&turn_power, &turn_rate, &turn_damping, &thrust_step, &thrust_damping, &thrust,
                   &impact_speed, &velocity.x, &velocity.y, &velocity.z, &velocity.w})
    *v = in.Get<float>();
  bot_active = in.GetBool();
  last_command = in.GetEnum(ShipCommand::Explode);
  bot_target = in.Get<int32_t>();
  RestoreCountdown(in, fire_countdown);
  RestoreCountdown(in, trail_countdown);
  RestoreCountdown(in, sound_gate);
  for (float* v : {&life, &life_max, &ammo, &ammo_max, &shield, &shield_max, &fuel, &fuel_max, &mass,
                   &ammo_regen, &shield_regen, &fuel_regen})
    *v = in.Get<float>();
  name_.assign(in.GetString());
}

void ShotPool::Save(SnapshotWriter& out, const ShotScene& scene, const SoundLibrary& sounds) const {
  out.Put(last);
  for (const Shot& shot : slots) SaveShot(out, shot, scene, sounds);
}

void ShotPool::Restore(SnapshotReader& in, ShotScene& scene, const SoundLibrary& sounds) {
  last = in.Get<int32_t>();
  if (last < 0 || last >= static_cast<int32_t>(kSize))
    throw SnapshotError("a pool of the snapshot is damaged");
  std::string sprite_name;
  for (size_t i = 0; i < kSize; ++i) {
    // A sprite's name is only needed when it is made.
    if (!slots[i].sprite) sprite_name = sprite_prefix_ + std::to_string(i);
    RestoreShot(in, slots[i], scene, sounds, sprite_name);
  }
}

void AsteroidField::Save(SnapshotWriter& out, const Battle& battle) const {
  out.Put(static_cast<uint32_t>(rocks.size()));
  for (const Asteroid& rock : rocks) {
    SaveNode(out, *rock.proxy, *battle.scene.sounds);
    out.Put(static_cast<uint8_t>(rock.proxy->master == near_mesh));
    out.Put(rock.spin);
  }
}

void AsteroidField::Restore(SnapshotReader& in, Battle& battle) {
  // No field holds more than its asteroids: a larger count (from the
  // network) is refused before a node is made.
  const size_t count = in.GetCount(1);
  if (count > static_cast<size_t>(kCount)) throw SnapshotError("the snapshot holds more asteroids than a field");
  if (count > 0 && (!far_mesh || !near_mesh)) LoadMasters(battle);
  for (size_t i = count; i < rocks.size(); ++i) Destroy(rocks[i].proxy);
  rocks.resize(std::min(rocks.size(), count));
  while (rocks.size() < count)
    rocks.push_back({battle.scene.world->AddNewChild<FreeFormProxy>(), Spin::RollSlow});
  for (Asteroid& rock : rocks) {
    RestoreNode(in, *rock.proxy, *battle.scene.sounds);
    rock.proxy->master = in.GetBool() ? near_mesh : far_mesh;
    rock.spin = in.GetEnum(Spin::RollFast);
  }
}

void Battle::Save(SnapshotWriter& out) const {
  out.Put(random.seed);
  out.Put(kills[0]);
  out.Put(kills[1]);
  SaveCountdown(out, contact_sound_gate);
  out.PutString(collision_caption);
  out.Put(frame);
  SaveNode(out, *scene.camera, *scene.sounds);
  SaveNode(out, *scene.camera_target, *scene.sounds);
  for (int n = 1; n <= kSlots; ++n) ship(n).Save(out, *this);
  shots.Save(out, shot_scene, *scene.sounds);
  sparks.Save(out, shot_scene, *scene.sounds);
  asteroids.Save(out, *this);
}

void Battle::Restore(SnapshotReader& in) {
  random.seed = in.Get<uint32_t>();
  kills[0] = in.Get<int>();
  kills[1] = in.Get<int>();
  RestoreCountdown(in, contact_sound_gate);
  collision_caption.assign(in.GetString());
  frame = in.Get<int64_t>();
  RestoreNode(in, *scene.camera, *scene.sounds);
  RestoreNode(in, *scene.camera_target, *scene.sounds);
  for (int n = 1; n <= kSlots; ++n) ship(n).Restore(in, *this);
  shots.Restore(in, shot_scene, *scene.sounds);
  sparks.Restore(in, shot_scene, *scene.sounds);
  // The glow masters exist once a slot of either pool is in use: a restored
  // slot makes them, and they go when no slot is left.
  const auto in_use = [](const ShotPool& pool) {
    for (const Shot& shot : pool.slots)
      if (shot.sprite) return true;
    return false;
  };
  if (!in_use(shots) && !in_use(sparks)) {
    Destroy(shot_scene.spark_glow);
    Destroy(shot_scene.shot_glow);
  }
  asteroids.Restore(in, *this);
  contacts.Forget();
}

}  // namespace zv
