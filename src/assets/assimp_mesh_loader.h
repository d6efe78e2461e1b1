// Reads model files (3DS and the other formats the system's asset importer
// knows) into the scene layer's mesh data, in the file's own axes.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "core/mesh.h"
#include "assets/data_file.h"

namespace zv {

class AssimpMeshLoader : public MeshLoader {
 public:
  // One part per mesh of the file, in the file's node order; vertices in
  // file space (the file's axes and units), triangles only, smooth normals
  // where the file gives none. Throws std::runtime_error naming the file
  // when it is missing, unreadable (not a regular file, larger than
  // kLargestDataFile) or holds no mesh.
  //
  // A file read once is kept: while its size, modification time and inode
  // stay the same, the kept mesh is handed out again without reading the
  // file. A file that was removed or changed is read afresh.
  std::shared_ptr<const MeshData> Load(const std::string& path) override;

 private:
  static std::shared_ptr<const MeshData> Read(const std::string& path);

  struct Kept {
    FileVersion version;
    std::shared_ptr<const MeshData> mesh;
  };
  std::unordered_map<std::string, Kept> kept_;
};

}  // namespace zv
