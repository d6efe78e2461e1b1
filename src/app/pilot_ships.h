// The pilots' ships made anew (menu, restart keys, respawns), each with its
// random place and type drawn in the order x, z, type.
#pragma once

namespace zv {

// Ship 1 at x = 6 + Random(11), z = 44.
void CreatePilot1Ship();
// Ship 2 at x = 6 - Random(11), z = 44 + Random(22).
void CreatePilot2Ship();

}  // namespace zv
