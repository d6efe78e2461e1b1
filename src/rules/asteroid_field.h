// The field of 112 asteroids: two master meshes shared through light-weight
// proxies that spin in place. Each asteroid's frame update also runs all
// contact passes of the frame.
#pragma once

#include <vector>

#include "core/scene_objects.h"

namespace zv {

struct Battle;
class SnapshotReader;
class SnapshotWriter;

// The six ways an asteroid spins, each about one fixed axis at its own rate.
enum class Spin { RollSlow, PitchSlow, TurnSlow, RollBack, TurnBack, RollFast };

struct Asteroid {
  FreeFormProxy* proxy = nullptr;
  Spin spin = Spin::RollSlow;
};

struct AsteroidField {
  static constexpr int kCount = 112;

  // Loads the masters and places the asteroids (the asteroid half of the
  // game's start-up). Model files that cannot be read throw.
  void Build(Battle& battle);
  // One asteroid's work in a frame: mesh choice, spin, then the contact
  // passes.
  void Update(Battle& battle, Asteroid& rock, double delta_time);

  // Snapshots (battle_snapshot.cpp): every asteroid's place, turn, size,
  // spin and mesh. A restore makes or takes away asteroids to match.
  void Save(SnapshotWriter& out) const;
  void Restore(SnapshotReader& in, Battle& battle);

  FreeFormNode* far_mesh = nullptr;   // drawn more than 15 units from the camera
  FreeFormNode* near_mesh = nullptr;  // drawn closer
  std::vector<Asteroid> rocks;

 private:
  void LoadMasters(Battle& battle);
};

}  // namespace zv
