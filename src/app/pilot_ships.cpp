/*
 * Replaces ship 1 or 2 with a new one; drawing each random value in its own statement fixes the
 * order of draws.
 */
#include "app/pilot_ships.h"

#include "core/random.h"
#include "ships/Mod_Spy.h"

namespace zv {

void CreatePilot1Ship() {
  const int x = 6 + Random(11);
  const int type = Random(6);
  SpyShips[1].Create_Player1(MakePoint(float(x), 0, 44), type, 1);
}

void CreatePilot2Ship() {
  const int x = 6 - Random(11);
  const int z = 44 + Random(22);
  const int type = Random(6);
  SpyShips[2].Create_Player1(MakePoint(float(x), 0, float(z)), type, 2);
}

}  // namespace zv
