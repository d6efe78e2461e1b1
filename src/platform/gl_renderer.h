// Draws the arena's scene tree through a camera: lit meshes and planes with
// their materials, asteroid proxies instanced per master mesh, camera-facing
// sprites, then the HUD. Solid objects go first, blended ones after them in
// scene order, so the star field shows through the grid's black.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "arena/arena.h"
#include "platform/gl_program.h"
#include "platform/hud_renderer.h"
#include "platform/mesh_cache.h"
#include "platform/sprite_batch.h"
#include "platform/texture_cache.h"

namespace zv {

class Renderer {
 public:
  // Needs a current GL 3.3 core context; bakes the font.
  Renderer(const Arena& arena, AssetLookup assets);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // One picture of the scene into the current framebuffer of width x height.
  void Draw(const CameraNode& camera, int width, int height);

  const FontAtlas& Font() const { return hud_.Font(); }
  int DrawCalls() const { return draw_calls_; }

 private:
  struct Item {
    const GpuPart* part;
    const MaterialLibrary* library;
    const Material* material;  // nullptr: the part's own diffuse colour, untextured
    Colour diffuse;
    glm::vec2 uv_scale;
    glm::vec3 offset;
    bool depth_write;
    size_t first_instance;
    GLsizei instances;
  };
  struct ProxyGroup {
    const FreeFormNode* master;
    std::vector<MeshInstance> instances;
  };
  static constexpr size_t kMaxLights = 8;  // matches the mesh shader
  struct Lights {
    size_t count = 0;
    std::array<glm::vec3, kMaxLights> position, ambient, diffuse, specular;
  };
  // Locations of the per-item uniforms of a mesh program.
  struct Uniforms {
    GLint ambient, diffuse, emission, specular, shininess, env_colour, uv_scale, mesh_offset;
  };
  // The mesh program of one texture mode and alpha test, compiled on first
  // use; `frame` is the frame whose view, lights and fog it holds.
  struct MeshVariant {
    std::unique_ptr<GlProgram> program;
    Uniforms u{};
    long frame = -1;
  };

  void Collect(const Node& node);
  void AddPlane(const PlaneNode& plane);
  void AddProxy(const FreeFormProxy& proxy);
  void AddMesh(const FreeFormNode& node, size_t first, GLsizei count);
  static MeshInstance MakeInstance(const glm::mat4& world);
  size_t PushInstance(const glm::mat4& world);
  MeshVariant& Variant(int texture_mode, bool alpha_test);
  void SetFrameUniforms(const GlProgram& p) const;
  void DrawItems(bool blended);

  const Arena& arena_;
  TextureCache textures_;
  MeshCache meshes_;
  std::array<MeshVariant, 10> variants_;  // by texture mode (untextured first) and alpha test
  SpriteBatch sprites_;
  HudRenderer hud_;
  GLuint instance_buffer_ = 0;
  size_t instance_capacity_ = 0;

  // Per-frame lists, cleared and refilled without giving back their memory.
  std::vector<MeshInstance> instances_;
  std::vector<Item> items_;
  std::vector<Item> planes_;  // drawn after the meshes, so they hide fewer pixels
  std::vector<ProxyGroup> proxy_groups_;
  std::vector<const FreeFormNode*> free_forms_;
  Lights lights_;
  long frame_ = 0;
  glm::mat4 view_{1}, projection_{1};
  glm::vec3 eye_{0};
  FogState fog_;
  int draw_calls_ = 0;
};

}  // namespace zv
