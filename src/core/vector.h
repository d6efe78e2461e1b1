// Four-float vectors used everywhere in the game: positions carry w = 1,
// directions w = 0. Sums, differences and scalings act on all four
// components; lengths and distances use x, y and z only.
#pragma once

#include <cmath>

namespace zv {

struct TVector4f {
  float x = 0, y = 0, z = 0, w = 0;
};

inline TVector4f MakePoint(float x, float y, float z) { return {x, y, z, 1.0f}; }
inline TVector4f MakeVector(float x, float y, float z) { return {x, y, z, 0.0f}; }

inline TVector4f operator+(const TVector4f& a, const TVector4f& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline TVector4f operator-(const TVector4f& a, const TVector4f& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline TVector4f operator*(const TVector4f& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline TVector4f operator-(const TVector4f& a) { return {-a.x, -a.y, -a.z, -a.w}; }

inline float Dot3(const TVector4f& a, const TVector4f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Cross product of the x, y, z parts; w = 0.
inline TVector4f Cross3(const TVector4f& a, const TVector4f& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

inline float Length3(const TVector4f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

inline float Distance3(const TVector4f& a, const TVector4f& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Unit vector of the x, y, z parts (w = 0). A zero vector stays zero.
inline TVector4f Normalized3(const TVector4f& v) {
  const float len = Length3(v);
  if (len == 0.0f) return {0, 0, 0, 0};
  const float inv = 1.0f / len;
  return {v.x * inv, v.y * inv, v.z * inv, 0.0f};
}

inline bool IsFinite(const TVector4f& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace zv
