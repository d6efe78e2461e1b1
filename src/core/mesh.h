// Mesh data as the scene layer keeps it, independent of the file format it
// came from. The platform's loader fills it; the renderer draws it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

struct MeshVertex {
  float px, py, pz;  // position
  float nx, ny, nz;  // normal
  float u, v;        // texture coordinates
};

// One run of triangles drawn with one material of the file.
struct MeshPart {
  std::string material_name;  // the file's own material name
  std::string texture_file;   // picture the material names, relative to the model's folder; may be empty
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

struct MeshData {
  std::vector<MeshPart> parts;
};

// Loads a model file. Throws std::runtime_error (with a message naming the
// file) when the file is missing, unreadable or holds no mesh.
class MeshLoader {
 public:
  virtual ~MeshLoader() = default;
  virtual std::shared_ptr<const MeshData> Load(const std::string& path) = 0;
};

}  // namespace zv
