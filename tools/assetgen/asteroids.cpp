/*
 * Turns a subdivided icosahedron into a closed rock mesh. Unit directions from the sphere are
 * multiplied by a radius function, rescaled to a fixed mean distance, and shifted so that their
 * average lies at the origin. Index i means the same point in the direction list and in the
 * displaced surface, which lets texture coordinates come from the smooth direction while positions
 * come from the lumpy surface. Mesh vertices are created on demand while the triangles are
 * emitted.
 */
#include "asteroids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "random.h"

namespace zv::gen {
namespace {

constexpr double kMeanRadius = 10.0;
constexpr uint32_t kShapeSeed = 0xA57E801u;

struct Sphere {
  std::vector<Vec3> points;  // unit vectors
  std::vector<std::array<int, 3>> triangles;
};

// An icosahedron split `subdivisions` times, every point pushed onto the unit sphere.
Sphere Icosphere(int subdivisions) {
  // The golden ratio: corners built from 1, t and 0 in these arrangements are equally far apart,
  // so the starting triangles are equilateral.
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  Sphere s;
  for (const Vec3& p :
       {Vec3{-1, t, 0}, Vec3{1, t, 0}, Vec3{-1, -t, 0}, Vec3{1, -t, 0}, Vec3{0, -1, t}, Vec3{0, 1, t},
        Vec3{0, -1, -t}, Vec3{0, 1, -t}, Vec3{t, 0, -1}, Vec3{t, 0, 1}, Vec3{-t, 0, -1}, Vec3{-t, 0, 1}}) {
    s.points.push_back(Normalized(p));
  }
  s.triangles = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                 {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                 {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int level = 0; level < subdivisions; ++level) {
    // Neighbouring triangles walk their common edge in opposite directions, so the key is the
    // sorted pair and both get the same point. Without this the surface would crack once
    // displaced. One split turns 12 points and 20 faces into 42 points and 80 faces.
    std::map<std::pair<int, int>, int> midpoints;
    const auto midpoint = [&](int a, int b) {
      const auto key = std::minmax(a, b);
      // The size is read before the push, so it is the index the new point is about to get.
      const auto [it, added] = midpoints.try_emplace(key, static_cast<int>(s.points.size()));
      if (added) s.points.push_back(Normalized(s.points[a] + s.points[b]));
      return it->second;
    };
    std::vector<std::array<int, 3>> next;
    for (const auto& [a, b, c] : s.triangles) {
      const int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      // Three corner triangles and the middle one, each listed in the parent's turning direction
      // so faces keep pointing outward.
      next.push_back({a, ab, ca});
      next.push_back({b, bc, ab});
      next.push_back({c, ca, bc});
      next.push_back({ab, bc, ca});
    }
    s.triangles = std::move(next);
  }
  return s;
}

// Radius of the rock in a direction: a lumpy, slightly elongated body with
// a few shallow craters. Depends only on the direction, so both levels of
// detail describe the same rock.
double RockRadius(const Vec3& d) {
  static const std::array<std::pair<Vec3, double>, 5> kCraters = {{{Normalized({0.6, 0.5, 0.62}), 0.42},
                                                                   {Normalized({-0.7, 0.2, -0.3}), 0.35},
                                                                   {Normalized({0.1, -0.9, 0.2}), 0.5},
                                                                   {Normalized({-0.2, 0.6, -0.75}), 0.3},
                                                                   {Normalized({0.8, -0.3, -0.5}), 0.28}}};
  const Vec3 stretched = {d.x * 1.18, d.y * 0.95, d.z * 0.88};
  // Length of the scaled direction: 1.18 along x, 0.88 along z.
  double r = std::sqrt(Dot(stretched, stretched));
  r *= 1.0 + 0.22 * Fbm3(d.x * 1.3 + 3.1, d.y * 1.3 - 1.7, d.z * 1.3 + 0.4, 5, kShapeSeed);
  for (const auto& [centre, size] : kCraters) {
    // Rounding can lift the dot product of two unit vectors slightly above 1, where acos returns
    // NaN.
    const double angle = std::acos(std::clamp(Dot(d, centre), -1.0, 1.0));
    // Distance from the crater centre in crater radii. At k = 0 the radius shrinks by 12 percent;
    // overlapping craters multiply.
    const double k = angle / size;
    if (k < 1.3)
      r *=
          1.0 - 0.12 * (1.0 - k * k) + (k > 0.85 ? 0.05 * std::sin((k - 0.85) / 0.45 * std::numbers::pi) : 0);
  }
  return r;
}

}  // namespace

Mesh BuildAsteroid(const char* object_name, int subdivisions) {
  const Sphere sphere = Icosphere(subdivisions);
  std::vector<Vec3> surface;
  Vec3 centre;
  double mean = 0.0;
  for (const Vec3& d : sphere.points) {
    surface.push_back(d * RockRadius(d));
    mean += std::sqrt(Dot(surface.back(), surface.back()));
  }
  mean /= surface.size();
  // The mean is taken before recentring, so it measures distance from the sphere's centre, and the
  // centre must be summed from the already scaled points.
  for (Vec3& p : surface) {
    p = p * (kMeanRadius / mean);
    centre = centre + p;
  }
  centre = centre * (1.0 / surface.size());

  Mesh m;
  m.object_name = object_name;
  m.material_name = "Rock";
  m.texture_file = kRockTexture;
  m.diffuse = {1.0, 1.0, 1.0};
  // Longitude u wraps around z, latitude v runs pole to pole. Triangles that
  // straddle the wrap get their own copies of the vertices with u past 1,
  // so the picture never runs backwards across a face.
  std::map<std::pair<int, int>, uint16_t> copies;  // (point, wrapped) -> vertex
  const auto vertex = [&](int point, bool wrapped) {
    const auto [it, added] = copies.try_emplace({point, wrapped ? 1 : 0}, 0);
    if (added) {
      const Vec3& d = sphere.points[point];
      double u = std::atan2(d.y, d.x) / (2.0 * std::numbers::pi) + 0.5;
      // In a face with corners at u 0.97 and 0.02, the second becomes 1.02 and the face spans 0.05
      // instead of 0.95.
      if (wrapped && u < 0.5) u += 1.0;
      const double v = std::acos(std::clamp(d.z, -1.0, 1.0)) / std::numbers::pi;
      // Stored v is flipped: 1 at the +z pole, 0 at the -z pole.
      it->second = m.AddVertex(surface[point] - centre, u, 1.0 - v);
    }
    return it->second;
  };
  for (const auto& tri : sphere.triangles) {
    double umin = 1.0, umax = 0.0;
    for (int p : tri) {
      const double u = std::atan2(sphere.points[p].y, sphere.points[p].x) / (2.0 * std::numbers::pi) + 0.5;
      umin = std::min(umin, u);
      umax = std::max(umax, u);
    }
    // A span above half a turn is taken as a face crossing the seam where u jumps from 1 back to
    // 0.
    const bool wrapped = umax - umin > 0.5;
    m.AddTriangle(vertex(tri[0], wrapped), vertex(tri[1], wrapped), vertex(tri[2], wrapped), 1);
  }
  return m;
}

}  // namespace zv::gen
