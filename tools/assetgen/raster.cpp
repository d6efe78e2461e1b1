/*
 * Rasterizes a mesh in software, looking straight down the z axis without perspective. Triangles
 * go first into a depth and a colour buffer with several samples per pixel, where the highest z
 * wins. A second pass averages those samples and blends them into the target, so the target stays
 * untouched until all faces are drawn.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv::gen {
namespace {

constexpr int kSuper = 4;  // samples per pixel along each axis

// Takes the nearest texel without filtering. The clamp matters at the far edge: u = 1 on a hull
// 256 wide gives 256, pulled back to 255.
Color SampleHull(const Image& hull, double u, double v) {
  const int x = std::clamp(static_cast<int>(u * hull.width()), 0, hull.width() - 1);
  const int y = std::clamp(static_cast<int>(v * hull.height()), 0, hull.height() - 1);
  return hull.Get(x, y);
}

}  // namespace

void DrawShipFromAbove(Image& target, const Mesh& mesh, const Image& hull, double x0, double y0, double x1,
                       double y1) {
  // The mesh needs some extent in both x and y, because the scale divides by each.
  double mx0 = 1e30, mx1 = -1e30, my0 = 1e30, my1 = -1e30;
  for (const Vec3& p : mesh.positions) {
    mx0 = std::min(mx0, p.x);
    mx1 = std::max(mx1, p.x);
    my0 = std::min(my0, p.y);
    my1 = std::max(my1, p.y);
  }
  // Nose (-x) up: picture y follows file x, picture x follows file y.
  const double scale = std::min((x1 - x0) / (my1 - my0), (y1 - y0) / (mx1 - mx0)) * kSuper;
  // These offsets put the mesh's centre on the box's centre, in samples. A mesh 10 long and 8 wide
  // in a 100 by 100 box gets min(12.5, 10) * 4 = 40 samples per unit.
  const double ox = (x0 + x1) * 0.5 * kSuper - (my0 + my1) * 0.5 * scale;
  const double oy = (y0 + y1) * 0.5 * kSuper - (mx0 + mx1) * 0.5 * scale;
  const int sw = target.width() * kSuper, sh = target.height() * kSuper;
  // Minus infinity also marks a sample no face has covered, which the averaging pass tests for.
  std::vector<double> depth(static_cast<size_t>(sw) * sh, -std::numeric_limits<double>::infinity());
  std::vector<Color> colour(depth.size());
  const Vec3 light = Normalized({-0.5, -0.4, 1.0});

  for (const Face& f : mesh.faces) {
    const Vec3 &a = mesh.positions[f.v[0]], &b = mesh.positions[f.v[1]], &c = mesh.positions[f.v[2]];
    const Vec3 n = Normalized(Cross(b - a, c - a));
    // Relies on faces wound counter-clockwise seen from outside; a face wound the other way would
    // vanish here.
    if (n.z <= 0.0) continue;  // faces turned away from the viewer above
    const double shade = 0.35 + 0.75 * std::max(0.0, Dot(n, light));
    double px[3], py[3];
    for (int i = 0; i < 3; ++i) {
      px[i] = ox + mesh.positions[f.v[i]].y * scale;
      py[i] = oy + mesh.positions[f.v[i]].x * scale;
    }
    // Swapping x and y mirrors the winding, so the area of a visible face is negative. Dividing by
    // the signed area still makes the weights positive inside.
    const double area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    if (std::fabs(area) < 1e-12) continue;
    const int bx0 = std::max(0, static_cast<int>(std::floor(std::min({px[0], px[1], px[2]}))));
    const int bx1 = std::min(sw - 1, static_cast<int>(std::ceil(std::max({px[0], px[1], px[2]}))));
    const int by0 = std::max(0, static_cast<int>(std::floor(std::min({py[0], py[1], py[2]}))));
    const int by1 = std::min(sh - 1, static_cast<int>(std::ceil(std::max({py[0], py[1], py[2]}))));
    for (int y = by0; y <= by1; ++y) {
      for (int x = bx0; x <= bx1; ++x) {
        const double sx = x + 0.5, sy = y + 0.5;
        const double w0 = ((px[1] - sx) * (py[2] - sy) - (px[2] - sx) * (py[1] - sy)) / area;
        const double w1 = ((px[2] - sx) * (py[0] - sy) - (px[0] - sx) * (py[2] - sy)) / area;
        const double w2 = 1.0 - w0 - w1;
        // A weight of exactly 0 counts as inside, so neighbouring faces leave no gap along a
        // shared edge.
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const double z = w0 * a.z + w1 * b.z + w2 * c.z;
        const size_t i = static_cast<size_t>(y) * sw + x;
        // At equal height the face drawn first stays.
        if (z <= depth[i]) continue;
        depth[i] = z;
        const auto& ua = mesh.uvs[f.v[0]];
        const auto& ub = mesh.uvs[f.v[1]];
        const auto& uc = mesh.uvs[f.v[2]];
        colour[i] =
            SampleHull(hull, w0 * ua[0] + w1 * ub[0] + w2 * uc[0], w0 * ua[1] + w1 * ub[1] + w2 * uc[1]) *
            shade;
      }
    }
  }
  // Average the samples of each pixel; coverage blends the edge over the picture.
  for (int y = 0; y < target.height(); ++y) {
    for (int x = 0; x < target.width(); ++x) {
      Color sum;
      int covered = 0;
      for (int j = 0; j < kSuper; ++j) {
        for (int k = 0; k < kSuper; ++k) {
          const size_t i = static_cast<size_t>(y * kSuper + j) * sw + (x * kSuper + k);
          if (depth[i] == -std::numeric_limits<double>::infinity()) continue;
          sum = sum + colour[i];
          ++covered;
        }
      }
      if (covered == 0) continue;
      // With 4 of 16 samples covered, coverage is 0.25. The colour is averaged over those 4 alone,
      // so empty samples don't darken the edge.
      const double coverage = static_cast<double>(covered) / (kSuper * kSuper);
      const Color mixed = Mix(target.Get(x, y), sum * (1.0 / covered), coverage);
      // Taking the larger alpha keeps an opaque background opaque under a partly covered edge.
      target.Set(x, y, mixed, std::max(target.Alpha(x, y), coverage));
    }
  }
}

}  // namespace zv::gen
