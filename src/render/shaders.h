// GLSL sources of the three programs: lit meshes and planes (instanced),
// camera-facing sprites (instanced, one texture layer per material) and the
// HUD in window pixels. They share the texture environment modes, the alpha
// test and the linear fog of the fixed-function pipeline.
#pragma once

#include <string>

#include "render/line_grid.h"

namespace zv {

// Texture mode numbers the shaders use: TextureMode's order, -1 untextured.
inline constexpr int kNoTexture = -1;

// How a mesh program finishes its fragments: as they are, through the alpha
// test, or as the near one of two stacked planes (see stacked_planes.h),
// whose colour goes over the far plane's as additive or transparency
// blending would put it.
enum class MeshOutput { Plain, AlphaTest, AddedOverFar, BlendedOverFar };

// What one mesh program does; every difference is compiled in, so that no
// fragment pays for the branches of the others.
struct MeshShading {
  int texture_mode = kNoTexture;
  MeshOutput output = MeshOutput::Plain;
  // Texels worked out for this line-grid picture (see line_grid.h) rather
  // than looked up in the texture.
  const LineGrid* grid = nullptr;
  // Over a far plane that ends within the view: the background beyond it.
  bool far_edge = false;
  // Some light's specular colour meets the material's: highlights are lit.
  bool specular = true;
  // The fog is black: it only darkens.
  bool black_fog = false;
  auto operator<=>(const MeshShading&) const = default;
};

std::string MeshVertexShader(const MeshShading& shading);
std::string MeshFragmentShader(const MeshShading& shading);
std::string SpriteVertexShader();
std::string SpriteFragmentShader();
std::string HudVertexShader();
std::string HudFragmentShader();

}  // namespace zv
