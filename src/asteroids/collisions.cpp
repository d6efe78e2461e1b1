#include "asteroids/collisions.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>

#include "app/MainForm.h"
#include "app/contact_sound.h"
#include "core/random.h"
#include "ships/Mod_Spy.h"
#include "shots/Mod_X_Shot.h"

namespace zv {
namespace {

// A ship takes part while it has a model and its life is not below 0.
bool TakesPart(const T_Spy& s) { return s.Model_ && s.life >= 0; }

// A direction component of a spark: -0.49 to 0.5.
float Spread() { return (50 - Random(100)) / 100.0f; }

struct Burst {
  const char* texture;
  float scale;          // < 0: drawn as Random(10) / 30 before each spark
  int speed_range;      // speed = Random(speed_range)
  bool rising;          // y = Random(50) / 100 instead of a spread
  float life;
};

constexpr Burst kAsteroidImpact{"1q.jpg", 0.4f, 5, false, 0.5f};
constexpr Burst kShieldSparks{"2q.jpg", 0.2f, 10, false, 0.1f};
constexpr Burst kShieldFlash{"2q.jpg", 0.6f, 9, true, 0.1f};
constexpr Burst kHullSparks{"1q.jpg", -1, 5, false, 0.5f};
constexpr Burst kHullFlash{"1q.jpg", 0.6f, 9, true, 0.1f};

void MakeBurst(TForm1& form, const Burst& b, int count, const TVector4f& at, std::string_view owner) {
  for (int i = 0; i < count; ++i) {
    const float scale = b.scale < 0 ? Random(10) / 30.0f : b.scale;
    QSpey_Spretes_.Bullet_Fire1(*form.World, b.texture, owner, scale);
    const float speed = static_cast<float>(Random(b.speed_range));
    const float x = Spread();
    const float y = b.rising ? Random(50) / 100.0f : Spread();
    const float z = Spread();
    QSpey_Spretes_.Bullet_Set1(at, MakeVector(x, y, z), speed);
    QSpey_Spretes_.Bullet_Set2(b.life, 0, 1);
  }
}

// "HitDamage" + a number from the one-value range 1 to 1: the draw is made
// all the same.
void HitDamageSound(Node& at) {
  char name[32];
  std::snprintf(name, sizeof name, "HitDamage%d.wav", Random(1) + 1);
  StartContactSound(at, name, 8);
}

// True when one of the ship's probes (ahead, behind, centre) is within reach
// of the point.
bool Touches(const T_Spy& ship, float probe, const TVector4f& point, float reach) {
  return Distance3(ship.GetPos_FB(-probe), point) <= reach || Distance3(ship.GetPos_FB(probe), point) <= reach ||
         Distance3(ship.Model_->AbsolutePosition(), point) <= reach;
}

// A point farther than `reach` along one axis is out of reach: the distance
// is never shorter than one coordinate's difference, in floating point too.
bool Beyond(const TVector4f& a, const TVector4f& b, float reach) {
  return std::abs(a.x - b.x) > reach || std::abs(a.z - b.z) > reach || std::abs(a.y - b.y) > reach;
}

// Nothing moves while the asteroids run their handlers (ships move in their
// own updates afterwards, shots when the pools are moved), so the geometry of
// the contact passes is worked out once per frame, at the first asteroid's
// call. Each call then only visits what touches, in the same order as a full
// scan, with the same values, so the results are the same to the bit.
class ContactGeometry {
 public:
  void RefreshFor(long frame) {
    if (frame == frame_) return;
    frame_ = frame;
    for (size_t s = 0; s < 100; ++s) {
      const T_X_Bullet& shot = QBulletsNucl.QBullets_[s];
      live_[s] = shot.Damage_mass > 0;
      if (live_[s]) shot_pos_[s] = shot.SpriteQ->AbsolutePosition();
    }
    pair_count_ = 0;
    for (int i = 1; i <= 31; ++i) {
      hit_count_[static_cast<size_t>(i)] = 0;
      const T_Spy& a = SpyShips[static_cast<size_t>(i)];
      if (!a.Model_) continue;
      const TVector4f pa = a.Model_->AbsolutePosition();
      for (int h = i + 1; h <= 31; ++h) {
        const T_Spy& b = SpyShips[static_cast<size_t>(h)];
        if (!b.Model_) continue;
        const TVector4f pb = b.Model_->AbsolutePosition();
        if (!Beyond(pa, pb, 2) && Touches(a, 0.8f, pb, 1)) pairs_[pair_count_++] = {i, h};
      }
      for (size_t s = 0; s < 100; ++s) {
        if (!live_[s] || Beyond(pa, shot_pos_[s], 2)) continue;
        if (Touches(a, 0.5f, shot_pos_[s], 1)) hits_[static_cast<size_t>(i)][hit_count_[static_cast<size_t>(i)]++] = s;
      }
    }
  }

  bool Live(size_t s) const { return live_[s]; }
  const TVector4f& ShotPosition(size_t s) const { return shot_pos_[s]; }
  std::span<const std::pair<int, int>> Pairs() const { return {pairs_.data(), pair_count_}; }
  std::span<const size_t> HitsOn(int ship) const {
    return {hits_[static_cast<size_t>(ship)].data(), hit_count_[static_cast<size_t>(ship)]};
  }

 private:
  long frame_ = -1;
  std::array<bool, 100> live_{};
  std::array<TVector4f, 100> shot_pos_{};
  std::array<std::pair<int, int>, 31 * 30 / 2> pairs_{};
  size_t pair_count_ = 0;
  std::array<std::array<size_t, 100>, 32> hits_{};
  std::array<size_t, 32> hit_count_{};
};

ContactGeometry g_geometry;

void ShotsAgainstAsteroid(TForm1& form, const FreeFormProxy& rock) {
  const TVector4f centre = rock.AbsolutePosition();
  const float reach = 2 * rock.Scale().x;
  for (size_t s = 0; s < 100; ++s) {
    T_X_Bullet& shot = QBulletsNucl.QBullets_[s];
    if (!g_geometry.Live(s) || !(shot.Damage_mass > 0)) continue;
    const TVector4f& at = g_geometry.ShotPosition(s);
    if (Beyond(at, centre, reach) || !(Distance3(at, centre) <= reach)) continue;
    shot.Bullet_Destroyd();
    MakeBurst(form, kAsteroidImpact, Random(15) + 6, at, {});
    HitDamageSound(*shot.SpriteQ);
  }
}

void LoseShieldThenLife(T_Spy& s) {
  if (s.Shield_Energy >= 0.1f) s.Shield_Energy = s.Shield_Energy - 1;
  if (s.Shield_Energy < 0.1f) s.life = s.life - 1;
}

// Pairs of ships in contact, lower slot first. The lower ship is tested once
// before its pairs, the higher one for each pair.
void ShipPairs(TForm1& form, double deltaTime) {
  int current = 0;
  bool current_takes_part = false;
  for (const auto& [i, h] : g_geometry.Pairs()) {
    T_Spy& a = SpyShips[static_cast<size_t>(i)];
    T_Spy& b = SpyShips[static_cast<size_t>(h)];
    if (i != current) {
      current = i;
      current_takes_part = TakesPart(a);
    }
    if (!current_takes_part || !TakesPart(b)) continue;
    const TVector4f pa = a.Model_->AbsolutePosition();
    const TVector4f pb = b.Model_->AbsolutePosition();
    // Push apart; two ships on exactly the same spot have no direction to be
    // pushed in and keep their velocities.
    const TVector4f apart = pb - pa;
    if (apart.x != 0 || apart.y != 0 || apart.z != 0) {
      const float dt = static_cast<float>(deltaTime);
      b.V = Normalized3(apart) * dt;
      a.V = Normalized3(pa - pb) * dt;
    }
    LoseShieldThenLife(b);
    LoseShieldThenLife(a);
    if (form.Timer_SoundBoom.Time_ == 0) {
      StartContactSound(*b.Model_, "uderzenie w metal 2.wav", 10);
      form.Timer_SoundBoom.Time_ = 0.1;
    }
  }
}

// The shield takes hits alone while it is greater than life; then each hit
// costs life D / S (the full D once the shield is nearly gone) while the
// shield still drops by D.
void Damage(T_Spy& ship, double D) {
  long double S = ship.Shield_Energy, F = ship.life;
  if (S > F) {
    if (S >= 0.001L) S = S - D;
  } else {
    if (S >= 0.001L)
      F = F - D / S;
    else
      F = F - D;
    if (S == 0) S = 0.0000001f;
    S = S - D;
  }
  ship.Shield_Energy = static_cast<float>(S);
  ship.life = static_cast<float>(F);
}

void ShotsAgainstShips(TForm1& form) {
  for (int j = 1; j <= 31; ++j) {
    T_Spy& ship = SpyShips[static_cast<size_t>(j)];
    const auto hits = g_geometry.HitsOn(j);
    if (hits.empty() || !TakesPart(ship)) continue;
    for (const size_t s : hits) {
      T_X_Bullet& shot = QBulletsNucl.QBullets_[s];
      if (!(shot.Damage_mass > 0)) continue;
      if (shot.NamePlayer_Bullet == ship.GetName()) continue;
      const TVector4f at = g_geometry.ShotPosition(s);

      Damage(ship, shot.Damage_mass);
      shot.Bullet_Destroyd();
      const float S = ship.Shield_Energy, F = ship.life;
      const TVector4f ship_pos = ship.Model_->AbsolutePosition();
      const int shield_sparks = Random(15) + 6;
      if (S >= F) MakeBurst(form, kShieldSparks, shield_sparks, at, ship.GetName());
      if (S >= F) MakeBurst(form, kShieldFlash, 9, ship_pos, {});
      const int hull_sparks = Random(15) + 6;
      if (S < F) MakeBurst(form, kHullSparks, hull_sparks, at, {});
      if (S <= F) MakeBurst(form, kHullFlash, 9, ship_pos, {});
      if (S >= F) {
        char name[16];
        std::snprintf(name, sizeof name, "Hit%d.wav", Random(3) + 1);
        StartContactSound(*ship.Model_, name, 8);
      }
      if (S < F) HitDamageSound(*ship.Model_);
    }
  }
}

}  // namespace

void RunContactPasses(TForm1& form, FreeFormProxy& Sender, double deltaTime) {
  g_geometry.RefreshFor(form.GLCadencer1->Frames());
  ShotsAgainstAsteroid(form, Sender);
  ShipPairs(form, deltaTime);
  ShotsAgainstShips(form);
}

}  // namespace zv
