// The floor: the blended plane and the opaque plane behind it drawn in one
// pass (see stacked_planes.h) when the scene allows it, and how. That pass
// goes first, without depth; the solid objects mark their pixels in the
// stencil buffer; where they sink below the near plane it is drawn over
// them on its own; where sprites reach below it, its depth is filled in.
#include "render/renderer.h"

#include <cstdint>
#include <vector>

#include "render/blending.h"

namespace zv {

namespace {

// Adds a window box (x0, y0, x1, y1) to a list of them; overlapping boxes
// become one, so that fewer draws go over them.
void AddBox(std::vector<glm::ivec4>& boxes, glm::ivec4 box) {
  for (size_t i = 0; i < boxes.size();) {
    const glm::ivec4& r = boxes[i];
    if (r.x <= box.z && box.x <= r.z && r.y <= box.w && box.y <= r.w) {
      box = glm::ivec4(glm::min(glm::ivec2(box), glm::ivec2(r)),
                       glm::max(glm::ivec2(box.z, box.w), glm::ivec2(r.z, r.w)));
      boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  boxes.push_back(box);
}

// The window box, a pixel wider all round, that holds the box `lo`..`hi`
// under `clip_from_local`; nothing when it is off the window.
void AddWindowBox(std::vector<glm::ivec4>& boxes, const glm::mat4& clip_from_local, glm::vec3 lo,
                  glm::vec3 hi, glm::ivec2 window) {
  const glm::vec4 r =
      glm::clamp(BoxOnScreen(clip_from_local, lo, hi).value_or(glm::vec4(-1, -1, 1, 1)), -1.0f, 1.0f);
  if (r.x >= r.z || r.y >= r.w) return;
  const glm::vec2 size(window);
  const glm::ivec2 from = glm::ivec2(glm::floor((glm::vec2(r) * 0.5f + 0.5f) * size)) - 1;
  const glm::ivec2 to = glm::ivec2(glm::ceil((glm::vec2(r.z, r.w) * 0.5f + 0.5f) * size)) + 1;
  AddBox(boxes, glm::ivec4(from, to));
}

// x0, y0, x1, y1 to x, y, width, height.
void ToScissors(std::vector<glm::ivec4>& boxes) {
  for (glm::ivec4& r : boxes) r = glm::ivec4(r.x, r.y, r.z - r.x, r.w - r.y);
}

}  // namespace

void Renderer::StackFloor(int width, int height) {
  far_plane_.reset();
  if (!allow_stacked_floor_ || planes_.size() != 2) return;
  const size_t first_plane = items_.size() - planes_.size();
  constexpr size_t kNone = SIZE_MAX;
  size_t near = kNone, far = kNone;
  for (size_t i = first_plane; i < items_.size(); ++i) {
    const Material* m = items_[i].material;
    if (!m) return;
    (IsBlended(m->blending) ? near : far) = i;
  }
  if (near == kNone || far == kNone || !items_[near].depth_write ||
      items_[far].material->blending != Blending::Opaque)
    return;
  // The far plane's colour must be its texel's, whatever the light.
  const Item& f = items_[far];
  const Material& fm = *f.material;
  if (fm.mode != TextureMode::Decal && fm.mode != TextureMode::Replace) return;
  const GLuint texture = textures_.Texture(f.library, fm);
  if (!texture || !textures_.Opaque(f.library, fm)) return;

  const glm::mat4 near_world = WorldOf(items_[near].first_instance), far_world = WorldOf(f.first_instance);
  const std::optional<StackedPlanes> stack = StackPlanes(near_world, far_world, eye_);
  if (!stack) return;
  // Every other object must be solid and in front of the far plane; where
  // one reaches below the near plane, the window rectangle that holds it.
  sunk_.clear();
  for (size_t i = 0; i < first_plane; ++i) {
    const Item& item = items_[i];
    if (item.material && IsBlended(item.material->blending)) return;
    const glm::vec3 lo = item.part->lo + item.offset, hi = item.part->hi + item.offset;
    for (GLsizei k = 0; k < item.instances; ++k) {
      const glm::mat4 world = WorldOf(item.first_instance + static_cast<size_t>(k));
      if (!InFrontOfPlane(far_world, lo, hi, world)) return;
      if (!InFrontOfPlane(near_world, lo, hi, world))
        AddWindowBox(sunk_, projection_ * view_ * world, lo, hi, glm::ivec2(width, height));
    }
  }
  if (!has_stencil_) return;
  const glm::mat4 clip_from_world = projection_ * view_;
  // Sprites reaching below the near plane.
  under_sprites_.clear();
  const glm::vec3 up = glm::normalize(glm::cross(glm::vec3(near_world[0]), glm::vec3(near_world[1])));
  for (const glm::vec4& s : sprite_spheres_) {
    const glm::vec3 centre(s);
    if (glm::dot(up, centre - glm::vec3(near_world[3])) < s.w)
      AddWindowBox(under_sprites_, clip_from_world, centre - s.w, centre + s.w, glm::ivec2(width, height));
  }
  ToScissors(sunk_);
  ToScissors(under_sprites_);
  const glm::vec2 texels = f.uv_scale * glm::vec2(textures_.Size(f.library, fm));
  far_plane_ =
      FarPlane{near < far ? near : near - 1,
               texture,
               f.uv_scale,
               fm.mode == TextureMode::Replace ? 1.0f : fm.diffuse[3],
               *stack,
               FarMinifiedRect(*stack, near_world, clip_from_world, glm::ivec2(width, height), texels),
               !CoversView(far_world, clip_from_world),
               CoversView(near_world, clip_from_world)};
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(far));
}

void Renderer::DrawFloorFirst() {
  // Nothing is drawn before it, so its pixels need neither the depth nor
  // the stencil test. The far plane's picture is sampled at full size
  // around the rectangle where pixels may minify it (the rows below and
  // above it, the columns beside it), with its mipmaps within.
  current_program_ = nullptr;
  glDisable(GL_DEPTH_TEST);
  const Item& near = items_[far_plane_->near_item];
  const MeshOutput output =
      near.material->blending == Blending::Additive ? MeshOutput::AddedOverFar : MeshOutput::BlendedOverFar;
  const std::optional<glm::ivec4>& m = far_plane_->minified;
  far_sampler_ = full_size_sampler_;
  if (!m) {
    DrawItem(near, output, Blending::Opaque);
  } else {
    const glm::ivec2 size = viewport_;
    const int top = m->y + m->w, right = m->x + m->z;
    full_size_rects_.clear();
    if (m->y > 0) full_size_rects_.emplace_back(0, 0, size.x, m->y);
    if (top < size.y) full_size_rects_.emplace_back(0, top, size.x, size.y - top);
    if (m->x > 0) full_size_rects_.emplace_back(0, m->y, m->x, m->w);
    if (right < size.x) full_size_rects_.emplace_back(right, m->y, size.x - right, m->w);
    if (!full_size_rects_.empty()) DrawItem(near, output, Blending::Opaque, full_size_rects_);
    far_sampler_ = 0;
    DrawItem(near, output, Blending::Opaque, std::span(&*m, 1));
  }
  glEnable(GL_DEPTH_TEST);
}

void Renderer::FloorDepthUnderSprites() {
  // Where the floor shows, the near plane's depth, as if it had been drawn
  // with it, so that it hides what of those sprites lies below it.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_EQUAL, 0, 0xff);
  DrawItem(items_[far_plane_->near_item], MeshOutput::Plain, Blending::Opaque, under_sprites_);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace zv
