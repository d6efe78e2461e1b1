// The ship's one weapon: a shot every 0.1 s of fire-command time for one unit
// of ammunition energy, with a spray of six sparks and the shot sound.
#include "app/MainForm.h"
#include "app/contact_sound.h"
#include "core/random.h"
#include "ships/Mod_Spy.h"
#include "shots/Mod_X_Shot.h"

namespace zv {

void T_Spy::Weapon1_Fire() {
  duit_command = "Weapon1_Fire";
  if (Timer_fire1.TimeAut_(static_cast<float>(DeltaTime_), 0.1f) != 0) return;
  // Without a whole unit of ammunition the interval just completed is lost.
  if (Ammo_Energy < 1) return;
  Ammo_Energy = Ammo_Energy - 1;

  TForm1& form = *Form1;
  const TVector4f pos = Model_->AbsolutePosition();
  QBulletsNucl.Bullet_Fire1(*form.World, "2q.jpg", GetName(), 1.0f);
  QBulletsNucl.Bullet_Set1(pos, Model_->AbsoluteLeft(), 11);
  QBulletsNucl.Bullet_Set2(3.0f, 3.0f, 1);

  for (int i = 0; i < 6; ++i) {
    QSpey_Spretes_.Bullet_Fire1(*form.World, "2q.jpg", GetName(), 0.5f);
    const float speed = Random(22) / 10.0f;
    const float x = (50 - Random(100)) / 100.0f;
    const float y = (50 - Random(100)) / 100.0f;
    const float z = (50 - Random(100)) / 100.0f;
    QSpey_Spretes_.Bullet_Set1(pos, MakeVector(x, y, z), speed);
    QSpey_Spretes_.Bullet_Set2(0.1f, 0, 1);
  }
  StartContactSound(*Model_, "Vibro.WAV", 10);
}

}  // namespace zv
