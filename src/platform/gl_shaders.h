// GLSL sources of the three programs: lit meshes and planes (instanced),
// camera-facing sprites (instanced, one texture layer per material) and the
// HUD in window pixels. They share the texture environment modes, the alpha
// test and the linear fog of the fixed-function pipeline.
#pragma once

#include <string>

namespace zv {

// Texture mode numbers the shaders use: TextureMode's order, -1 untextured.
inline constexpr int kNoTexture = -1;

std::string MeshVertexShader();
std::string MeshFragmentShader(int texture_mode, bool alpha_test);
std::string SpriteVertexShader();
std::string SpriteFragmentShader();
std::string HudVertexShader();
std::string HudFragmentShader();

}  // namespace zv
