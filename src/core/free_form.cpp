/*
 * Loads a mesh and works out the offset that brings its chosen centre to the local origin, leaving
 * the shared vertices untouched.
 */
#include <algorithm>
#include <limits>

#include "core/scene_objects.h"

namespace zv {

void FreeFormNode::LoadFromFile(MeshLoader& loader, const std::string& path) {
  mesh = loader.Load(path);
  // Cleared before the early return, so that an offset from an earlier mesh cannot linger.
  mesh_offset = {0, 0, 0, 0};
  if (!(auto_centering.x || auto_centering.y || auto_centering.z)) return;
  // Centre on the barycentre of the vertices, or on the middle of the
  // bounding box, along the chosen axes.
  double sum[3] = {0, 0, 0};
  float lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    // Starting from the opposite extremes lets the first vertex replace both bounds.
    lo[i] = std::numeric_limits<float>::max();
    hi[i] = std::numeric_limits<float>::lowest();
  }
  size_t count = 0;
  for (const MeshPart& part : mesh->parts) {
    for (const MeshVertex& v : part.vertices) {
      const float p[3] = {v.px, v.py, v.pz};
      for (int i = 0; i < 3; ++i) {
        sum[i] += p[i];
        lo[i] = std::min(lo[i], p[i]);
        hi[i] = std::max(hi[i], p[i]);
      }
      ++count;
    }
  }
  // Without vertices the offset stays zero; going on would divide by zero or use the starting
  // bounds.
  if (count == 0) return;
  float centre[3];
  for (int i = 0; i < 3; ++i)
    centre[i] = auto_centering.barycenter ? static_cast<float>(sum[i] / static_cast<double>(count))
                                          : (lo[i] + hi[i]) * 0.5f;
  // With x running from 2 to 6 the box middle is 4, so the offset is -4.
  if (auto_centering.x) mesh_offset.x = -centre[0];
  if (auto_centering.y) mesh_offset.y = -centre[1];
  if (auto_centering.z) mesh_offset.z = -centre[2];
}

}  // namespace zv
