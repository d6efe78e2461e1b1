// Draws a ship model seen from above into a picture, for the menu title and
// the window icon.
#pragma once

#include "image.h"
#include "mesh.h"

namespace zv::gen {

// Renders `mesh` from above with its nose toward the picture's top, fitted
// into the box (x0, y0)-(x1, y1), lit from the upper left, coloured by its
// hull picture. Covered pixels take the ship's colour with full alpha;
// edges are antialiased against what the picture already holds.
void DrawShipFromAbove(Image& target, const Mesh& mesh, const Image& hull, double x0, double y0, double x1,
                       double y1);

}  // namespace zv::gen
