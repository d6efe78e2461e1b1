// A fingerprint of everything a game's rules and match hold: equal games
// give equal hashes. Host and guest compare these to find out that they no
// longer play the same game.
#pragma once

#include <cstdint>

namespace zv {
class Game;
}

namespace zv::net {

// FNV-1a of the runner's dump of the game with its asteroids, leaving out
// what is the program's own: the wall clock, sounds and boxes shown.
uint64_t StateHash(const Game& game);

}  // namespace zv::net
