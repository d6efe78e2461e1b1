// GLSL sources of the three programs: lit meshes and planes (instanced),
// camera-facing sprites (instanced, one texture layer per material) and the
// HUD in window pixels. They share the texture environment modes, the alpha
// test and the linear fog of the fixed-function pipeline.
#pragma once

#include <string>

#include "platform/line_grid.h"

namespace zv {

// Texture mode numbers the shaders use: TextureMode's order, -1 untextured.
inline constexpr int kNoTexture = -1;

// How a mesh program finishes its fragments: as they are, through the alpha
// test, or as the near one of two stacked planes (see stacked_planes.h),
// whose colour goes over the far plane's as additive or transparency
// blending would put it.
enum class MeshOutput { Plain, AlphaTest, AddedOverFar, BlendedOverFar };
inline constexpr int kMeshOutputs = 4;

std::string MeshVertexShader(MeshOutput output);
// A textured mesh program takes its texels from the material's texture, or
// works them out for a line-grid picture (see line_grid.h) when given one.
std::string MeshFragmentShader(int texture_mode, MeshOutput output, const LineGrid* grid);
std::string SpriteVertexShader();
std::string SpriteFragmentShader();
std::string HudVertexShader();
std::string HudFragmentShader();

}  // namespace zv
