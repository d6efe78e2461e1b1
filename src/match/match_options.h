// The rules a match may be played under beyond the game's own. Every one is
// off by default, and then the game plays exactly as it always has: a match
// of 100 s on the wall clock, no kill limit, and in the full build a pilot's
// ship made anew flying under the bot until the next match starts.
#pragma once

#include <array>
#include <cstdint>

namespace zv {

struct MatchOptions {
  // The match lengths a player may choose, in seconds.
  static constexpr std::array<int32_t, 4> kLengths{60, 100, 180, 300};
  static constexpr int32_t kMostKills = 999;

  int32_t length = 100;  // seconds
  int32_t kill_limit = 0;  // the match ends when a pilot scores this many; 0: no limit
  // A pilot's ship made anew (F1, F2, a respawn) stays under its pilot.
  bool pilots_keep_ships = false;
  // The match ends when the clock the HUD shows runs out (it stands still
  // under the menu), and choosing a match starts it afresh; otherwise the
  // match ends every `length` seconds of the wall clock.
  bool clock_starts_with_match = false;

  bool operator==(const MatchOptions&) const = default;
};

// A length the player may choose and a kill limit from 0 to kMostKills.
inline bool ValidMatchOptions(const MatchOptions& o) {
  bool length_known = false;
  for (const int32_t l : MatchOptions::kLengths) length_known = length_known || l == o.length;
  return length_known && o.kill_limit >= 0 && o.kill_limit <= MatchOptions::kMostKills;
}

}  // namespace zv
