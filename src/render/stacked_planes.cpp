/*
 * Works out with matrices alone how planes, a view and a box lie to one another. StackPlanes tests
 * whether one plane hides another and gives the map between them; FarMinifiedRect takes window
 * pixels through that map to the far plane's texels. It and CoversView share OnPlane, which
 * follows a pixel's ray between the clip planes. Nothing is kept between calls, and the plane and
 * view matrices that get inverted must be invertible.
 */
#include "render/stacked_planes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zv {
namespace {

constexpr float kTolerance = 1e-4f;

glm::vec3 Origin(const glm::mat4& m) { return glm::vec3(m[3]); }
// Taken from the x and y axes, so the matrix's z scale has no say; neither axis may have zero
// length.
glm::vec3 FrontNormal(const glm::mat4& m) { return glm::normalize(glm::cross(glm::vec3(m[0]), glm::vec3(m[1]))); }

// Bits 0, 1 and 2 of `i` pick hi over lo in x, y and z: 5 gives hi.x, lo.y, hi.z.
glm::vec4 Corner(glm::vec3 lo, glm::vec3 hi, int i) {
  return {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1};
}

// The tolerance grows with `a` once it is longer than 1: at length 50 a gap of 0.005 passes, at
// length 1 or less 0.0001.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) <= kTolerance * std::max(1.0f, glm::length(a)); }

glm::vec3 Unproject(const glm::mat4& world_from_clip, glm::vec3 ndc) {
  const glm::vec4 p = world_from_clip * glm::vec4(ndc, 1);
  return glm::vec3(p) / p.w;
}

// Where the ray through a point of normalised device coordinates meets the
// plane, in the plane's local coordinates (z = 0 on it), between the near
// and far clip planes; empty where it does not.
std::optional<glm::vec2> OnPlane(const glm::mat4& local_from_world, const glm::mat4& world_from_clip,
                                 glm::vec2 ndc) {
  const glm::vec3 a =
      glm::vec3(local_from_world * glm::vec4(Unproject(world_from_clip, glm::vec3(ndc, -1)), 1));
  const glm::vec3 b =
      glm::vec3(local_from_world * glm::vec4(Unproject(world_from_clip, glm::vec3(ndc, 1)), 1));
  // Local z is the signed side of the plane, so ends on the same side mean no crossing. With a.z =
  // 3 and b.z = -1 the ray crosses at t = 3 / 4.
  if ((a.z > 0) == (b.z > 0) || a.z == b.z) return std::nullopt;
  const float t = a.z / (a.z - b.z);
  return glm::vec2(a + (b - a) * t);
}

}  // namespace

std::optional<StackedPlanes> StackPlanes(const glm::mat4& near_world, const glm::mat4& far_world, glm::vec3 eye) {
  if (!Near(glm::vec3(near_world[0]), glm::vec3(far_world[0])) ||
      !Near(glm::vec3(near_world[1]), glm::vec3(far_world[1])))
    return std::nullopt;
  const glm::vec3 n = FrontNormal(near_world);
  const glm::vec3 apart = Origin(far_world) - Origin(near_world);
  // What is left of the offset without its part along the normal must vanish: the centres lie
  // straight behind one another.
  if (glm::length(apart - n * glm::dot(apart, n)) > kTolerance * std::max(1.0f, glm::length(apart)))
    return std::nullopt;
  const float near_height = glm::dot(eye - Origin(near_world), n);
  const float far_height = glm::dot(eye - Origin(far_world), n);
  if (near_height <= 0 || far_height <= near_height * (1 + kTolerance)) return std::nullopt;
  // The eye's local x and y tell whether it stands over the rectangle. If so, a ray to any far
  // point crosses the near plane between the foot and that point's x and y, hence inside the
  // square.
  const glm::vec4 foot = glm::inverse(near_world) * glm::vec4(eye, 1);
  if (std::abs(foot.x) > 0.5f || std::abs(foot.y) > 0.5f) return std::nullopt;

  // Along every ray from the eye, the far point is the near one moved away
  // from the eye by the ratio of the heights.
  const float k = far_height / near_height;
  // Builds eye + k * (p - eye) as a scale by k and a shift by eye * (1 - k). With the eye at (0,
  // 0, 2) and planes at z = 0 and -4, k is 6 / 2 = 3, and the near point (1, 0, 0) goes to (3, 0,
  // -4).
  glm::mat4 along_ray(k);
  along_ray[3] = glm::vec4(eye * (1 - k), 1);
  return StackedPlanes{glm::inverse(far_world) * along_ray, k};
}

bool CoversView(const glm::mat4& plane_world, const glm::mat4& clip_from_world) {
  // What the plane covers of the view is convex, so its corners decide.
  const glm::mat4 local_from_world = glm::inverse(plane_world),
                  world_from_clip = glm::inverse(clip_from_world);
  for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
    const std::optional<glm::vec2> at = OnPlane(local_from_world, world_from_clip, corner);
    if (!at || std::abs(at->x) > 0.5f || std::abs(at->y) > 0.5f) return false;
  }
  return true;
}

std::optional<glm::ivec4> FarMinifiedRect(const StackedPlanes& stack, const glm::mat4& near_world,
                                          const glm::mat4& clip_from_world, glm::ivec2 window,
                                          glm::vec2 texels) {
  const glm::mat4 local_from_world = glm::inverse(near_world),
                  world_from_clip = glm::inverse(clip_from_world);
  const glm::vec2 size(window);
  // A window pixel to the far plane's texels.
  const auto texel = [&](glm::vec2 pixel) -> std::optional<glm::vec2> {
    const std::optional<glm::vec2> at =
        OnPlane(local_from_world, world_from_clip, pixel / size * 2.0f - 1.0f);
    if (!at) return std::nullopt;
    // Adding 0.5 moves the square's -0.5..0.5 to 0..1: at 1024 texels, local x 0.25 becomes texel
    // 768.
    const glm::vec4 near_point = near_world * glm::vec4(*at, 0, 1);
    return (glm::vec2(stack.far_from_near * near_point) + 0.5f) * texels;
  };
  // The footprint is the step to the next pixel right and up. A ray that misses the near plane
  // counts as minified, which errs towards a larger rectangle.
  const auto minified = [&](glm::vec2 pixel) {
    const auto at = texel(pixel), right = texel(pixel + glm::vec2(1, 0)), up = texel(pixel + glm::vec2(0, 1));
    return !at || !right || !up || glm::length(*right - *at) > 1 || glm::length(*up - *at) > 1;
  };
  constexpr int kColumns = 16, kRows = 9;
  std::array<std::array<bool, kRows + 1>, kColumns + 1> corner{};
  // Scaled by size - 1 so that the last corner falls on the last pixel: 1599 in a window 1600
  // wide.
  for (int i = 0; i <= kColumns; ++i)
    for (int j = 0; j <= kRows; ++j)
      corner[i][j] = minified(glm::vec2(i, j) / glm::vec2(kColumns, kRows) * (size - 1.0f));
  glm::ivec2 lo(window), hi(0);
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j < kRows; ++j) {
      if (!corner[i][j] && !corner[i + 1][j] && !corner[i][j + 1] && !corner[i + 1][j + 1]) continue;
      // Low edges round down and high edges up, so no pixel of the cell is lost: at width 100,
      // column 1 spans 6.25 to 12.5 and gives 6 to 13.
      lo = glm::min(lo, glm::ivec2(i, j) * window / glm::ivec2(kColumns, kRows));
      hi = glm::max(hi, (glm::ivec2(i + 1, j + 1) * window + glm::ivec2(kColumns - 1, kRows - 1)) /
                            glm::ivec2(kColumns, kRows));
    }
  }
  // Without a marked cell, hi is still 0 and lo still the window's size.
  if (hi.x <= lo.x) return std::nullopt;
  return glm::ivec4(lo, hi - lo);
}

bool InFrontOfPlane(const glm::mat4& plane_world, glm::vec3 lo, glm::vec3 hi, const glm::mat4& world) {
  const glm::vec3 n = FrontNormal(plane_world);
  const float plane = glm::dot(n, Origin(plane_world));
  // A corner exactly on the plane already counts as not in front.
  for (int corner = 0; corner < 8; ++corner)
    if (glm::dot(n, glm::vec3(world * Corner(lo, hi, corner))) <= plane) return false;
  return true;
}

std::optional<glm::vec4> BoxOnScreen(const glm::mat4& clip_from_local, glm::vec3 lo, glm::vec3 hi) {
  // Starts inside out, so that the first corner sets all four bounds. The result is not cut to
  // -1..1.
  glm::vec4 r(1e30f, 1e30f, -1e30f, -1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 c = clip_from_local * Corner(lo, hi, corner);
    // Dividing by a w of zero or less would fail or mirror the corner, so there is no rectangle
    // then.
    if (c.w <= kTolerance) return std::nullopt;
    const glm::vec2 p = glm::vec2(c) / c.w;
    r = glm::vec4(glm::min(glm::vec2(r), p), glm::max(glm::vec2(r.z, r.w), p));
  }
  return r;
}

}  // namespace zv
