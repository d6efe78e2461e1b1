#include "rules/contacts.h"

#include <cmath>
#include <cstdio>

#include "core/extended.h"
#include "rules/battle.h"

namespace zv {
namespace {

// A ship takes part while it has a model and its life is not below 0.
bool TakesPart(const Ship& s) { return s.has_model && s.life >= 0; }

template <int N>
float WholeSpeed(Random& r) {
  return static_cast<float>(r.Next(N));
}

constexpr SparkBurst kAsteroidImpact{ShotLook::Debris, 0, 0.5f, 0.4f, nullptr, WholeSpeed<5>};
constexpr SparkBurst kShieldSparks{ShotLook::Shot, 0, 0.1f, 0.2f, nullptr, WholeSpeed<10>};  // owned by the ship hit
constexpr SparkBurst kShieldFlash{ShotLook::Shot, 0, 0.1f, 0.6f, nullptr, WholeSpeed<9>, true};
constexpr SparkBurst kHullSparks{ShotLook::Debris, 0, 0.5f, 0, [](Random& r) { return r.Next(10) / 30.0f; },
                                 WholeSpeed<5>};
constexpr SparkBurst kHullFlash{ShotLook::Debris, 0, 0.1f, 0.6f, nullptr, WholeSpeed<9>, true};

// "HitDamage" + a number from the one-value range 1 to 1: the draw is made
// all the same.
void HitDamageSound(Battle& battle, int32_t at) {
  char name[32];
  std::snprintf(name, sizeof name, "HitDamage%d.wav", battle.random.Next(1) + 1);
  battle.StartSound(at, name, 8);
}

// True when one of the ship's probes (ahead, behind, centre) is within reach
// of the point.
bool Touches(const Battle& battle, const Ship& ship, float probe, const Vector4& point, float reach) {
  return Distance3(ship.PointAhead(battle, probe), point) <= reach ||
         Distance3(ship.PointAhead(battle, -probe), point) <= reach || Distance3(ship.Centre(battle), point) <= reach;
}

// A point farther than `reach` along one axis is out of reach: the distance
// is never shorter than one coordinate's difference, in floating point too.
bool Beyond(const Vector4& a, const Vector4& b, float reach) {
  return std::abs(a.x - b.x) > reach || std::abs(a.z - b.z) > reach || std::abs(a.y - b.y) > reach;
}

void ShotsAgainstAsteroid(Battle& battle, const Asteroid& rock) {
  const ContactGeometry& geometry = battle.contacts;
  const Vector4 centre = battle.WorldPoint(rock.pose.position);
  const float reach = 2 * rock.pose.scale.x;
  for (const size_t s : geometry.LiveShots()) {
    Shot& shot = battle.shots.slots[s];
    if (!(shot.damage > 0)) continue;
    const Vector4& at = geometry.ShotPosition(s);
    if (Beyond(at, centre, reach) || !(Distance3(at, centre) <= reach)) continue;
    shot.End();
    EmitBurst(battle.sparks, battle.random, kAsteroidImpact, battle.random.Next(15) + 6, at);
    HitDamageSound(battle, kShotSounds + static_cast<int32_t>(s));
  }
}

void LoseShieldThenLife(Ship& s) {
  if (s.shield >= 0.1) s.shield = s.shield - 1;
  if (s.shield < 0.1) s.life = s.life - 1;
}

// Pairs of ships in contact, lower slot first. The lower ship is tested once
// before its pairs, the higher one for each pair.
void ShipPairs(Battle& battle, double delta_time) {
  int current = 0;
  bool current_takes_part = false;
  for (const auto& [i, h] : battle.contacts.Pairs()) {
    Ship& a = battle.ship(i);
    Ship& b = battle.ship(h);
    if (i != current) {
      current = i;
      current_takes_part = TakesPart(a);
    }
    if (!current_takes_part || !TakesPart(b)) continue;
    const Vector4 pa = a.Centre(battle);
    const Vector4 pb = b.Centre(battle);
    // Push apart; two ships on exactly the same spot have no direction to be
    // pushed in and keep their velocities.
    const Vector4 apart = pb - pa;
    if (apart.x != 0 || apart.y != 0 || apart.z != 0) {
      const float dt = static_cast<float>(delta_time);
      b.velocity = Normalized3(apart) * dt;
      a.velocity = Normalized3(pa - pb) * dt;
    }
    LoseShieldThenLife(b);
    LoseShieldThenLife(a);
    if (battle.contact_sound_gate.left == 0) {
      battle.StartSound(h, "uderzenie w metal 2.wav", 10);
      battle.contact_sound_gate.left = 0.1;
    }
  }
}

// The shield takes hits alone while it is greater than life; then each hit
// costs life damage / shield (the full damage once the shield is below
// kWeakShield) while the shield still drops by the damage.
// The sums are worked out with a 64-bit significand and only then rounded to
// floats, as the game always has.
constexpr double kWeakShield = 0.001;

void Damage(Ship& ship, double damage) {
  const auto wide = [](double v) { return Extended::FromDouble(v); };
  if (ship.shield > ship.life) {
    if (ship.shield >= kWeakShield) ship.shield = (wide(ship.shield) - wide(damage)).ToFloat();
  } else {
    if (ship.shield >= kWeakShield)
      ship.life = (wide(ship.life) - wide(damage) / wide(ship.shield)).ToFloat();
    else
      ship.life = (wide(ship.life) - wide(damage)).ToFloat();
    const float shield = ship.shield == 0 ? 0.0000001f : ship.shield;
    ship.shield = (wide(shield) - wide(damage)).ToFloat();
  }
}

void ShotsAgainstShips(Battle& battle) {
  Random& random = battle.random;
  for (const int j : battle.contacts.ShipsInReach()) {
    Ship& ship = battle.ship(j);
    if (!TakesPart(ship)) continue;
    const auto hits = battle.contacts.HitsOn(j);
    for (const size_t s : hits) {
      Shot& shot = battle.shots.slots[s];
      if (!(shot.damage > 0)) continue;
      if (shot.owner == ship.number) continue;
      const Vector4 at = battle.contacts.ShotPosition(s);

      Damage(ship, shot.damage);
      shot.End();
      const float shield = ship.shield, life = ship.life;
      const Vector4 ship_pos = ship.Centre(battle);
      SparkBurst shield_sparks = kShieldSparks;
      shield_sparks.owner = ship.number;
      const int shield_spark_count = random.Next(15) + 6;
      if (shield >= life) EmitBurst(battle.sparks, random, shield_sparks, shield_spark_count, at);
      if (shield >= life) EmitBurst(battle.sparks, random, kShieldFlash, 9, ship_pos);
      const int hull_spark_count = random.Next(15) + 6;
      if (shield < life) EmitBurst(battle.sparks, random, kHullSparks, hull_spark_count, at);
      if (shield <= life) EmitBurst(battle.sparks, random, kHullFlash, 9, ship_pos);
      if (shield >= life) {
        char name[24];
        std::snprintf(name, sizeof name, "Hit%d.wav", random.Next(3) + 1);
        battle.StartSound(j, name, 8);
      }
      if (shield < life) HitDamageSound(battle, j);
    }
  }
}

}  // namespace

void ContactGeometry::RefreshFor(const Battle& battle) {
  if (battle.frame == frame_) return;
  frame_ = battle.frame;
  live_count_ = 0;
  for (size_t s = 0; s < ShotPool::kSize; ++s) {
    const Shot& shot = battle.shots.slots[s];
    if (!(shot.damage > 0)) continue;
    live_list_[live_count_++] = s;
    shot_pos_[s] = battle.SpritePoint(shot.position);
  }
  pair_count_ = 0;
  ships_in_reach_count_ = 0;
  for (int i = 1; i <= kLastScannedSlot; ++i) {
    hit_count_[static_cast<size_t>(i)] = 0;
    const Ship& a = battle.ship(i);
    if (!a.has_model) continue;
    const Vector4 pa = a.Centre(battle);
    for (int h = i + 1; h <= kLastScannedSlot; ++h) {
      const Ship& b = battle.ship(h);
      if (!b.has_model) continue;
      const Vector4 pb = b.Centre(battle);
      if (!Beyond(pa, pb, 2) && Touches(battle, a, 0.8f, pb, 1)) pairs_[pair_count_++] = {i, h};
    }
    for (const size_t s : LiveShots()) {
      if (Beyond(pa, shot_pos_[s], 2)) continue;
      if (Touches(battle, a, 0.5f, shot_pos_[s], 1)) hits_[static_cast<size_t>(i)][hit_count_[static_cast<size_t>(i)]++] = s;
    }
    if (hit_count_[static_cast<size_t>(i)] > 0) ships_in_reach_[ships_in_reach_count_++] = i;
  }
}

void RunContactPasses(Battle& battle, const Asteroid& rock, double delta_time) {
  battle.contacts.RefreshFor(battle);
  ShotsAgainstAsteroid(battle, rock);
  ShipPairs(battle, delta_time);
  ShotsAgainstShips(battle);
}

}  // namespace zv
