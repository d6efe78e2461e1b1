// The rules' share of a snapshot: the battle's own values, the ships with
// their models, both projectile pools and the playing sounds as blocks of
// plain records, and the asteroid field. Restoring reuses the objects a slot
// already has, so a game restored at a later point of its own run allocates
// nothing unless the snapshot holds objects made since.
#include <algorithm>
#include <array>
#include <cstring>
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

// A block of plain records, copied as it stands.
template <class T, size_t N>
void SaveBlock(SnapshotWriter& out, const std::array<T, N>& block) {
  std::memcpy(out.Claim(sizeof block), block.data(), sizeof block);
}

// A block into `block`, only once every record passed `valid`.
template <class T, size_t N, class Check>
void RestoreBlock(SnapshotReader& in, std::array<T, N>& block, Check valid) {
  std::array<T, N> read;
  std::memcpy(read.data(), in.Take(sizeof read), sizeof read);
  for (const T& record : read)
    if (!valid(record)) throw SnapshotError("a record of the snapshot is damaged");
  block = read;
}

}  // namespace

void Ship::Save(SnapshotWriter& out) const {
  out.Put(number);
  out.Put(static_cast<uint8_t>(model != nullptr));
  if (model) {
    out.Put(model_type);
    SaveNode(out, *model);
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
    RestoreNode(in, *model);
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

void ShotPool::Save(SnapshotWriter& out) const {
  out.Put(last);
  SaveBlock(out, slots);
}

void ShotPool::Restore(SnapshotReader& in) {
  const auto ring = in.Get<int32_t>();
  if (ring < 0 || ring >= static_cast<int32_t>(kSize)) throw SnapshotError("a pool of the snapshot is damaged");
  RestoreBlock(in, slots, [](const Shot& s) {
    return s.in_use <= 1 && s.fading <= 1 && s.look <= ShotLook::Exhaust && s.owner >= 0 && s.owner <= kShipSlots;
  });
  last = ring;
}

void AsteroidField::Save(SnapshotWriter& out) const {
  out.Put(static_cast<uint32_t>(rocks.size()));
  for (const Asteroid& rock : rocks) {
    SaveNode(out, *rock.proxy);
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
    RestoreNode(in, *rock.proxy);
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
  SaveNode(out, *scene.camera);
  SaveNode(out, *scene.camera_target);
  for (int n = 1; n <= kSlots; ++n) ship(n).Save(out);
  shots.Save(out);
  sparks.Save(out);
  asteroids.Save(out);
  out.Put(static_cast<uint32_t>(sounds.size()));
  if (!sounds.empty())
    std::memcpy(out.Claim(sounds.size() * sizeof(PlayingSound)), sounds.data(), sounds.size() * sizeof(PlayingSound));
}

void Battle::Restore(SnapshotReader& in) {
  random.seed = in.Get<uint32_t>();
  kills[0] = in.Get<int>();
  kills[1] = in.Get<int>();
  RestoreCountdown(in, contact_sound_gate);
  collision_caption.assign(in.GetString());
  frame = in.Get<int64_t>();
  RestoreNode(in, *scene.camera);
  RestoreNode(in, *scene.camera_target);
  for (int n = 1; n <= kSlots; ++n) ship(n).Restore(in, *this);
  shots.Restore(in);
  sparks.Restore(in);
  asteroids.Restore(in, *this);
  const size_t count = in.GetCount(sizeof(PlayingSound));
  const std::byte* read = in.Take(count * sizeof(PlayingSound));
  const auto samples = static_cast<int32_t>(scene.sounds->Samples().size());
  for (size_t i = 0; i < count; ++i) {
    PlayingSound s;
    std::memcpy(&s, read + i * sizeof s, sizeof s);
    const bool at_ship = s.source >= 1 && s.source <= kSlots;
    const bool at_shot = s.source >= kShotSounds && s.source < kShotSounds + static_cast<int32_t>(ShotPool::kSize);
    if (s.sample < 0 || s.sample >= samples || !(at_ship || at_shot))
      throw SnapshotError("a sound of the snapshot is damaged");
  }
  sounds.resize(count);
  if (count > 0) std::memcpy(sounds.data(), read, count * sizeof(PlayingSound));
  contacts.Forget();
}

}  // namespace zv
