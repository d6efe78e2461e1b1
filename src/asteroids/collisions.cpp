#include "asteroids/collisions.h"

#include <cstdio>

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

void ShotsAgainstAsteroid(TForm1& form, const FreeFormProxy& rock) {
  const TVector4f centre = rock.AbsolutePosition();
  const float reach = 2 * rock.Scale().x;
  for (T_X_Bullet& shot : QBulletsNucl.QBullets_) {
    if (!(shot.Damage_mass > 0)) continue;
    const TVector4f at = shot.SpriteQ->AbsolutePosition();
    if (!(Distance3(at, centre) <= reach)) continue;
    shot.Bullet_Destroyd();
    MakeBurst(form, kAsteroidImpact, Random(15) + 6, at, {});
    HitDamageSound(*shot.SpriteQ);
  }
}

// True when one of ship i's probes (ahead, behind, centre) is within reach of
// the point.
bool Touches(const T_Spy& ship, float probe, const TVector4f& point, float reach) {
  return Distance3(ship.GetPos_FB(-probe), point) <= reach || Distance3(ship.GetPos_FB(probe), point) <= reach ||
         Distance3(ship.Model_->AbsolutePosition(), point) <= reach;
}

void LoseShieldThenLife(T_Spy& s) {
  if (s.Shield_Energy >= 0.1f) s.Shield_Energy = s.Shield_Energy - 1;
  if (s.Shield_Energy < 0.1f) s.life = s.life - 1;
}

void ShipPairs(TForm1& form, double deltaTime) {
  for (int i = 1; i <= 31; ++i) {
    T_Spy& a = SpyShips[static_cast<size_t>(i)];
    if (!TakesPart(a)) continue;
    for (int h = i + 1; h <= 31; ++h) {
      T_Spy& b = SpyShips[static_cast<size_t>(h)];
      if (!TakesPart(b)) continue;
      const TVector4f pa = a.Model_->AbsolutePosition();
      const TVector4f pb = b.Model_->AbsolutePosition();
      if (!Touches(a, 0.8f, pb, 1)) continue;
      // Push apart; two ships on exactly the same spot have no direction
      // to be pushed in and keep their velocities.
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
    if (!TakesPart(ship)) continue;
    for (T_X_Bullet& shot : QBulletsNucl.QBullets_) {
      if (!(shot.Damage_mass > 0)) continue;
      if (shot.NamePlayer_Bullet == ship.GetName()) continue;
      const TVector4f at = shot.SpriteQ->AbsolutePosition();
      if (!Touches(ship, 0.5f, at, 1)) continue;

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
  ShotsAgainstAsteroid(form, Sender);
  ShipPairs(form, deltaTime);
  ShotsAgainstShips(form);
}

}  // namespace zv
