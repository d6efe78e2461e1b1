// The bot pilot: picks the nearest living ship within 33 units, steers at it,
// chooses forward or reverse thrust, fires when the nose points at it, and
// adds a random wander. It drives the ship only through the pilots' own
// commands.
#include "core/random.h"
#include "ships/Mod_Spy.h"

namespace zv {

int32_t T_Spy::Roll_LR_To_Bot(TVector4f Bot_pos) const {
  const float L = Distance3(Model_->AbsolutePosition(), Bot_pos);
  const float d_left = Distance3(Bot_pos, GetPos_LR(-L));
  const float d_right = Distance3(Bot_pos, GetPos_LR(L));
  return d_right < d_left ? -1 : 1;
}

void T_Spy::AI_Duit(float) {
  if (!AI_Active) return;

  nBot_target = 0;
  float dist = 1000000000.0f;
  for (int32_t n = 1; n <= 31; ++n) {
    const T_Spy& other = SpyShips[static_cast<size_t>(n)];
    if (n == Num_player_is || !other.Model_ || other.life <= 0) continue;
    const float d = Model_->DistanceTo(*other.Model_);
    if (d <= 33 && d <= dist) {
      dist = d;
      nBot_target = n;
    }
  }

  if (nBot_target != 0) {
    const T_Spy& target = SpyShips[static_cast<size_t>(nBot_target)];
    const TVector4f target_pos = target.Model_->AbsolutePosition();
    if (dist <= 5)
      Back_Go();
    else if (Roll_LR_To_Bot(target_pos) == -1)
      Right_roll();
    else
      Left_roll();
    if (Shield_Energy > life)
      Foward_Go();
    else
      Back_Go();

    // Fire when the nose points at the target within a chord of 0.3. A
    // target standing exactly on the ship gives no direction: no aim then.
    const TVector4f own_pos = Model_->AbsolutePosition();
    const TVector4f away = own_pos - target_pos;
    if (away.x != 0 || away.y != 0 || away.z != 0) {
      const TVector4f Dir_to_Bot = Normalized3(away);
      if (Distance3(Model_->AbsoluteRight(), Dir_to_Bot) <= 0.3) Weapon1_Fire();
    }
  }

  // Random wander, every frame.
  if (Random(5) == 3)
    Foward_Go();
  else if (Random(5) == 2)
    Right_roll();
  else if (Random(5) == 1)
    Left_roll();
}

}  // namespace zv
