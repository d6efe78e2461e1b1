// Building blocks for the ship hulls: lofted bodies along x and flat slabs
// (wings, fins, plates) extruded upward from an outline.
#pragma once

#include <vector>

#include "mesh.h"

namespace zv::gen {

// One cross-section of a loft, a rounded rectangle across the x axis.
struct Section {
  double x;
  double half_width;   // along y
  double half_height;  // along z
  double center_y = 0.0;
  double center_z = 0.0;
};

// A closed body through the sections, which must run toward +x. A section of
// zero size becomes a pointed tip. boxiness 1 gives ellipses, smaller values
// squarer sections.
void AddLoft(Mesh& mesh, const std::vector<Section>& sections, int sides, double boxiness,
             uint32_t smoothing);

// A point of a slab's outline with the slab's bottom and top height there.
struct SlabPoint {
  double x, y, z_bottom, z_top;
};

// A solid between a bottom and a top surface over a convex outline given
// counter-clockwise seen from above. Faces stay flat (no smoothing group).
void AddSlab(Mesh& mesh, const std::vector<SlabPoint>& outline);

// The outline reflected to the other side of the x axis, still counter-clockwise.
std::vector<SlabPoint> MirroredY(const std::vector<SlabPoint>& outline);

// Texture coordinates from above: u runs along x from the nose, v across y,
// both over the mesh's full extent.
void ProjectUvFromAbove(Mesh& mesh);

}  // namespace zv::gen
