// The floor: the blended plane and the opaque plane behind it drawn in one
// pass (see stacked_planes.h) when the scene allows it, and how.
#include "platform/gl_renderer.h"

#include <cstdint>

#include "platform/gl_blending.h"

namespace zv {

void Renderer::AddSunk(glm::ivec4 box) {
  // Overlapping boxes become one, so that fewer draws go over them.
  for (size_t i = 0; i < sunk_.size();) {
    const glm::ivec4& r = sunk_[i];
    if (r.x <= box.z && box.x <= r.z && r.y <= box.w && box.y <= r.w) {
      box = glm::ivec4(glm::min(glm::ivec2(box), glm::ivec2(r)), glm::max(glm::ivec2(box.z, box.w), glm::ivec2(r.z, r.w)));
      sunk_.erase(sunk_.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  sunk_.push_back(box);
}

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
  if (near == kNone || far == kNone || !items_[near].depth_write || items_[far].material->blending != Blending::Opaque)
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
      if (InFrontOfPlane(near_world, lo, hi, world)) continue;
      const glm::vec4 r = glm::clamp(BoxOnScreen(projection_ * view_ * world, lo, hi).value_or(glm::vec4(-1, -1, 1, 1)),
                                     -1.0f, 1.0f);
      if (r.x >= r.z || r.y >= r.w) continue;  // off the screen
      const glm::vec2 size(width, height);
      const glm::ivec2 from = glm::ivec2(glm::floor((glm::vec2(r) * 0.5f + 0.5f) * size)) - 1;
      const glm::ivec2 to = glm::ivec2(glm::ceil((glm::vec2(r.z, r.w) * 0.5f + 0.5f) * size)) + 1;
      AddSunk(glm::ivec4(from, to));
    }
  }
  for (glm::ivec4& r : sunk_) r = glm::ivec4(r.x, r.y, r.z - r.x, r.w - r.y);
  if (!sunk_.empty() && !has_stencil_) return;
  const glm::mat4 clip_from_world = projection_ * view_;
  const glm::vec2 texels = f.uv_scale * glm::vec2(textures_.Size(f.library, fm));
  far_plane_ = FarPlane{near < far ? near : near - 1,
                        texture,
                        f.uv_scale,
                        fm.mode == TextureMode::Replace ? 1.0f : fm.diffuse[3],
                        *stack,
                        FarMinifiedRect(*stack, near_world, clip_from_world, glm::ivec2(width, height), texels),
                        !CoversView(far_world, clip_from_world),
                        CoversView(near_world, clip_from_world)};
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(far));
}

void Renderer::DrawFloor(const Item& near, MeshOutput output) {
  // The far plane's picture at full size around the rectangle where pixels
  // may minify it (the rows below and above, the columns beside it), with
  // its mipmaps within.
  const std::optional<glm::ivec4>& m = far_plane_->minified;
  const glm::ivec2 size = viewport_;
  far_sampler_ = full_size_sampler_;
  if (!m) {
    DrawItem(near, output, Blending::Opaque);
    return;
  }
  full_size_rects_.clear();
  const int top = m->y + m->w, right = m->x + m->z;
  if (m->y > 0) full_size_rects_.emplace_back(0, 0, size.x, m->y);
  if (top < size.y) full_size_rects_.emplace_back(0, top, size.x, size.y - top);
  if (m->x > 0) full_size_rects_.emplace_back(0, m->y, m->x, m->w);
  if (right < size.x) full_size_rects_.emplace_back(right, m->y, size.x - right, m->w);
  if (!full_size_rects_.empty()) DrawItem(near, output, Blending::Opaque, full_size_rects_);
  far_sampler_ = 0;
  DrawItem(near, output, Blending::Opaque, std::span(&*m, 1));
}

}  // namespace zv
