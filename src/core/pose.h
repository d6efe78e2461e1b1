// Where a thing stands and which way it faces: its position, a unit
// direction with up at right angles to it, and its scale. The scene's nodes
// and the game's plain records hold one alike, so a record turned and moved
// by the rules gets exactly the numbers a node turned the same way would.
#pragma once

#include "core/matrix.h"
#include "core/vector.h"

namespace zv {

struct Pose {
  Vector4 position{0, 0, 0, 1};
  Vector4 direction{0, 0, 1, 0};
  Vector4 up{0, 1, 0, 0};
  Vector4 scale{1, 1, 1, 0};

  // Normalises the direction (a zero vector becomes (0, 0, 1)) and re-derives
  // up at right angles to it, keeping it as close as possible to the old up.
  void SetDirection(const Vector4& d);
  void SetUp(const Vector4& u);
  // Turns about the own direction (Roll), right axis (Pitch) or up axis
  // (Turn), in degrees. For Roll a vector (x, y, z) about direction
  // (0, 1, 0) becomes (x cos a - z sin a, y, x sin a + z cos a).
  void Roll(float degrees);
  void Pitch(float degrees);
  void Turn(float degrees);
  // Moves the given distance along the direction.
  void Move(float distance) { position = position + direction * distance; }

  // The transform relative to the parent.
  Matrix4 LocalMatrix() const;
};
static_assert(sizeof(Pose) == 4 * sizeof(Vector4), "a pose holds no padding");

// A point given in a parent's axes, in the axes the parent's matrix maps to
// (w = 1): the translation of the parent's matrix times the child's local one.
inline Vector4 PointIn(const Matrix4& parent, const Vector4& point) {
  Vector4 p = parent.Apply(point);
  p.w = 1;
  return p;
}

}  // namespace zv
