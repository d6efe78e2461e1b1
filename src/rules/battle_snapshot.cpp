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
  out.Put(count);
  const size_t bytes = static_cast<size_t>(count) * sizeof(Asteroid);
  if (bytes > 0) std::memcpy(out.Claim(bytes), rocks.data(), bytes);
}

void AsteroidField::Restore(SnapshotReader& in, Battle& battle) {
  // No field holds more than its asteroids: a larger count (from the
  // network) is refused before anything is made.
  const auto n = in.Get<int32_t>();
  if (n < 0 || n > kCount) throw SnapshotError("the snapshot holds more asteroids than a field");
  const std::byte* read = in.Take(static_cast<size_t>(n) * sizeof(Asteroid));
  for (int32_t i = 0; i < n; ++i) {
    Asteroid rock;
    std::memcpy(&rock, read + static_cast<size_t>(i) * sizeof rock, sizeof rock);
    if (rock.spin > Spin::RollFast || rock.near > 1) throw SnapshotError("an asteroid of the snapshot is damaged");
  }
  if (n > 0 && (!far_mesh || !near_mesh)) LoadMasters(battle);
  if (n > 0) std::memcpy(rocks.data(), read, static_cast<size_t>(n) * sizeof(Asteroid));
  count = n;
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
  SaveBlock(out, ships);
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
  RestoreBlock(in, ships, [](const Ship& s) {
    return s.has_model <= 1 && s.visible <= 1 && s.wrecked <= 1 && s.updates_each_frame <= 1 && s.bot_active <= 1 &&
           s.last_command <= ShipCommand::Explode && (s.model_type == 0 || FindShipType(s.model_type)) &&
           s.bot_target >= 0 && s.bot_target <= kSlots;
  });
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
