// Triangle meshes as the generator builds them, before they are written out
// as 3DS files. Coordinates are the file's own: z up, ships nose toward -x.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace zv::gen {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(const Vec3& a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Normalized(const Vec3& v);

struct Face {
  std::array<uint16_t, 3> v;  // counter-clockwise seen from outside
  uint32_t smoothing;         // 3DS smoothing-group bits; 0 keeps the face flat
};

struct Mesh {
  std::string object_name;
  std::string material_name;
  std::string texture_file;  // picture beside the model file
  Color diffuse{0.8, 0.8, 0.8};
  std::vector<Vec3> positions;
  std::vector<std::array<double, 2>> uvs;
  std::vector<Face> faces;

  uint16_t AddVertex(const Vec3& p, double u = 0.0, double v = 0.0);
  void AddTriangle(uint16_t a, uint16_t b, uint16_t c, uint32_t smoothing) {
    faces.push_back({{a, b, c}, smoothing});
  }
};

// The mesh as a 3DS file: one object, one textured material.
std::vector<uint8_t> Encode3ds(const Mesh& mesh);

}  // namespace zv::gen
