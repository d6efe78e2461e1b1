// Four-float vectors used everywhere in the game: positions carry w = 1,
// directions w = 0. Sums, differences and scalings act on all four
// components; lengths and distances use x, y and z only.
#pragma once

#include <cmath>

namespace zv {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};

inline Vector4 MakePoint(float x, float y, float z) { return {x, y, z, 1.0f}; }
inline Vector4 MakeVector(float x, float y, float z) { return {x, y, z, 0.0f}; }

inline Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }

inline float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Cross product of the x, y, z parts; w = 0.
inline Vector4 Cross3(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

inline float Length3(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

inline float Distance3(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Unit vector of the x, y, z parts (w = 0). A zero vector stays zero.
inline Vector4 Normalized3(const Vector4& v) {
  const float len = Length3(v);
  if (len == 0.0f) return {0, 0, 0, 0};
  const float inv = 1.0f / len;
  return {v.x * inv, v.y * inv, v.z * inv, 0.0f};
}

// The unit vector along d, as a node's direction holds it: a zero vector
// becomes (0, 0, 1).
inline Vector4 UnitDirection(const Vector4& d) {
  const Vector4 u = Normalized3(d);
  if (u.x == 0 && u.y == 0 && u.z == 0) return {0, 0, 1, 0};
  return u;
}

inline bool IsFinite(const Vector4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace zv
