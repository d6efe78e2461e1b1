// Respawns every 3 s, the match end every 100 s and the end of the winner
// display 5 s later, all on the wall clock.
#include "app/MainForm.h"
#include "app/pilot_ships.h"
#include "core/random.h"
#include "ships/Mod_Spy.h"

namespace zv {

void TForm1::Timer2Timer() {
  if (SpyShips[1].life <= 0) CreatePilot1Ship();
  if (SpyShips[2].life <= 0) CreatePilot2Ship();
  if (build != Build::Full) return;
  for (int n = 3; n <= 5; ++n) {
    if (SpyShips[n].life > 0) continue;
    const int x = 6 - Random(11);
    const int z = 44 + Random(22);
    const int type = Random(6);
    SpyShips[n].Create_Player1(MakePoint(float(x), 0, float(z)), type, n);
  }
}

void TForm1::Timer3Timer() {
  const int kills1 = GLHUDText1->Tag, kills2 = GLHUDText2->Tag;
  if (kills1 > kills2) WinText->text = "Player1 is Win";
  if (kills1 < kills2) WinText->text = "Player2 is Win";
  if (kills1 == kills2) WinText->text = "is Draw!!!";
  WinText->visible = true;
  TimerByIndex(4).SetEnabled(true, services.clock->Now());
  Time_z->TagFloat = 100;
}

void TForm1::Timer4Timer() {
  WinText->visible = false;
  TimerByIndex(4).SetEnabled(false, services.clock->Now());
  GLHUDText1->Tag = 0;
  GLHUDText2->Tag = 0;
}

}  // namespace zv
