#include "core/pose.h"

#include <numbers>

#include "core/trigonometry.h"

namespace zv {
namespace {

// Rotates v about the unit axis k by the angle whose cosine and sine are
// given (right-handed), keeping w.
Vector4 Rotate(const Vector4& v, const Vector4& k, float c, float s) {
  const Vector4 kxv = Cross3(k, v);
  const float kv = Dot3(k, v) * (1.0f - c);
  return {v.x * c + kxv.x * s + k.x * kv, v.y * c + kxv.y * s + k.y * kv, v.z * c + kxv.z * s + k.z * kv, v.w};
}

// Cosine and sine of an angle in degrees, turned the scene's way (a
// positive angle is clockwise seen from the tip of the axis).
void TurnAngle(float degrees, float& c, float& s) {
  const CosineSine turn = CosineAndSine(static_cast<double>(degrees) * (std::numbers::pi / 180.0));
  c = static_cast<float>(turn.cosine);
  s = static_cast<float>(-turn.sine);
}

// Direction x up, or, when the two are (nearly) parallel, the z or x axis
// crossed with up: the side axis from which the other vector is rebuilt.
Vector4 SideOf(const Vector4& direction, const Vector4& up) {
  Vector4 side = Cross3(direction, up);
  if (Length3(side) < 0.00001f) {
    side = Cross3({0, 0, 1, 0}, up);
    if (Length3(side) < 0.00001f) side = Cross3({1, 0, 0, 0}, up);
  }
  return side;
}

}  // namespace

void Pose::SetDirection(const Vector4& d) {
  direction = UnitDirection(d);
  up = Normalized3(Cross3(SideOf(direction, up), direction));
}

void Pose::SetUp(const Vector4& u) {
  up = Normalized3(u);
  if (up.x == 0 && up.y == 0 && up.z == 0) up = {0, 1, 0, 0};
  direction = Normalized3(Cross3(up, SideOf(direction, up)));
}

void Pose::Roll(float degrees) {
  float c, s;
  TurnAngle(degrees, c, s);
  up = Rotate(up, direction, c, s);
}

void Pose::Pitch(float degrees) {
  float c, s;
  TurnAngle(degrees, c, s);
  const Vector4 right = Normalized3(Cross3(up, direction));
  direction = Rotate(direction, right, c, s);
  up = Rotate(up, right, c, s);
}

void Pose::Turn(float degrees) {
  float c, s;
  TurnAngle(degrees, c, s);
  direction = Rotate(direction, up, c, s);
}

Matrix4 Pose::LocalMatrix() const {
  Matrix4 m;
  m.col[0] = Cross3(up, direction) * scale.x;
  m.col[1] = up * scale.y;
  m.col[2] = direction * scale.z;
  m.col[0].w = m.col[1].w = m.col[2].w = 0;
  m.col[3] = position;
  return m;
}

}  // namespace zv
