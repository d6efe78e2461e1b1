// Two planes of the same rectangle facing the same way, one behind the
// other as the eye sees them (the star field under the floor grid), can be
// drawn in one pass over the near plane: each of its pixels also looks up
// the far plane where the eye's ray through that pixel lands. A software
// rasteriser then shades every pixel of the floor once instead of twice.
// Pure geometry, no GL.
#pragma once

#include <glm/glm.hpp>
#include <optional>

namespace zv {

struct StackedPlanes {
  // A world point on the near plane to the far plane's local coordinates
  // (the unit square centred on the origin) where the eye's ray through it
  // meets the far plane.
  glm::mat4 far_from_near;
  // Eye-space depth on the far plane over that on the near plane, the same
  // for every ray.
  float depth_scale;
};

// `near_world` and `far_world` map the unit square in x-y, facing +z, to
// each plane. Empty unless both have the same size and orientation, the eye
// is on their front side, the far plane lies behind the near one, and the
// eye stands over the rectangle, so that the near plane hides all of the far
// plane from it.
std::optional<StackedPlanes> StackPlanes(const glm::mat4& near_world, const glm::mat4& far_world, glm::vec3 eye);

// Whether the plane `plane_world` (which maps the unit square as above)
// fills the whole view of `clip_from_world`, between its near and far clip
// planes: then drawing it first leaves nothing for a clear to do.
bool CoversView(const glm::mat4& plane_world, const glm::mat4& clip_from_world);

// The rectangle of a window of `window` pixels under `clip_from_world`
// (x, y, width, height, in pixels from the bottom left) that holds every
// pixel whose footprint on the far plane of `stack`, seen through the near
// plane `near_world`, may exceed a texel of a picture spanning the far plane
// `texels` times over; empty when there is none. Footprints are taken at
// the corners of a grid of cells over the window, and a cell goes in whole
// when one of its corners exceeds a texel or misses the near plane. Outside
// it a mipmapped lookup stays in the full-size picture, since it only moves
// to the next level past 1.41 texels.
std::optional<glm::ivec4> FarMinifiedRect(const StackedPlanes& stack, const glm::mat4& near_world,
                                          const glm::mat4& clip_from_world, glm::ivec2 window,
                                          glm::vec2 texels);

// Whether the box `lo`..`hi`, placed by `world`, lies wholly on the front
// side of the plane `plane_world` (which maps the unit square as above).
bool InFrontOfPlane(const glm::mat4& plane_world, glm::vec3 lo, glm::vec3 hi, const glm::mat4& world);

// The rectangle of normalised device coordinates (x0, y0, x1, y1) that holds
// the box `lo`..`hi` under `clip_from_local`; empty when part of the box is
// at or behind the eye.
std::optional<glm::vec4> BoxOnScreen(const glm::mat4& clip_from_local, glm::vec3 lo, glm::vec3 hi);

}  // namespace zv
