// The five ship types' models and hull paint.
#pragma once

#include "image.h"
#include "mesh.h"

namespace zv::gen {

inline constexpr int kShipTypes = 5;

// Ship of type 1..5: z up, nose toward -x, centred on the origin, textured
// from above with its hull picture "Spy<type>.jpg".
Mesh BuildShip(int type);

// The hull picture the ship's material names: u runs from nose to tail along
// the picture's width, v across the ship along its height.
Image PaintShipHull(int type);

}  // namespace zv::gen
