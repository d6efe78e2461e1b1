/*
 * Draws one frame of the arena: the scene tree is flattened into lists, the lists become instanced
 * draws, and the HUD goes on top. Draw empties the lists and sets the camera, Collect sorts the
 * visible nodes by kind, and the meshes and planes become items that point by index into one
 * shared array of instances. That array is uploaded once, after the last instance is added and
 * before anything is drawn from it. Solid items come before blended ones, then sprites, then the
 * HUD at the window's full size. Message boxes and overlays reuse the HUD drawer after the frame.
 */
#include "render/renderer.h"

#include <algorithm>
#include <cstdint>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/camera_view.h"
#include "render/blending.h"

namespace zv {
namespace {

glm::vec3 Rgb(const Colour& c) { return {c[0], c[1], c[2]}; }

// The largest picture side the driver takes as a texture, within the
// programs' own limit.
int LargestTextureSide() {
  // Starts at 0 so that a failed query does not leave an undefined size.
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return std::min<int>(side, kLargestPictureSide);
}

}  // namespace

// Needs a current OpenGL context, as does the destructor. The sprites and the HUD share the
// texture cache made here.
Renderer::Renderer(const Arena& arena, AssetLookup assets)
    : arena_(arena),
      textures_(std::move(assets), LargestTextureSide()),
      sprites_(textures_),
      hud_(textures_, arena.font) {
  glGenBuffers(1, &instance_buffer_);
  // A sampler overrides the filter settings of the texture it is bound with, so the same texture
  // can be read without mipmaps here and with its own settings elsewhere.
  glGenSamplers(1, &full_size_sampler_);
  glSamplerParameteri(full_size_sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(full_size_sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(full_size_sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(full_size_sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // GL_STENCIL names a buffer of the default framebuffer, so that one has to be bound while the
  // renderer is constructed.
  GLint stencil_bits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                        &stencil_bits);
  has_stencil_ = stencil_bits > 0;
  // Draw clears these lists without freeing them, so after the first frames they rarely allocate.
  instances_.reserve(512);
  items_.reserve(64);
  free_forms_.reserve(64);
  planes_.reserve(8);
}

Renderer::~Renderer() {
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteSamplers(1, &full_size_sampler_);
}

MeshInstance Renderer::MakeInstance(const glm::mat4& world) {
  MeshInstance inst;
  std::copy_n(glm::value_ptr(world), 16, inst.world);
  // The inverse transpose keeps normals at right angles to a surface that is scaled unevenly: a
  // stretch of 2 along x turns into 0.5 for the normal's x. The matrix must be invertible, so no
  // axis may have scale 0.
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(world));
  std::copy_n(glm::value_ptr(normal), 9, inst.normal);
  return inst;
}

// Returns an index rather than a pointer because the array can move as it grows.
size_t Renderer::PushInstance(const glm::mat4& world) {
  instances_.push_back(MakeInstance(world));
  return instances_.size() - 1;
}

// A material owned by the plane wins over the library's and is looked up without a library. The
// size is multiplied in on the right, so it stretches the quad along the plane's own axes before
// the plane is turned and placed.
void Renderer::AddPlane(const PlaneNode& plane) {
  const Material* m = plane.own_material ? plane.own_material.get() : plane.material.material;
  const MaterialLibrary* lib = plane.own_material ? nullptr : plane.material.library;
  const glm::mat4 world = ToGlm(Placed(plane)) * glm::mat4(glm::vec4(plane.width, 0, 0, 0),
                                                                     glm::vec4(0, plane.height, 0, 0),
                                                                     glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
  const float tex_scale = m ? m->texture_scale : 1.0f;
  // Planes wait in their own list until Draw appends them behind the meshes; only their instance
  // is stored at once.
  planes_.push_back({&meshes_.Quad(), lib, m, untextured_.diffuse,
                    glm::vec2(plane.x_tiles, plane.y_tiles) * tex_scale, glm::vec3(0), plane.depth_write,
                    PushInstance(world), 1});
}

// Makes one item for each part of the mesh, all reading the same run of `count` instances from
// `first`.
void Renderer::AddMesh(const FreeFormNode& node, size_t first, GLsizei count) {
  const glm::vec3 offset(node.mesh_offset.x, node.mesh_offset.y, node.mesh_offset.z);
  for (const GpuPart& gpu : meshes_.Parts(node.mesh)) {
    const MaterialLibrary* lib = node.material.library;
    const Material* m = node.material.material;
    // The node's own material covers all parts; only without one is each part's material looked up
    // by name. If that finds nothing, the item keeps a null material and is drawn untextured in
    // the part's own diffuse colour.
    if (!m && node.material_library) {
      lib = node.material_library;
      m = lib->Find(gpu.part->material_name);
    }
    const Colour own{gpu.part->diffuse[0], gpu.part->diffuse[1], gpu.part->diffuse[2], gpu.part->diffuse[3]};
    items_.push_back({&gpu, lib, m, own, glm::vec2(m ? m->texture_scale : 1.0f), offset, true, first, count});
  }
}

void Renderer::AddProxy(const FreeFormProxy& proxy) {
  const FreeFormNode* master = proxy.master;
  if (!master || !master->mesh) return;
  // The master's own transform, then the proxy's.
  const glm::mat4 world = ToGlm(Placed(proxy)) * ToGlm(master->LocalMatrix());
  auto group = std::find_if(proxy_groups_.begin(), proxy_groups_.end(),
                            [&](const ProxyGroup& g) { return g.master == master; });
  // Draw frees a group by clearing its master and keeps the group itself, so its instance list
  // holds on to its memory for the next frame.
  if (group == proxy_groups_.end()) {
    group = std::find_if(proxy_groups_.begin(), proxy_groups_.end(),
                         [](const ProxyGroup& g) { return g.master == nullptr; });
    if (group == proxy_groups_.end()) group = proxy_groups_.insert(proxy_groups_.end(), ProxyGroup{});
    group->master = master;
  }
  // The group is claimed even when this proxy is out of view: Draw finds masters through the
  // groups, and without the entry the master would be drawn as an ordinary mesh.
  if (InView(*master, world)) group->instances.push_back(MakeInstance(world));
}

// True when at least one part's box may be in view; a mesh without parts is never in view. It
// reads view_ and projection_, so both must be set before Collect runs, which calls this for
// proxies.
bool Renderer::InView(const FreeFormNode& node, const glm::mat4& world) {
  const glm::vec3 offset(node.mesh_offset.x, node.mesh_offset.y, node.mesh_offset.z);
  const glm::mat4 clip_from_local = projection_ * view_ * world;
  const std::vector<GpuPart>& parts = meshes_.Parts(node.mesh);
  return std::any_of(parts.begin(), parts.end(), [&](const GpuPart& part) {
    return !BoxOutsideView(clip_from_local, part.lo + offset, part.hi + offset);
  });
}

// Visits a node before its children; an invisible node hides its whole subtree. What it finds goes
// to the lists, and nothing is drawn yet.
void Renderer::Collect(const Node& node) {
  if (!node.visible) return;
  switch (node.Kind()) {
    case NodeKind::Light:
      // Lights past kMaxLights are dropped in tree order, not by distance or strength.
      if (lights_.count < kMaxLights) {
        const auto& l = static_cast<const LightNode&>(node);
        const Vector4 p = Placed(l).col[3];
        const size_t i = lights_.count++;
        lights_.position[i] = {p.x, p.y, p.z};
        lights_.ambient[i] = Rgb(l.ambient);
        lights_.diffuse[i] = Rgb(l.diffuse);
        lights_.specular[i] = Rgb(l.specular);
      }
      break;
    case NodeKind::Plane:
      AddPlane(static_cast<const PlaneNode&>(node));
      break;
    case NodeKind::FreeForm:
      // Only noted for now: a proxy later in the tree may still make this node a master, which
      // must not be drawn by itself.
      if (static_cast<const FreeFormNode&>(node).mesh) free_forms_.push_back(&static_cast<const FreeFormNode&>(node));
      break;
    case NodeKind::FreeFormProxy:
      AddProxy(static_cast<const FreeFormProxy&>(node));
      break;
    case NodeKind::Sprite: {
      const auto& sprite = static_cast<const SpriteNode&>(node);
      const Vector4 p = Placed(sprite).col[3];
      sprites_.Add(sprite, p);
      const Vector4& scale = sprite.Scale();
      // Position and radius of a sphere around the sprite. Half the diagonal covers it however it
      // turns about its centre: 3 by 4 units gives 2.5.
      sprite_spheres_.emplace_back(
          p.x, p.y, p.z, 0.5f * glm::length(glm::vec2(sprite.width * scale.x, sprite.height * scale.y)));
      break;
    }
    case NodeKind::HudSprite:
      hud_.Add(static_cast<const HudSprite&>(node));
      break;
    case NodeKind::HudText:
      hud_.Add(static_cast<const HudText&>(node));
      break;
    case NodeKind::GameMenu:
      menus_.push_back(&static_cast<const GameMenu&>(node));
      break;
    case NodeKind::Dummy:
    case NodeKind::Camera:
      break;
  }
  for (int i = 0; i < node.Count(); ++i) Collect(*node.Child(i));
}

// Builds the program for a shading the first time it is asked for and keeps it with its uniform
// locations. The first draw with a new combination therefore pays for compiling.
Renderer::MeshVariant& Renderer::Variant(const MeshShading& shading) {
  MeshVariant& v = variants_[shading];
  if (!v.program) {
    v.program = std::make_unique<GlProgram>("mesh", MeshVertexShader(shading), MeshFragmentShader(shading));
    const GlProgram& p = *v.program;
    // The order must match the fields of Uniforms, since the list is assigned by position.
    v.u = {p.Uniform("uAmbient"),   p.Uniform("uDiffuse"),  p.Uniform("uEmission"), p.Uniform("uSpecular"),
           p.Uniform("uShininess"), p.Uniform("uEnvColour"), p.Uniform("uUVScale"), p.Uniform("uMeshOffset")};
  }
  return v;
}

// Sets what stays the same for the whole frame. OpenGL writes uniforms to the program in use, so
// `p` must be current; DrawItem calls this once per program and frame, because a program keeps its
// values while others are used.
void Renderer::SetFrameUniforms(const GlProgram& p) const {
  glUniformMatrix4fv(p.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(view_));
  glUniformMatrix4fv(p.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection_));
  glUniform3fv(p.Uniform("uEye"), 1, glm::value_ptr(eye_));
  glUniform3f(p.Uniform("uFog"), fog_.start, fog_.end, fog_.on ? 1.0f : 0.0f);
  glUniform3fv(p.Uniform("uFogColour"), 1, fog_.colour.data());
  glUniform3fv(p.Uniform("uSceneAmbient"), 1, arena_.viewer.ambient.data());
  glUniform1i(p.Uniform("uTexture"), 0);
  glUniform1i(p.Uniform("uFarTexture"), 1);
  glUniform4fv(p.Uniform("uBackground"), 1, arena_.viewer.background.data());
  const auto light_count = static_cast<GLsizei>(lights_.count);
  glUniform1i(p.Uniform("uLightCount"), light_count);
  if (light_count == 0) return;
  // The arrays are sent in one call each, which relies on the vectors lying next to each other
  // without padding.
  glUniform3fv(p.Uniform("uLightPos"), light_count, glm::value_ptr(lights_.position[0]));
  glUniform3fv(p.Uniform("uLightAmbient"), light_count, glm::value_ptr(lights_.ambient[0]));
  glUniform3fv(p.Uniform("uLightDiffuse"), light_count, glm::value_ptr(lights_.diffuse[0]));
  glUniform3fv(p.Uniform("uLightSpecular"), light_count, glm::value_ptr(lights_.specular[0]));
}

glm::mat4 Renderer::WorldOf(size_t instance) const { return glm::make_mat4(instances_[instance].world); }

// Tells whether any light can give this material a highlight, so that a shader variant can be
// chosen accordingly. A purely red light on a purely green specular colour multiplies to zero and
// gives none.
bool Renderer::Highlights(const Material& m) const {
  if (m.shininess <= 0) return false;
  for (size_t i = 0; i < lights_.count; ++i)
    if (glm::any(glm::notEqual(lights_.specular[i] * Rgb(m.specular), glm::vec3(0)))) return true;
  return false;
}

// Draws one item with all its instances, once over the whole viewport or once inside each scissor
// rectangle. The outputs over the far plane need far_plane_ to be set.
void Renderer::DrawItem(const Item& item, MeshOutput output, Blending blending,
                        std::span<const glm::ivec4> scissors) {
  const Material& m = item.material ? *item.material : untextured_;
  const GLuint texture = item.material ? textures_.Texture(item.library, m) : 0;
  const LineGrid* grid = texture && allow_line_grids_ ? textures_.Grid(item.library, m) : nullptr;
  const bool over_far = output == MeshOutput::AddedOverFar || output == MeshOutput::BlendedOverFar;
  MeshVariant& v = Variant({texture ? static_cast<int>(m.mode) : kNoTexture, output, grid,
                            over_far && far_plane_->far_edge, Highlights(m), fog_.Black()});
  const GlProgram& p = *v.program;
  // Items in a row that share a variant skip the program switch, and the frame's uniforms are set
  // only on the program's first use in this frame.
  if (&p != current_program_) {
    current_program_ = &p;
    p.Use();
    if (v.frame != frame_) {
      SetFrameUniforms(p);
      v.frame = frame_;
    }
  }
  const Uniforms& u = v.u;
  glUniform4fv(u.ambient, 1, m.ambient.data());
  // Without a material the remaining values come from untextured_, but the colour is the item's
  // own.
  glUniform4fv(u.diffuse, 1, item.material ? m.diffuse.data() : item.diffuse.data());
  glUniform4fv(u.emission, 1, m.emission.data());
  glUniform4fv(u.specular, 1, m.specular.data());
  glUniform1f(u.shininess, m.shininess);
  glUniform4fv(u.env_colour, 1, m.env_colour.data());
  glUniform2fv(u.uv_scale, 1, glm::value_ptr(item.uv_scale));
  glUniform3fv(u.mesh_offset, 1, glm::value_ptr(item.offset));
  if (over_far) {
    glUniformMatrix4fv(p.Uniform("uFarFromNear"), 1, GL_FALSE, glm::value_ptr(far_plane_->stack.far_from_near));
    glUniform1f(p.Uniform("uFarDepthScale"), far_plane_->stack.depth_scale);
    glUniform2fv(p.Uniform("uFarUVScale"), 1, glm::value_ptr(far_plane_->uv_scale));
    glUniform1f(p.Uniform("uFarAlpha"), far_plane_->alpha);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, far_plane_->texture);
    // Bilinear in the full-size picture is what the mipmapped lookup does
    // wherever the picture is not minified, without working out the level.
    glBindSampler(1, far_sampler_);
    // The item's own texture is bound below to whichever unit is active, so unit 0 has to be
    // active again.
    glActiveTexture(GL_TEXTURE0);
  }
  ApplyBlending(blending);
  glDepthMask(item.depth_write ? GL_TRUE : GL_FALSE);
  glBindTexture(GL_TEXTURE_2D, texture);
  MeshCache::BindInstances(*item.part, instance_buffer_, item.first_instance);
  if (scissors.empty()) {
    glDrawElementsInstanced(GL_TRIANGLES, item.part->index_count, GL_UNSIGNED_INT, nullptr, item.instances);
    ++draw_calls_;
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  for (const glm::ivec4& r : scissors) {
    glScissor(r.x, r.y, r.z, r.w);
    glDrawElementsInstanced(GL_TRIANGLES, item.part->index_count, GL_UNSIGNED_INT, nullptr, item.instances);
    ++draw_calls_;
  }
  // Left on, the scissor test would also cut later draws and clears.
  glDisable(GL_SCISSOR_TEST);
}

// Draws either the opaque or the blended items, in list order. The item that is the near plane
// goes only inside the sunk_ rectangles and only where the stencil holds 1; with no such
// rectangles it is skipped here.
void Renderer::DrawItems(bool blended) {
  // Other code may have switched programs since the last pass, so the first item must bind its own
  // again.
  current_program_ = nullptr;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    const Blending blending = item.material ? item.material->blending : Blending::Opaque;
    if (IsBlended(blending) != blended) continue;
    const MeshOutput output = blending == Blending::AlphaTest50 ? MeshOutput::AlphaTest : MeshOutput::Plain;
    if (!far_plane_ || i != far_plane_->near_item) {
      // Passes everywhere with reference 1; together with the replace operation set in Draw, it
      // marks the pixels where the item is visible.
      if (far_plane_) glStencilFunc(GL_ALWAYS, 1, 0xff);
      DrawItem(item, output, blending);
      continue;
    }
    if (!sunk_.empty()) {
      glStencilFunc(GL_EQUAL, 1, 0xff);
      DrawItem(item, output, blending, sunk_);
    }
  }
  // An item that does not write depth would otherwise leave depth writes off for whatever is drawn
  // next.
  glDepthMask(GL_TRUE);
}

void Renderer::SetSceneScale(float scale) { scene_scale_ = std::clamp(scale, kLowestSceneScale, 1.0f); }

void Renderer::Draw(const CameraNode& camera, int width, int height, std::span<const ArenaLabel> labels) {
  // The scene's own picture; the camera's frustum stays the window's, so the
  // smaller picture shows the same view.
  const glm::ivec2 window(width, height);
  // Rounded to whole pixels and at least 1 by 1: a window of 1000 x 600 at scale 0.75 gives 750 x
  // 450.
  const glm::ivec2 scene =
      scene_scale_ < 1 ? glm::max(glm::ivec2(glm::round(glm::vec2(window) * scene_scale_)), glm::ivec2(1)) : window;
  draw_calls_ = 0;
  ++frame_;
  instances_.clear();
  items_.clear();
  planes_.clear();
  free_forms_.clear();
  menus_.clear();
  sprite_spheres_.clear();
  lights_.count = 0;
  // Groups are kept but lose their master; a null master marks a free group both in AddProxy and
  // in the loop below.
  for (ProxyGroup& g : proxy_groups_) {
    g.master = nullptr;
    g.instances.clear();
  }
  sprites_.Clear();
  hud_.Clear();
  // The camera comes before Collect because the culling there depends on it.
  const Vector4 target = camera.target ? Placed(*camera.target).col[3] : Vector4{};
  const CameraBasis basis = CameraBasisOf(Placed(camera).col[3], camera.target ? &target : nullptr);
  view_ = CameraViewMatrix(basis);
  projection_ = CameraProjectionMatrix(camera, width, height);
  eye_ = basis.eye;
  hud_.SetWindow(width, height);
  for (const ArenaLabel& label : labels) {
    const glm::vec4 clip = projection_ * view_ * glm::vec4(label.at.x, label.at.y, label.at.z, 1);
    if (clip.w <= 0) continue;  // behind the camera
    // Maps -1..1 to pixels, with y turned over since window rows count downwards: 0.5, 0.5 in a
    // window of 800 x 600 lands at 600, 150.
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
    const float y = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height);
    hud_.AddLabel(label.text, x, y, label.colour);
  }
  Collect(*arena_.scene);
  // Menus go over the whole HUD: in small windows the HUD shrinks towards
  // the top-left corner and its texts can come to lie under the menu.
  for (const GameMenu* menu : menus_) hud_.Add(*menu);

  // Meshes that serve as a master for proxies are drawn only through them;
  // meshes wholly outside the view not at all.
  for (const FreeFormNode* f : free_forms_) {
    const bool is_master = std::any_of(proxy_groups_.begin(), proxy_groups_.end(),
                                       [&](const ProxyGroup& g) { return g.master == f; });
    const glm::mat4 world = ToGlm(Placed(*f));
    if (!is_master && InView(*f, world)) AddMesh(*f, PushInstance(world), 1);
  }
  for (const ProxyGroup& g : proxy_groups_) {
    if (!g.master || g.instances.empty()) continue;
    // A group's instances are appended as one unbroken run, so one instanced draw per mesh part
    // covers all the proxies in view.
    const size_t first = instances_.size();
    instances_.insert(instances_.end(), g.instances.begin(), g.instances.end());
    AddMesh(*g.master, first, static_cast<GLsizei>(g.instances.size()));
  }
  // Planes go last, so within a pass the depth test can drop their pixels behind meshes already
  // drawn.
  items_.insert(items_.end(), planes_.begin(), planes_.end());

  // The near plane is remembered as an index into items_, so the list must not be reordered
  // between this call and the DrawItems passes.
  StackFloor(scene.x, scene.y);
  const ViewerSettings& viewer = arena_.viewer;
  fog_ = {viewer.fog_start, viewer.fog_end, true, viewer.fog_colour};

  if (scene != window) scene_target_.Bind(scene);
  viewport_ = scene;
  glViewport(0, 0, scene.x, scene.y);
  glClearColor(viewer.background[0], viewer.background[1], viewer.background[2], viewer.background[3]);
  // Clearing depth obeys the depth mask, so writing must be on first.
  glDepthMask(GL_TRUE);
  // Depth and stencil share their pixels: clearing both is a plain fill.
  glClear((far_plane_ && far_plane_->covers_view ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT |
          (has_stencil_ ? GL_STENCIL_BUFFER_BIT : 0));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);

  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  // Grows at least twofold, so a slowly rising count does not reallocate each frame: 600 instances
  // against a capacity of 512 make it 1024. The contents are lost, which is harmless as the whole
  // list is uploaded next.
  if (instances_.size() > instance_capacity_) {
    instance_capacity_ = std::max(instances_.size(), instance_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                  instances_.data());

  glActiveTexture(GL_TEXTURE0);
  PassDone("set-up");
  if (far_plane_) DrawFloorFirst();
  PassDone("floor");
  // The solid objects mark their pixels for what goes over the floor after them.
  if (far_plane_ && (!sunk_.empty() || !under_sprites_.empty())) {
    glEnable(GL_STENCIL_TEST);
    // Writes the reference value only where the depth test passes as well, so hidden parts of an
    // object leave no mark.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  }
  DrawItems(false);
  PassDone("solid meshes");
  // Blended items need the solid ones already in the picture, to mix with their colours and be
  // hidden by their depth.
  DrawItems(true);
  if (far_plane_ && !under_sprites_.empty()) FloorDepthUnderSprites();
  // The sprites and the HUD must not be held back by the marks.
  glDisable(GL_STENCIL_TEST);
  // Unbinds the last mesh's vertex array so that later set-up cannot alter it.
  glBindVertexArray(0);
  PassDone("blended and planes");

  sprites_.Draw(view_, projection_, fog_);
  PassDone("sprites");
  // The smaller scene is stretched before the HUD is drawn, which keeps the HUD's texts at full
  // resolution.
  if (scene != window) {
    scene_target_.ScaleUpTo(window);
    glViewport(0, 0, width, height);
    PassDone("scale-up");
  }
  hud_.Draw(width, height);
  PassDone("hud");
  draw_calls_ += sprites_.DrawCalls() + hud_.DrawCalls();
}

void Renderer::DrawMessageBox(const MessageBoxLayout& box, int width, int height) { DrawOver(box, width, height); }

void Renderer::DrawOverlay(const Overlay& overlay, int width, int height) { DrawOver(overlay, width, height); }

// Replaces the HUD's contents with the layout and draws it without clearing the picture, so it
// must come after Draw. Its draw calls are not added to draw_calls_.
template <class Layout>
void Renderer::DrawOver(const Layout& layout, int width, int height) {
  hud_.Clear();
  hud_.Add(layout);
  glViewport(0, 0, width, height);
  hud_.Draw(width, height);
}

}  // namespace zv
