// Respawns every 3 s, the match end every 100 s (or as long as the match
// options say, or when a pilot reaches the kill limit or the HUD's clock
// runs out) and the end of the winner display 5 s later.
#include <algorithm>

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
  match_clock = static_cast<float>(match_options.length);
}

void Game::SetMatchOptions(const MatchOptions& options) {
  if (options == match_options) return;
  const bool new_end = options.length != match_options.length ||
                       options.clock_starts_with_match != match_options.clock_starts_with_match;
  if (options.length != match_options.length) match_clock = static_cast<float>(options.length);
  match_options = options;
  if (!new_end) return;
  const double now = services.clock->Now();
  IntervalTimer& end = Timer(TimerId::MatchEnd);
  end.SetEnabled(false, now);
  end.SetInterval(options.length);
  end.SetEnabled(!options.clock_starts_with_match, now);
}

void Game::EndMatchWhenDue() {
  const int limit = match_options.kill_limit;
  // While a winner is shown the kills still count until they are wiped.
  const bool limit_reached = limit > 0 && !Timer(TimerId::WinnerShown).Enabled() &&
                             std::max(battle.kills[0], battle.kills[1]) >= limit;
  const bool clock_out = match_options.clock_starts_with_match && match_clock <= 0;
  if (!limit_reached && !clock_out) return;
  EndMatch();
  if (match_options.clock_starts_with_match) return;
  // The next match has its whole length on the wall clock.
  const double now = services.clock->Now();
  Timer(TimerId::MatchEnd).SetEnabled(false, now);
  Timer(TimerId::MatchEnd).SetEnabled(true, now);
}

void Game::HideWinner() {
  hud.winner->visible = false;
  Timer(TimerId::WinnerShown).SetEnabled(false, services.clock->Now());
  battle.kills = {0, 0};
}

}  // namespace zv
