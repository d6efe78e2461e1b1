// The state the game's rules act on: the ship slots, both projectile pools,
// the asteroid field, the sounds playing, the random generator, the kill
// counters and the scene objects the rules place things under. Each game
// owns one; ships, shots and asteroids get it passed in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// A sound playing at a ship or at a projectile of the ships' shots. It stays
// on the battle's list until its sample has played for its whole length of
// frame time. Plain data with no padding: the list is saved as one block.
struct PlayingSound {
  double remaining = 0;
  float min_distance = 0, max_distance = 0;
  int32_t sample = 0;  // place in the sound library
  int32_t source = 0;  // a ship's slot, or kShotSounds + a slot of the shots
};
static_assert(sizeof(PlayingSound) == sizeof(double) + 2 * sizeof(float) + 2 * sizeof(int32_t),
              "a playing sound holds no padding");
constexpr int32_t kShotSounds = 1000;

struct Battle {
  static constexpr int kSlots = kShipSlots;

  Battle(const Services& services_in, Build build_in, const BattleScene& scene_in);
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  // Slot n (1 to 32) holds ship n.
  Ship& ship(int n) { return ships[static_cast<size_t>(n)]; }
  const Ship& ship(int n) const { return ships[static_cast<size_t>(n)]; }

  // Plays a sample of the sound library once at a ship's slot or at a slot
  // of the ships' shots (`kShotSounds` + slot): heard fully up to
  // min_distance, fading out to max_distance. The sound stays on the list
  // until the sample has played.
  void StartSound(int32_t source, std::string_view sample, float min_distance, float max_distance = 10000);
  // A point in the world's axes (a ship's or an asteroid's) or in the
  // sprite layer's (a projectile's), in the scene's. Nothing moves the world
  // or the sprite layer: their matrices are taken once.
  const Matrix4& WorldMatrix() const { return world_matrix_; }
  Vector4 WorldPoint(const Vector4& p) const { return PointIn(world_matrix_, p); }
  Vector4 SpritePoint(const Vector4& p) const { return PointIn(sprite_layer_matrix_, p); }
  int32_t SlotOf(const Ship& s) const { return static_cast<int32_t>(&s - ships.data()); }
  // Counts the frame's time off the sounds of the ships (or of the shots)
  // and lets go of those whose sample has played for its whole length.
  void AgeSounds(bool of_ships, double delta_time);
  // The sounds playing at a source.
  int64_t SoundsAt(int32_t source) const;

  // Writes the scene objects drawing needs from the battle's records (after
  // every tick and every restore).
  void Present();

  // The model that draws ship `slot`: made under the world, named "Spy" +
  // the ship's number, when the ship is created; its type's model file
  // loaded into it (which throws when the file cannot be read).
  void MakeModel(int32_t slot, int32_t number);
  void LoadModel(int32_t slot, int32_t type);
  const FreeFormNode* ModelOf(int32_t slot) const { return models_[static_cast<size_t>(slot)]; }
  FreeFormNode* ModelOf(int32_t slot) { return models_[static_cast<size_t>(slot)]; }

  // Snapshots (battle_snapshot.cpp): everything above but the services, the
  // scene's fixed objects and the contact geometry (worked out afresh).
  void Save(SnapshotWriter& out) const;
  void Restore(SnapshotReader& in);

  const Services services;
  const Build build;
  const BattleScene scene;
  Random random;
  std::array<Ship, kSlots + 1> ships;  // index 0 unused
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
  std::vector<PlayingSound> sounds;  // in the order they started

 private:
  void PresentShips();
  const Matrix4 world_matrix_, sprite_layer_matrix_;
  std::array<FreeFormNode*, kSlots + 1> models_{};
  std::array<int32_t, kSlots + 1> loaded_types_{};  // the type whose file each model holds
};

}  // namespace zv
