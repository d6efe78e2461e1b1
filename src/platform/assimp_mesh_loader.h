// Reads model files (3DS and the other formats the system's asset importer
// knows) into the scene layer's mesh data, in the file's own axes.
#pragma once

#include <memory>
#include <string>

#include "core/mesh.h"

namespace zv {

class AssimpMeshLoader : public MeshLoader {
 public:
  // One part per mesh of the file, in the file's node order; vertices in
  // file space (the file's axes and units), triangles only, smooth normals
  // where the file gives none. Throws std::runtime_error naming the file
  // when it is missing, unreadable or holds no mesh.
  std::shared_ptr<const MeshData> Load(const std::string& path) override;
};

}  // namespace zv
