/*
 * Keeps one set of GPU buffers per mesh, keyed by the mesh's address, plus a quad made at
 * construction. Parts returns a mesh's buffers, uploading them on a miss and using that moment to
 * free those of meshes that no longer exist. Upload sets up the per-vertex attributes and leaves
 * the instance pointers open, so BindInstances must run before a part is drawn. Creation, use and
 * destruction all need the GL context to be current.
 */
#include "render/mesh_cache.h"

#include <cstddef>

namespace zv {
namespace {

// Locations 0 to 2 hold position, normal and texture coordinates, so the instance data takes 3 to
// 9; the vertex shader has to use the same numbers.
constexpr GLuint kInstanceFirstLocation = 3;  // four columns of the world matrix, then three of the normal matrix

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

MeshCache::MeshCache() {
  const std::vector<MeshVertex> vertices = {{-0.5f, -0.5f, 0, 0, 0, 1, 0, 0},
                                              {0.5f, -0.5f, 0, 0, 0, 1, 1, 0},
                                              {0.5f, 0.5f, 0, 0, 0, 1, 1, 1},
                                              {-0.5f, 0.5f, 0, 0, 0, 1, 0, 1}};
  quad_ = Upload(vertices, {0, 1, 2, 0, 2, 3});
}

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) Free(entry.parts);
  // The quad is not in entries_, so it is wrapped in a list to go through Free as well.
  std::vector<GpuPart> quad{quad_};
  Free(quad);
}

// The mesh must not be null. The returned reference holds until the entry is erased, which can
// happen in a later call once the mesh is gone.
const std::vector<GpuPart>& MeshCache::Parts(const std::shared_ptr<const MeshData>& mesh) {
  auto found = entries_.find(mesh.get());
  // A freed mesh's address may come back for a new one: check it is the same.
  if (found != entries_.end() && found->second.mesh.lock() == mesh) return found->second.parts;
  // Release meshes that are gone before adding another.
  for (auto it = entries_.begin(); it != entries_.end();) {
    // emplace below does not replace an existing key, so a stale entry at this address has to go
    // first or its old buffers would be returned.
    if (it->second.mesh.expired() || it->first == mesh.get()) {
      Free(it->second.parts);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  Entry entry{mesh, {}};
  for (const MeshPart& part : mesh->parts) {
    GpuPart gpu = Upload(part.vertices, part.indices);
    // Points into the mesh's own data, which the cache does not keep alive: use it only while the
    // mesh is held elsewhere.
    gpu.part = &part;
    entry.parts.push_back(gpu);
  }
  return entries_.emplace(mesh.get(), std::move(entry)).first->second.parts;
}

GpuPart MeshCache::Upload(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices) {
  GpuPart gpu;
  gpu.index_count = static_cast<GLsizei>(indices.size());
  // Starting from the first vertex keeps the origin out of the bounds; a part spanning x = 5 to 7
  // would otherwise get lo.x = 0. An empty part keeps zero bounds.
  if (!vertices.empty()) gpu.lo = gpu.hi = glm::vec3(vertices[0].px, vertices[0].py, vertices[0].pz);
  for (const MeshVertex& v : vertices) {
    gpu.lo = glm::min(gpu.lo, glm::vec3(v.px, v.py, v.pz));
    gpu.hi = glm::max(gpu.hi, glm::vec3(v.px, v.py, v.pz));
  }
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &gpu.indices);
  // The vertex array records this binding, so it must be made while the array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, u)));
  for (GLuint i = 0; i < 7; ++i) {
    glEnableVertexAttribArray(kInstanceFirstLocation + i);
    glVertexAttribDivisor(kInstanceFirstLocation + i, 1);
  }
  glBindVertexArray(0);
  return gpu;
}

void MeshCache::BindInstances(const GpuPart& part, GLuint instance_buffer, size_t first) {
  glBindVertexArray(part.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
  constexpr GLsizei stride = sizeof(MeshInstance);
  // An instance is 25 floats, 100 bytes. For first = 3 the base is 300, the third world column
  // starts at 332 and the normal matrix at 364. The vertex array stays bound for the draw that
  // follows.
  const size_t base = first * sizeof(MeshInstance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kInstanceFirstLocation + c, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, world) + c * 4 * sizeof(float)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kInstanceFirstLocation + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, normal) + c * 3 * sizeof(float)));
}

void MeshCache::Free(std::vector<GpuPart>& parts) {
  for (GpuPart& p : parts) {
    glDeleteVertexArrays(1, &p.vao);
    glDeleteBuffers(1, &p.vertices);
    glDeleteBuffers(1, &p.indices);
  }
  parts.clear();
}

}  // namespace zv
