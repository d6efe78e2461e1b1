// The field of 112 asteroids: two master meshes shared through light-weight
// proxies that spin in place, and the per-asteroid handler that also runs all
// contact passes of the frame.
#pragma once

#include <array>

#include "core/scene_objects.h"

namespace zv {

class TForm1;

// Far mesh (more than 15 units from the camera) and near mesh.
extern FreeFormNode* Asteroid1;
extern FreeFormNode* Asteroid2;
// Entries 0 to 111 hold the field; the rest stay empty.
extern std::array<FreeFormProxy*, 1000> Asteroids;

// Loads the masters and makes the 112 asteroids (the asteroid half of the
// window's creation step). Model files that cannot be read throw.
void BuildAsteroidField(TForm1& form);

// One asteroid's per-frame work: mesh choice, spin, then the contact passes.
void AsteroidProgress(TForm1& form, FreeFormProxy& Sender, double deltaTime, double newTime);

}  // namespace zv
