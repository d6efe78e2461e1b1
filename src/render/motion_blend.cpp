#include "render/motion_blend.h"

#include <algorithm>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/camera_view.h"

namespace zv {
namespace {

Matrix4 FromGlm(const glm::mat4& m) {
  Matrix4 r;
  for (int c = 0; c < 4; ++c) r.col[c] = {m[c].x, m[c].y, m[c].z, m[c].w};
  return r;
}

bool IsDrawnInTheArena(NodeKind kind) {
  return kind != NodeKind::HudSprite && kind != NodeKind::HudText && kind != NodeKind::GameMenu;
}

// A 3x3 matrix split into a rotation and a scale along its columns; a
// mirroring matrix carries the mirror in the first column's scale.
struct TurnAndScale {
  glm::quat turn;
  glm::vec3 scale;
};

bool Split(const glm::mat3& m, TurnAndScale& out) {
  glm::mat3 rotation;
  for (int c = 0; c < 3; ++c) {
    out.scale[c] = glm::length(m[c]);
    if (!(out.scale[c] > 1e-6f)) return false;
    rotation[c] = m[c] / out.scale[c];
  }
  if (glm::determinant(rotation) < 0) {
    out.scale.x = -out.scale.x;
    rotation[0] = -rotation[0];
  }
  out.turn = glm::quat_cast(rotation);
  return true;
}

glm::mat3 Join(const TurnAndScale& t) {
  glm::mat3 m = glm::mat3_cast(t.turn);
  for (int c = 0; c < 3; ++c) m[c] *= t.scale[c];
  return m;
}

}  // namespace

void MotionBlend::Keep(const Node& node) {
  if (!node.visible) return;
  if (IsDrawnInTheArena(node.Kind())) kept_.push_back({&node, node.AbsoluteMatrix()});
  for (int i = 0; i < node.Count(); ++i) Keep(*node.Child(i));
}

void MotionBlend::Capture(const Node& scene) {
  kept_.clear();
  Keep(scene);
  std::sort(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) { return a.node < b.node; });
}

void MotionBlend::SetShare(double share) { share_ = std::clamp(share, 0.0, 1.0); }

Matrix4 MotionBlend::Drawn(const Node& node) const {
  const Matrix4 now = node.AbsoluteMatrix();
  if (share_ >= 1) return now;
  const auto kept = std::lower_bound(kept_.begin(), kept_.end(), &node,
                                     [](const Kept& k, const Node* n) { return k.node < n; });
  if (kept == kept_.end() || kept->node != &node) return now;
  if (!(Distance3(kept->world.col[3], now.col[3]) <= kJumpDistance)) return now;
  return Between(kept->world, now, static_cast<float>(share_));
}

Matrix4 MotionBlend::Between(const Matrix4& from, const Matrix4& to, float share) {
  if (share <= 0) return from;
  if (share >= 1 || std::memcmp(&from, &to, sizeof from) == 0) return to;
  const glm::mat4 a = ToGlm(from), b = ToGlm(to);
  glm::mat4 r;
  for (int c = 0; c < 4; ++c) r[c] = glm::mix(a[c], b[c], share);
  TurnAndScale sa, sb;
  const glm::mat3 a3(a), b3(b);
  // A degenerate or mirrored-to-unmirrored pair has no turn between: the
  // columns blend as they are.
  if (!Split(a3, sa) || !Split(b3, sb) || (sa.scale.x < 0) != (sb.scale.x < 0)) return FromGlm(r);
  const TurnAndScale between{glm::slerp(sa.turn, sb.turn, share), glm::mix(sa.scale, sb.scale, share)};
  // What a shear leaves over after the split blends along, so that the
  // result runs without a jump into both ends.
  const glm::mat3 rest = (a3 - Join(sa)) * (1 - share) + (b3 - Join(sb)) * share;
  const glm::mat3 turned = Join(between) + rest;
  for (int c = 0; c < 3; ++c) r[c] = glm::vec4(turned[c], r[c].w);
  return FromGlm(r);
}

}  // namespace zv
