// The state the game's rules act on: the ship slots, both projectile pools,
// the asteroid field, the random generator, the kill counters and the scene
// objects the rules place things under. Each game owns one; ships, shots and
// asteroids get it passed in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/asteroid_field.h"
#include "rules/contacts.h"
#include "core/random.h"
#include "core/scene_objects.h"
#include "core/services.h"
#include "core/sound_library.h"
#include "rules/countdown.h"
#include "rules/ship.h"
#include "rules/shot.h"

namespace zv {

// Which of the two programs runs: the full build has three extra bot ships.
enum class Build { Full, Duel };

// Scene objects of the arena that the rules use.
struct BattleScene {
  DummyCube* world = nullptr;          // ships, asteroids and projectiles live here
  DummyCube* camera_target = nullptr;  // pulled towards every living ship
  CameraNode* camera = nullptr;        // the viewer's camera
  DummyCube* storage = nullptr;        // holds the asteroid master meshes
  DummyCube* sprite_layer = nullptr;   // projectile sprites are drawn from here
  MaterialLibrary* ship_materials = nullptr;
  MaterialLibrary* effect_materials = nullptr;  // projectiles and asteroids
  const SoundLibrary* sounds = nullptr;
};

struct Battle {
  static constexpr int kSlots = kShipSlots;

  Battle(const Services& services_in, Build build_in, const BattleScene& scene_in);
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  // Slot n (1 to 32) holds ship n.
  Ship& ship(int n) { return ships[static_cast<size_t>(n)]; }
  const Ship& ship(int n) const { return ships[static_cast<size_t>(n)]; }

  // Plays a sample of the sound library once at a node: heard fully up to
  // min_distance, fading out to max_distance. The emitter stays on the node
  // until the sample has played.
  void StartSound(Node& at, std::string_view sample, float min_distance, float max_distance = 10000);

  // Snapshots (battle_snapshot.cpp): everything above but the services, the
  // scene's fixed objects and the contact geometry (worked out afresh).
  void Save(SnapshotWriter& out) const;
  void Restore(SnapshotReader& in);

  const Services services;
  const Build build;
  const BattleScene scene;
  Random random;
  std::array<Ship, kSlots + 1> ships;  // index 0 unused
  ShotScene shot_scene;
  ShotPool shots{"shot"};    // the ships' shots
  ShotPool sparks{"spark"};  // every other glowing particle
  AsteroidField asteroids;
  ContactGeometry contacts;
  std::array<int, 2> kills{};  // pilot 1's and pilot 2's
  // Cooldown of the ship-against-ship contact sound, counted down at the end
  // of every frame.
  Countdown contact_sound_gate;
  std::string collision_caption;  // the hidden diagnostic panel
  int64_t frame = 0;                 // frames run so far
};

}  // namespace zv
