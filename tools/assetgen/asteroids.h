// The two asteroid meshes: one rock shape at two levels of detail.
#pragma once

#include "mesh.h"

namespace zv::gen {

// Texture the asteroid material names; the grey rock picture.
inline constexpr const char* kRockTexture = "Rock.jpg";

// An irregular rock of mean radius about 10 file units, centred on its
// barycentre, with spherical texture coordinates. subdivisions 2 gives 320
// faces, each further step four times as many.
Mesh BuildAsteroid(const char* object_name, int subdivisions);

}  // namespace zv::gen
