// Draws the arena's scene tree through a camera: lit meshes and planes with
// their materials, asteroid proxies instanced per master mesh, camera-facing
// sprites, then the HUD. Solid objects go first, blended ones after them in
// scene order, so the star field shows through the grid's black. When
// nothing comes between the grid and the star field below it, the two are
// drawn in one pass before everything else (see stacked_planes.h,
// gl_renderer_floor.cpp); where that pass fills the view, the colour buffer
// is not cleared.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "arena/arena.h"
#include "render/gl_program.h"
#include "render/shaders.h"
#include "render/hud_renderer.h"
#include "render/mesh_cache.h"
#include "render/scene_target.h"
#include "render/motion_blend.h"
#include "render/sprite_batch.h"
#include "render/stacked_planes.h"
#include "render/texture_cache.h"

namespace zv {

// A label at a point of the arena, drawn over the scene and under the HUD
// at a fixed size in pixels, just above the point (the pilots' markers).
struct ArenaLabel {
  Vector4 at;
  std::string_view text;
  Colour colour;
};

class Renderer {
 public:
  // Needs a current GL 3.3 core context; bakes the font.
  Renderer(const Arena& arena, AssetLookup assets);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // One picture of the scene into the window's framebuffer of width x
  // height: the scene at the scene scale, the HUD and labels at full size.
  void Draw(const CameraNode& camera, int width, int height, std::span<const ArenaLabel> labels = {});

  // A message box over what the framebuffer of width x height holds.
  void DrawMessageBox(const MessageBoxLayout& box, int width, int height);
  // An overlay over what the framebuffer of width x height holds.
  void DrawOverlay(const Overlay& overlay, int width, int height);

  // Where the pictures place the scene's nodes: between ticks as `motion`
  // says, or (null, at first) where they stand.
  void DrawBetweenTicks(const MotionBlend* motion) { motion_ = motion; }
  // The share of the window's width and height the scene (floor, meshes,
  // planes, sprites) is drawn at, 0.5 to 1 (clamped): below 1 into an
  // off-screen picture scaled up to the window. At 1 the scene is drawn
  // straight into the window.
  void SetSceneScale(float scale);
  float SceneScale() const { return scene_scale_; }
  static constexpr float kLowestSceneScale = 0.5f;

  const FontAtlas& Font() const { return hud_.Font(); }
  // Whether the floor planes may share one pass (on unless turned off to
  // compare against drawing them one by one), and whether the last picture
  // drew them so.
  void AllowStackedFloor(bool allow) { allow_stacked_floor_ = allow; }
  bool DrewStackedFloor() const { return far_plane_.has_value(); }
  // Whether line-grid pictures are worked out in the shader (on unless
  // turned off to compare against their textures).
  void AllowLineGrids(bool allow) { allow_line_grids_ = allow; }
  int DrawCalls() const { return draw_calls_; }
  // Told as each pass of a picture has been handed to the driver: "set-up"
  // (the scene walked, the instances uploaded, the buffers cleared),
  // "floor", "solid meshes", "blended and planes", "sprites", "scale-up"
  // (only below scene scale 1), "hud". The
  // render benchmark finishes the picture there to time each pass.
  std::function<void(const char* pass)> pass_done;

 private:
  const Material untextured_;  // drawn for parts without a material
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
  // An opaque plane drawn in the pass of the blended plane in front of it,
  // before everything else (gl_renderer_floor.cpp).
  struct FarPlane {
    size_t near_item;  // in items_
    GLuint texture;
    glm::vec2 uv_scale;
    float alpha;
    StackedPlanes stack;
    // The window rectangle outside which no pixel minifies the far plane's
    // picture, so that it is sampled at full size there; none when that
    // holds for the whole window.
    std::optional<glm::ivec4> minified;
    bool far_edge;     // the far plane ends within the view
    bool covers_view;  // the near plane fills the view: the pass draws every pixel
  };
  // The mesh program of one shading, compiled on first use; `frame` is the
  // frame whose view, lights and fog it holds.
  struct MeshVariant {
    std::unique_ptr<GlProgram> program;
    Uniforms u{};
    long frame = -1;
  };

  // Draws the HUD pass with only this over the framebuffer's picture.
  template <class Layout>
  void DrawOver(const Layout& layout, int width, int height);
  void Collect(const Node& node);
  void AddPlane(const PlaneNode& plane);
  void AddProxy(const FreeFormProxy& proxy);
  void AddMesh(const FreeFormNode& node, size_t first, GLsizei count);
  static MeshInstance MakeInstance(const glm::mat4& world);
  size_t PushInstance(const glm::mat4& world);
  // Whether any part of the node's mesh, placed by `world`, may be seen.
  bool InView(const FreeFormNode& node, const glm::mat4& world);
  MeshVariant& Variant(const MeshShading& shading);
  glm::mat4 WorldOf(size_t instance) const;
  Matrix4 Placed(const Node& node) const { return motion_ ? motion_->Drawn(node) : node.AbsoluteMatrix(); }
  void StackFloor(int width, int height);
  void DrawFloorFirst();
  void FloorDepthUnderSprites();
  // Whether some light's specular colour meets the material's.
  bool Highlights(const Material& m) const;
  void SetFrameUniforms(const GlProgram& p) const;
  // Draws once, or once within each of `scissors` (x, y, width, height).
  void DrawItem(const Item& item, MeshOutput output, Blending blending, std::span<const glm::ivec4> scissors = {});
  void DrawItems(bool blended);
  void PassDone(const char* pass) const {
    if (pass_done) pass_done(pass);
  }

  const Arena& arena_;
  const MotionBlend* motion_ = nullptr;
  float scene_scale_ = 1;
  SceneTarget scene_target_;
  TextureCache textures_;
  MeshCache meshes_;
  std::map<MeshShading, MeshVariant> variants_;
  SpriteBatch sprites_;
  HudRenderer hud_;
  GLuint instance_buffer_ = 0;
  GLuint full_size_sampler_ = 0;  // bilinear in the full-size picture only
  GLuint far_sampler_ = 0;        // for the far plane's picture: that or its texture's own
  size_t instance_capacity_ = 0;

  // Per-frame lists, cleared and refilled without giving back their memory.
  std::vector<MeshInstance> instances_;
  std::vector<Item> items_;
  std::vector<Item> planes_;  // drawn after the meshes, so they hide fewer pixels
  std::optional<FarPlane> far_plane_;
  // Window rectangles (x, y, width, height) of solid objects sunk below the
  // floor's near plane and of sprites reaching below it.
  std::vector<glm::ivec4> sunk_, under_sprites_;
  std::vector<glm::vec4> sprite_spheres_;  // centre and radius of each sprite
  std::vector<glm::ivec4> full_size_rects_;
  glm::ivec2 viewport_{0};
  bool allow_stacked_floor_ = true;
  bool allow_line_grids_ = true;
  bool has_stencil_ = false;
  const GlProgram* current_program_ = nullptr;
  std::vector<ProxyGroup> proxy_groups_;
  std::vector<const FreeFormNode*> free_forms_;
  std::vector<const GameMenu*> menus_;
  Lights lights_;
  long frame_ = 0;
  glm::mat4 view_{1}, projection_{1};
  glm::vec3 eye_{0};
  FogState fog_;
  int draw_calls_ = 0;
};

}  // namespace zv
