/*
 * Derives what a camera sees from its node and the window size. CameraBasisOf settles position and
 * axes, from which the view matrix is made, while CameraFrustum supplies the planes for the
 * projection. BoxOutsideView takes a combined clip matrix and tells whether a box can be skipped.
 */
#include "core/camera_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace zv {

glm::mat4 ToGlm(const Matrix4& m) {
  glm::mat4 r;
  for (int c = 0; c < 4; ++c) r[c] = glm::vec4(m.col[c].x, m.col[c].y, m.col[c].z, m.col[c].w);
  return r;
}

CameraBasis CameraBasisOf(const CameraNode& camera) {
  if (!camera.target) return CameraBasisOf(camera.AbsolutePosition(), nullptr);
  const Vector4 target = camera.target->AbsolutePosition();
  return CameraBasisOf(camera.AbsolutePosition(), &target);
}

CameraBasis CameraBasisOf(const Vector4& p, const Vector4* target) {
  CameraBasis b{{p.x, p.y, p.z}, {0, -1, 0}, {0, 0, -1}};
  if (target) {
    const Vector4& t = *target;
    const glm::vec3 to(t.x - p.x, t.y - p.y, t.z - p.z);
    // A target on top of the camera gives no direction, and normalising a zero vector would yield
    // NaN, so the initial forward stands.
    if (glm::length(to) > 1e-6f) b.forward = glm::normalize(to);
  }
  glm::vec3 right = glm::cross(b.forward, glm::vec3(0, 1, 0));
  // Looking straight up or down makes the first cross product vanish. For forward (0, -1, 0) the
  // substitute gives right (1, 0, 0) and up (0, 0, -1).
  if (glm::length(right) < 1e-6f) right = glm::cross(b.forward, glm::vec3(0, 0, -1));
  right = glm::normalize(right);
  b.up = glm::cross(right, b.forward);
  return b;
}

glm::mat4 CameraViewMatrix(const CameraNode& camera) { return CameraViewMatrix(CameraBasisOf(camera)); }

glm::mat4 CameraViewMatrix(const CameraBasis& b) { return glm::lookAt(b.eye, b.eye + b.forward, b.up); }

Frustum CameraFrustum(const CameraNode& camera, int width, int height) {
  // At least 1, so that an empty window does not divide by zero.
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  const float m = std::max(w, h);
  // The longer side always spans -0.5 to 0.5, so a larger window brings the near plane closer and
  // widens the view. At 1920 x 1080 and focal length 50 it lies at about 0.197.
  const float near_plane = camera.focal_length * 2.0f * 96.0f / (25.4f * m);
  return {-w / (2 * m), w / (2 * m), -h / (2 * m), h / (2 * m), near_plane, near_plane + camera.depth_of_view};
}

glm::mat4 CameraProjectionMatrix(const CameraNode& camera, int width, int height) {
  const Frustum f = CameraFrustum(camera, width, height);
  return glm::frustum(f.left, f.right, f.bottom, f.top, f.near_plane, f.far_plane);
}

// True only when all eight corners lie beyond the same plane. A box outside the view but past no
// single plane yields false, which costs a needless draw but never hides anything visible.
bool BoxOutsideView(const glm::mat4& clip_from_local, glm::vec3 lo, glm::vec3 hi) {
  // Per side of the view (x, y and z each below -w and above w), whether
  // every corner lies beyond it.
  std::array<bool, 6> all_beyond;
  all_beyond.fill(true);
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the counter pick the corner: 5 takes hi.x, lo.y and hi.z.
    const glm::vec4 c = clip_from_local * glm::vec4((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                                    (corner & 4) ? hi.z : lo.z, 1);
    for (int axis = 0; axis < 3; ++axis) {
      // Compared with w undivided, so corners behind the eye need no special case.
      all_beyond[static_cast<size_t>(axis * 2)] = all_beyond[static_cast<size_t>(axis * 2)] && c[axis] < -c.w;
      all_beyond[static_cast<size_t>(axis * 2 + 1)] =
          all_beyond[static_cast<size_t>(axis * 2 + 1)] && c[axis] > c.w;
    }
  }
  return std::find(all_beyond.begin(), all_beyond.end(), true) != all_beyond.end();
}

}  // namespace zv
