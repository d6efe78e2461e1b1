// Respawns every 3 s, the match end every 100 s and the end of the winner
// display 5 s later, all on the wall clock.
#include "match/game.h"

namespace zv {

void Game::RespawnDestroyed() {
  const int last = build == Build::Full ? 5 : 2;
  for (int n = 1; n <= last; ++n)
    if (battle.ship(n).life <= 0) PlaceShipAnew(n);
}

void Game::EndMatch() {
  const int kills1 = battle.kills[0], kills2 = battle.kills[1];
  if (kills1 > kills2) hud.winner->text = "Player1 is Win";
  if (kills1 < kills2) hud.winner->text = "Player2 is Win";
  if (kills1 == kills2) hud.winner->text = "is Draw!!!";
  hud.winner->visible = true;
  Timer(TimerId::WinnerShown).SetEnabled(true, services.clock->Now());
  match_clock = kMatchSeconds;
}

void Game::HideWinner() {
  hud.winner->visible = false;
  Timer(TimerId::WinnerShown).SetEnabled(false, services.clock->Now());
  battle.kills = {0, 0};
}

}  // namespace zv
