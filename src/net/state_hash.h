// A fingerprint of everything a game's rules and match hold: equal games
// give equal hashes. Host and guest compare these to find out that they no
// longer play the same game.
#pragma once

#include <cstdint>

namespace zv {
class Game;
}

namespace zv::net {

// The state hash of the game's snapshot (see Game::SaveState). It leaves out
// what is measured on the wall clock (the wall time itself, the frame
// driver's mapping of it and the interval timers' phases: a guest replays its
// host's frames and timer ticks on a clock of its own) and what is the
// program's own: sounds playing, boxes shown, the window's size.
uint64_t StateHash(const Game& game);

}  // namespace zv::net
