// The HUD: each pilot's life, shield, ammunition and fuel bars and kill
// counter, and the match clock's text.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/guard.h"
#include "match/game.h"

namespace zv {
namespace {

// Writes printf-style text into an existing string without allocating once
// the string has grown to its usual length.
template <class... Args>
void SetText(std::string& out, const char* format, Args... args) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  out.assign(buffer, static_cast<size_t>(std::max(0, std::min(n, int(sizeof buffer) - 1))));
}

}  // namespace

void Game::ShowGauges(int pilot) {
  RunGuarded(*services.messages, "Life1Progress(Hud)", [&] {
    const Ship& ship = battle.ship(pilot + 1);
    const PilotGauges& g = hud.pilots[static_cast<size_t>(pilot)];
    if (!ship.has_model) return;
    // Bars are 10 pixels a unit (fuel: a quarter pixel), growing rightwards
    // from the pilot's edge of the window.
    g.life->width = ship.life * 10;
    g.life->SetPositionCoordinate(0, ship.life * 10 / 2 + g.offset);
    g.shield->width = ship.shield * 10;
    g.shield->SetPositionCoordinate(0, ship.shield * 10 / 2 + g.offset);
    const float whole_ammo = std::floor(ship.ammo);
    g.ammo->width = std::floor(ship.ammo * 10);
    g.ammo->SetPositionCoordinate(0, whole_ammo * 10 / 2 + 10 + g.offset);
    g.ammo->x_tiles = whole_ammo;
    g.fuel->width = ship.fuel / 4;
    g.fuel->SetPositionCoordinate(0, ship.fuel / 4 / 2 + g.offset);
    SetText(g.kills->text, "Kills:%d", battle.kills[static_cast<size_t>(pilot)]);
  });
}

void Game::TickMatchClock(double delta_time) {
  // Adding 0 turns a floor of -0 into 0.
  SetText(hud.clock->text, "Time to Final: %.0f", std::floor(static_cast<double>(match_clock)) + 0.0);
  match_clock = static_cast<float>(match_clock - delta_time);
}

}  // namespace zv
