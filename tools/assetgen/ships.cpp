#include "ships.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "random.h"
#include "shapes.h"

namespace zv::gen {
namespace {

constexpr uint32_t kBodySmoothing = 1;
constexpr uint32_t kPodSmoothing = 2;

// A wing or fin outline for the +y side, counter-clockwise from above.
std::vector<SlabPoint> Wing(double root_front, double root_rear, double root_y, double tip_front,
                            double tip_rear, double tip_y, double root_thickness, double tip_thickness,
                            double z = 0.0) {
  return {{root_front, root_y, z - root_thickness, z + root_thickness},
          {root_rear, root_y, z - root_thickness * 0.6, z + root_thickness * 0.6},
          {tip_rear, tip_y, z - tip_thickness, z + tip_thickness},
          {tip_front, tip_y, z - tip_thickness, z + tip_thickness}};
}

void AddWingPair(Mesh& mesh, const std::vector<SlabPoint>& right) {
  AddSlab(mesh, right);
  AddSlab(mesh, MirroredY(right));
}

// An upright fin seen from above as a thin sliver at lateral offset y.
std::vector<SlabPoint> Fin(double x_front, double x_rear, double y, double half_thickness, double z_base,
                           double height) {
  return {{x_front, y - half_thickness, z_base, z_base + 0.05},
          {x_rear, y - half_thickness, z_base, z_base + height},
          {x_rear, y + half_thickness, z_base, z_base + height},
          {x_front, y + half_thickness, z_base, z_base + 0.05}};
}

// A round pod (engine, cannon, wingtip tank) along x at lateral offset y.
void AddPod(Mesh& mesh, double x_front, double x_rear, double y, double z, double radius, bool pointed) {
  const double len = x_rear - x_front;
  AddLoft(mesh,
          {{x_front, pointed ? 0.0 : radius * 0.6, pointed ? 0.0 : radius * 0.6, y, z},
           {x_front + len * 0.2, radius, radius, y, z},
           {x_rear - len * 0.1, radius, radius, y, z},
           {x_rear, radius * 0.75, radius * 0.75, y, z}},
          10, 1.0, kPodSmoothing);
}

void AddPodPair(Mesh& mesh, double x_front, double x_rear, double y, double z, double radius, bool pointed) {
  AddPod(mesh, x_front, x_rear, y, z, radius, pointed);
  AddPod(mesh, x_front, x_rear, -y, z, radius, pointed);
}

// Type 1: a sturdy all-rounder, arrow-shaped with swept wings and twin fins.
void BuildAllRounder(Mesh& m) {
  AddLoft(m,
          {{-5.0, 0.0, 0.0, 0, 0.05},
           {-4.2, 0.45, 0.32},
           {-2.5, 0.8, 0.55},
           {-0.5, 0.95, 0.65, 0, 0.05},
           {2.5, 0.95, 0.6},
           {4.5, 0.75, 0.5},
           {5.0, 0.6, 0.4}},
          12, 0.7, kBodySmoothing);
  AddLoft(m,
          {{-2.6, 0.0, 0.0, 0, 0.45},
           {-1.8, 0.32, 0.3, 0, 0.5},
           {-0.2, 0.34, 0.3, 0, 0.5},
           {0.6, 0.0, 0.0, 0, 0.45}},
          10, 1.0, kPodSmoothing);
  AddWingPair(m, Wing(-1.6, 3.0, 0.8, 1.6, 3.5, 3.6, 0.16, 0.05));
  AddSlab(m, Fin(2.6, 4.7, 0.6, 0.06, 0.3, 1.0));
  AddSlab(m, Fin(2.6, 4.7, -0.6, 0.06, 0.3, 1.0));
}

// Type 2: a nimble light fighter, slim body on a broad straight wing with
// tip tanks, an H seen from above.
void BuildLightFighter(Mesh& m) {
  AddLoft(m,
          {{-4.25, 0.0, 0.0, 0, 0.05},
           {-3.2, 0.38, 0.3},
           {-1.0, 0.6, 0.48, 0, 0.08},
           {2.0, 0.55, 0.42},
           {4.0, 0.4, 0.3},
           {4.25, 0.3, 0.22}},
          12, 0.9, kBodySmoothing);
  AddLoft(m,
          {{-2.4, 0.0, 0.0, 0, 0.35},
           {-1.6, 0.26, 0.26, 0, 0.4},
           {-0.4, 0.26, 0.24, 0, 0.4},
           {0.2, 0.0, 0.0, 0, 0.3}},
          10, 1.0, kPodSmoothing);
  AddWingPair(m, Wing(-0.6, 2.2, 0.5, 0.1, 1.6, 3.3, 0.12, 0.05));
  AddPodPair(m, -2.2, 2.3, 3.45, 0.0, 0.3, true);
  AddWingPair(m, Wing(3.0, 4.1, 0.35, 3.6, 4.2, 1.5, 0.06, 0.03));
}

// Type 3: a fast raider, a long needle between two long engine nacelles with
// small, steeply swept wings at the rear and canards at the nose.
void BuildRaider(Mesh& m) {
  AddLoft(m,
          {{-6.0, 0.0, 0.0, 0, 0.0},
           {-4.5, 0.28, 0.22},
           {-2.0, 0.5, 0.4, 0, 0.05},
           {2.5, 0.55, 0.4},
           {5.6, 0.42, 0.3},
           {6.0, 0.3, 0.22}},
          10, 0.9, kBodySmoothing);
  AddLoft(m,
          {{-3.2, 0.0, 0.0, 0, 0.3},
           {-2.4, 0.22, 0.22, 0, 0.35},
           {-0.8, 0.24, 0.2, 0, 0.35},
           {0.0, 0.0, 0.0, 0, 0.3}},
          10, 1.0, kPodSmoothing);
  AddPodPair(m, -2.0, 5.8, 1.05, -0.05, 0.38, true);
  AddWingPair(m, Wing(0.6, 5.2, 1.3, 4.6, 5.5, 2.6, 0.1, 0.03));
  AddWingPair(m, Wing(-3.8, -3.0, 0.4, -3.2, -2.9, 0.9, 0.05, 0.02));
}

// Type 4: a heavy gunship, a broad boxy hull with stubby wings, two big
// engine pods and two long cannon barrels reaching past the nose.
void BuildGunship(Mesh& m) {
  AddLoft(m,
          {{-4.6, 0.7, 0.35, 0, 0.0},
           {-3.8, 1.25, 0.7},
           {-1.0, 1.45, 0.85, 0, 0.05},
           {3.0, 1.4, 0.8},
           {4.8, 1.1, 0.6},
           {5.2, 0.9, 0.5}},
          12, 0.45, kBodySmoothing);
  AddLoft(m,
          {{-3.4, 0.0, 0.0, 0, 0.7},
           {-2.6, 0.45, 0.3, 0, 0.8},
           {-1.0, 0.5, 0.3, 0, 0.8},
           {-0.2, 0.0, 0.0, 0, 0.7}},
          10, 0.8, kPodSmoothing);
  AddWingPair(m, Wing(-2.4, 3.2, 1.3, -1.4, 2.6, 4.0, 0.22, 0.1));
  AddPodPair(m, -1.8, 5.5, 2.7, 0.0, 0.6, false);
  AddPodPair(m, -5.5, -1.0, 1.85, 0.05, 0.14, false);
}

// Type 5: a small dart, a flat notched arrowhead with a slim spine and one fin.
void BuildDart(Mesh& m) {
  // Each half of the notched delta is convex on its own.
  const std::vector<SlabPoint> right = {
      {-3.9, 0.0, -0.1, 0.1}, {2.6, 0.0, -0.18, 0.18}, {3.3, 1.8, -0.04, 0.04}};
  AddSlab(m, right);
  AddSlab(m, MirroredY(right));
  AddLoft(m,
          {{-3.2, 0.0, 0.0, 0, 0.1},
           {-2.0, 0.3, 0.28, 0, 0.15},
           {1.5, 0.4, 0.32, 0, 0.15},
           {3.9, 0.3, 0.25, 0, 0.1}},
          10, 0.9, kBodySmoothing);
  AddSlab(m, Fin(1.6, 3.7, 0.0, 0.05, 0.3, 0.8));
}

struct HullStyle {
  Color base, accent;
  uint32_t seed;
};

HullStyle StyleOf(int type) {
  switch (type) {
    case 1:
      return {{0.58, 0.6, 0.62}, {0.85, 0.25, 0.15}, 11};
    case 2:
      return {{0.78, 0.78, 0.72}, {0.15, 0.45, 0.9}, 12};
    case 3:
      return {{0.35, 0.37, 0.42}, {0.95, 0.75, 0.1}, 13};
    case 4:
      return {{0.42, 0.46, 0.36}, {0.9, 0.5, 0.1}, 14};
    case 5:
      return {{0.7, 0.55, 0.6}, {0.3, 0.9, 0.6}, 15};
  }
  throw std::out_of_range("ship type " + std::to_string(type));
}

}  // namespace

Mesh BuildShip(int type) {
  Mesh m;
  m.object_name = "Spy" + std::to_string(type);
  m.material_name = "Hull" + std::to_string(type);
  m.texture_file = "Spy" + std::to_string(type) + ".jpg";
  m.diffuse = {1.0, 1.0, 1.0};
  switch (type) {
    case 1:
      BuildAllRounder(m);
      break;
    case 2:
      BuildLightFighter(m);
      break;
    case 3:
      BuildRaider(m);
      break;
    case 4:
      BuildGunship(m);
      break;
    case 5:
      BuildDart(m);
      break;
    default:
      throw std::out_of_range("ship type " + std::to_string(type));
  }
  ProjectUvFromAbove(m);
  return m;
}

Image PaintShipHull(int type) {
  const HullStyle style = StyleOf(type);
  Image img(256, 128);
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const double u = (x + 0.5) / img.width(), v = (y + 0.5) / img.height();
      const double across = std::fabs(v - 0.5);  // 0 on the centre line
      // Weathered plating: broad blotches and fine grain.
      const double grime = Fbm2(u * 6.0, v * 3.0, 4, 0, style.seed);
      Color c = style.base * (0.85 + 0.2 * grime);
      // Panel seams every sixteenth along and every eighth across.
      const double su = std::fabs(std::fmod(u * 16.0, 1.0) - 0.5),
                   sv = std::fabs(std::fmod(v * 8.0, 1.0) - 0.5);
      if (su > 0.46 || sv > 0.45) c = c * 0.6;
      // Accent stripes along the spine and wing chevrons near the tail.
      if (across < 0.035 && u > 0.15) c = Mix(c, style.accent, 0.85);
      const double chevron = std::fabs(u - (0.62 + across * 0.5));
      if (chevron < 0.03 && across > 0.12) c = Mix(c, style.accent, 0.8);
      // Scorched exhausts at the tail end.
      if (u > 0.93) c = c * (1.0 - (u - 0.93) * 8.0);
      img.Set(x, y, c);
    }
  }
  return img;
}

}  // namespace zv::gen
