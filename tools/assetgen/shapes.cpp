/*
 * Builds closed solids by appending vertices and triangles to a mesh the caller owns, so several
 * parts can pile up in one model. Triangles are wound counter-clockwise seen from outside, which
 * DrawShipFromAbove needs to tell visible faces from hidden ones. Texture coordinates depend on
 * the extent of the whole mesh, so ProjectUvFromAbove must run after the last part is added.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv::gen {
namespace {

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is set aside and
// put back. An exponent of 0.5 lifts 0.707 to 0.841, pushing a diagonal point toward the corner.
double SignedPow(double v, double e) {
  return std::copysign(std::pow(std::fabs(v), e), v);
}

}  // namespace

void AddLoft(Mesh& mesh, const std::vector<Section>& sections, int sides, double boxiness,
             uint32_t smoothing) {
  // rings[i][k]: vertex k of section i; a tip section repeats one vertex.
  std::vector<std::vector<uint16_t>> rings;
  for (const Section& s : sections) {
    std::vector<uint16_t> ring;
    if (s.half_width <= 0.0 && s.half_height <= 0.0) {
      ring.assign(sides, mesh.AddVertex({s.x, s.center_y, s.center_z}));
    } else {
      for (int k = 0; k < sides; ++k) {
        const double a = 2.0 * std::numbers::pi * k / sides;
        ring.push_back(mesh.AddVertex({s.x, s.center_y + s.half_width * SignedPow(std::cos(a), boxiness),
                                       s.center_z + s.half_height * SignedPow(std::sin(a), boxiness)}));
      }
    }
    rings.push_back(std::move(ring));
  }
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int k = 0; k < sides; ++k) {
      const int n = (k + 1) % sides;
      const uint16_t a = rings[i][k], b = rings[i][n], c = rings[i + 1][n], d = rings[i + 1][k];
      // At a tip two corners of the quad are the same vertex, so one triangle would be degenerate:
      // a tip in front drops this one, a tip behind drops the next. Sections running toward -x
      // would turn the body inside out.
      if (a != b) mesh.AddTriangle(a, b, c, smoothing);
      if (c != d) mesh.AddTriangle(a, c, d, smoothing);
    }
  }
  // Flat caps where a body ends in a full section rather than a tip.
  const auto cap = [&](const std::vector<uint16_t>& ring, bool front) {
    // A tip repeats one index and is already closed.
    if (ring[0] == ring[1]) return;
    Vec3 centre;
    for (uint16_t v : ring) centre = centre + mesh.positions[v];
    const uint16_t c = mesh.AddVertex(centre * (1.0 / sides));
    for (int k = 0; k < sides; ++k) {
      const uint16_t p = ring[k], q = ring[(k + 1) % sides];
      if (front) {
        // The order is reversed so that this cap faces -x and the rear one +x.
        mesh.AddTriangle(c, q, p, 0);
      } else {
        mesh.AddTriangle(c, p, q, 0);
      }
    }
  };
  cap(rings.front(), true);
  cap(rings.back(), false);
}

void AddSlab(Mesh& mesh, const std::vector<SlabPoint>& outline) {
  const size_t n = outline.size();
  std::vector<uint16_t> bottom, top;
  for (const SlabPoint& p : outline) {
    bottom.push_back(mesh.AddVertex({p.x, p.y, p.z_bottom}));
    top.push_back(mesh.AddVertex({p.x, p.y, p.z_top}));
  }
  // Fans out from point 0, which fills the outline correctly only if it is convex. The bottom runs
  // in reverse to face down.
  for (size_t i = 1; i + 1 < n; ++i) {
    mesh.AddTriangle(top[0], top[i], top[i + 1], 0);
    mesh.AddTriangle(bottom[0], bottom[i + 1], bottom[i], 0);
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    mesh.AddTriangle(bottom[i], bottom[j], top[j], 0);
    mesh.AddTriangle(bottom[i], top[j], top[i], 0);
  }
}

std::vector<SlabPoint> MirroredY(const std::vector<SlabPoint>& outline) {
  // Negating y alone would make the outline clockwise and turn the slab's faces inward; reversing
  // the points undoes that.
  std::vector<SlabPoint> out(outline.rbegin(), outline.rend());
  for (SlabPoint& p : out) p.y = -p.y;
  return out;
}

void ProjectUvFromAbove(Mesh& mesh) {
  double x0 = 1e30, x1 = -1e30, y0 = 1e30, y1 = -1e30;
  for (const Vec3& p : mesh.positions) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    // With x from -5 to 5, a vertex at x = 0 gets u = 0.5. Height is ignored, so top and underside
    // share texels. uvs must already hold one entry per position.
    mesh.uvs[i] = {(mesh.positions[i].x - x0) / (x1 - x0), (mesh.positions[i].y - y0) / (y1 - y0)};
  }
}

}  // namespace zv::gen
