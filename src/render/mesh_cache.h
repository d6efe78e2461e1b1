// Meshes in GPU buffers, uploaded the first time they are drawn and freed
// once their mesh data is gone. Every vertex array also reads per-instance
// world and normal matrices from a shared instance buffer, so one call
// draws all copies of a mesh.
#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/mesh.h"

namespace zv {

// What the lit shader reads per instance.
struct MeshInstance {
  float world[16];   // column-major
  float normal[9];   // inverse transpose of the world matrix's 3x3 part
};

struct GpuPart {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei index_count = 0;
  glm::vec3 lo{0}, hi{0};          // bounds of the vertices
  const MeshPart* part = nullptr;  // nullptr for the plane quad
};

class MeshCache {
 public:
  MeshCache();
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const std::vector<GpuPart>& Parts(const std::shared_ptr<const MeshData>& mesh);
  // A unit square in the x-y plane, centred, facing +z, texture 0..1.
  const GpuPart& Quad() const { return quad_; }
  // Points a part's instance attributes at `first` in the instance buffer.
  static void BindInstances(const GpuPart& part, GLuint instance_buffer, size_t first);

 private:
  struct Entry {
    std::weak_ptr<const MeshData> mesh;
    std::vector<GpuPart> parts;
  };
  static GpuPart Upload(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices);
  static void Free(std::vector<GpuPart>& parts);
  std::unordered_map<const MeshData*, Entry> entries_;
  GpuPart quad_;
};

}  // namespace zv
