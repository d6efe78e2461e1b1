// The field of 112 asteroids: plain records that spin in place, drawn
// through light-weight proxies of two shared master meshes that the field
// writes from the records after every tick. Each asteroid's frame update
// also runs all contact passes of the frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/pose.h"
#include "core/scene_objects.h"

namespace zv {

struct Battle;
class SnapshotReader;
class SnapshotWriter;

// The six ways an asteroid spins, each about one fixed axis at its own rate.
enum class Spin : uint8_t { RollSlow, PitchSlow, TurnSlow, RollBack, TurnBack, RollFast };

// One asteroid. Plain data with no padding: the field is saved as one block.
struct Asteroid {
  Pose pose;  // in the world's axes
  Spin spin = Spin::RollSlow;
  uint8_t near = 0;  // drawn with the near mesh (within 15 units of the camera)
  uint8_t unused[6] = {};  // fills the record to a whole number of vectors
};
static_assert(sizeof(Asteroid) == sizeof(Pose) + 8, "an asteroid holds no padding");

struct AsteroidField {
  static constexpr int kCount = 112;

  // Loads the masters and places the asteroids (the asteroid half of the
  // game's start-up). Model files that cannot be read throw.
  void Build(Battle& battle);
  // One asteroid's work in a frame: mesh choice, spin, then the contact
  // passes.
  void Update(Battle& battle, Asteroid& rock, double delta_time);

  // Snapshots (battle_snapshot.cpp): the count and the records in use, as
  // one block.
  void Save(SnapshotWriter& out) const;
  void Restore(SnapshotReader& in, Battle& battle);

  // Writes the proxies from the records: one under the world for each
  // asteroid, none beyond.
  void Present(Battle& battle);
  const FreeFormProxy* ProxyOf(size_t i) const { return proxies_[i]; }

  FreeFormNode* far_mesh = nullptr;   // drawn more than 15 units from the camera
  FreeFormNode* near_mesh = nullptr;  // drawn closer
  std::array<Asteroid, kCount> rocks{};
  int32_t count = 0;  // asteroids in the field, the first `count` records

 private:
  void LoadMasters(Battle& battle);
  std::array<FreeFormProxy*, kCount> proxies_{};
};

}  // namespace zv
