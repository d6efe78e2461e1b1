// How a camera sees the arena: it looks from its absolute position toward
// its target's, with (0, 1, 0) as the up hint; the frustum follows from the
// focal length and the viewport, so a larger window shows more of the arena
// at the same object size in pixels.
#pragma once

#include <glm/glm.hpp>

#include "core/matrix.h"
#include "core/scene_objects.h"

namespace zv {

glm::mat4 ToGlm(const Matrix4& m);

// The camera's eye point and unit forward and up vectors in world axes. A
// camera sitting on its target (or without one) looks straight down.
struct CameraBasis {
  glm::vec3 eye, forward, up;
};
CameraBasis CameraBasisOf(const CameraNode& camera);
// The same for a camera standing at `eye` that looks toward `target` (none:
// straight down), wherever the nodes stand now.
CameraBasis CameraBasisOf(const Vector4& eye, const Vector4* target);

glm::mat4 CameraViewMatrix(const CameraNode& camera);
glm::mat4 CameraViewMatrix(const CameraBasis& basis);

struct Frustum {
  float left, right, bottom, top, near_plane, far_plane;
};
// With M the larger side of the viewport: near = f * 2 * 96 / (25.4 * M),
// far = near + depth of view, half-spans W / 2M and H / 2M at the near plane.
Frustum CameraFrustum(const CameraNode& camera, int width, int height);
glm::mat4 CameraProjectionMatrix(const CameraNode& camera, int width, int height);

// Whether the box `lo`..`hi` lies wholly outside the view of
// `clip_from_local`: all its corners beyond one and the same side of the
// view (the test may keep a box that just misses a corner of the view).
bool BoxOutsideView(const glm::mat4& clip_from_local, glm::vec3 lo, glm::vec3 hi);

}  // namespace zv
