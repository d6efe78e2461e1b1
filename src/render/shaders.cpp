/*
 * Builds the GLSL sources of the mesh, sprite and HUD programs as strings. Shared pieces (texture
 * environment, fog) are pasted in after the version line, and for meshes the shading's choices
 * become #defines or constants, so each shading compiles to its own program without branching on
 * them per pixel. The vertex and fragment shaders of a mesh program must be built from the same
 * shading, because the defines decide which values pass between them.
 */
#include "render/shaders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace zv {
namespace {

// GLSL wants the version before any other statement, so each source starts with this.
constexpr const char* kVersion = "#version 330 core\n";

// Cf: the incoming (lit) colour, Ct: the texel, Cc: the environment colour.
constexpr const char* kTexEnv = R"(
vec4 TexEnv(int mode, vec4 cf, vec4 ct, vec4 cc) {
  if (mode == 0) return vec4(mix(cf.rgb, ct.rgb, ct.a), cf.a);            // decal
  if (mode == 1) return cf * ct;                                          // modulate
  if (mode == 2) return vec4(mix(cf.rgb, cc.rgb, ct.rgb), cf.a * ct.a);   // blend
  if (mode == 3) return ct;                                               // replace
  return cf;
}
)";

// Linear fog. The share of a fragment's own colour is affine in its eye
// depth, and the depth is affine across a triangle, so the vertex shader
// works it out per vertex and the interpolated share is exact; only the
// clamp is left to the fragment.
constexpr const char* kFogShare = R"(
uniform vec3 uFog;  // start, end, on (1) or off (0)
float FogShare(float depth) { return uFog.z == 0.0 ? 1.0 : (uFog.y - depth) / (uFog.y - uFog.x); }
)";

// With black fog the mix comes down to one multiplication, and uFogColour does not exist in the
// program. BLACK_FOG has to be defined ahead of this text. Alpha is left as it is.
constexpr const char* kFog = R"(
#if BLACK_FOG
vec4 Fog(vec4 c, float share) { return vec4(c.rgb * clamp(share, 0.0, 1.0), c.a); }
#else
uniform vec3 uFogColour;
vec4 Fog(vec4 c, float share) { return vec4(mix(uFogColour, c.rgb, clamp(share, 0.0, 1.0)), c.a); }
#endif
)";

// Nine significant digits bring back the same 32-bit float. A whole number gets ".0" so that GLSL
// reads a float and not an int: 8 becomes "8.0", while 0.125 and 1e-05 stay as they are.
std::string Float(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  std::string f = text;
  return f.find_first_of(".e") == std::string::npos ? f + ".0" : f;
}

// The number of values picks the type: {0.5, 1} gives "vec2(0.5, 1.0)".
std::string Vec(std::initializer_list<double> v) {
  std::string s = "vec" + std::to_string(v.size()) + "(";
  for (const double x : v) s += (s.back() == '(' ? "" : ", ") + Float(x);
  return s + ")";
}

// The texel that texture() returns for a repeated line-grid picture (see
// line_grid.h) with the filtering textures have here, bilinear within the
// nearest mipmap level: the level from the larger footprint of the 2x2
// block, rounded as the sampler rounds it; each texel of that level the
// share of line texels in the block of the picture it covers, counted along
// each axis; bilinear weights between the four nearest. No division and no
// fetch, which a software rasteriser pays dearly for. The picture's numbers
// are constants, so that the compiler drops what they make needless: every
// instruction here is paid for every pixel of the floor.
std::string LineGridSource(const LineGrid& g) {
  // Spacing 0 means no lines on that axis. Step and start are then both 0, so all three counts
  // stay at 0 there and add nothing.
  const auto step = [](const LineFamily& f) { return f.spacing ? 1.0 / f.spacing : 0.0; };
  const auto start = [](const LineFamily& f) { return f.spacing ? double(f.first) / f.spacing : 0.0; };
  const auto colour = [](const std::array<uint8_t, 4>& c) {
    return Vec({c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, c[3] / 255.0});
  };
  // One family has ceil((x - first) / spacing) lines before x, up to a
  // constant; a family without lines on either axis is left out.
  std::string count;
  // A texel's lines are the difference of two counts. With first 0 and spacing 8 at level 0, texel
  // 0 has ceil(1/8) - ceil(0) = 1 and texel 1 has ceil(2/8) - ceil(1/8) = 0; at level 3 one texel
  // spans 8 and counts 1, a share of 1/8. Families simply add up, so a line held by two of them
  // counts twice. The counts run on past the picture's edge without wrapping, which matches a
  // repeated picture when the spacing divides its side.
  for (size_t i = 0; i < g.columns.size(); ++i) {
    if (!g.columns[i].spacing && !g.rows[i].spacing) continue;
    const std::string steps = Vec({step(g.columns[i]), step(g.rows[i])});
    count += "  {\n    vec2 a = x * " + steps + " - " + Vec({start(g.columns[i]), start(g.rows[i])}) +
             ", d = span * " + steps + ";\n    n0 += ceil(a);\n    n1 += ceil(a + d);\n" +
             "    n2 += ceil(a + 2.0 * d);\n  }\n";
  }
  // The last mipmap level, a single texel: 8 for a 256 x 64 picture.
  const std::string top_level = std::to_string(static_cast<int>(std::log2(std::max(g.width, g.height))));
  // In a picture that is not square the shorter side is down to one texel before the last level.
  // At level 8 of 256 x 64 the span of 256 is held at 64 vertically, and its inverse at 1/64.
  const std::string clamp_span =
      g.width == g.height ? "" : "  span = min(span, kGridSize);\n  per = max(per, 1.0 / kGridSize);\n";
  // The level comes from the float's exponent bits: a footprint of 4 texels has rho2 = 16, stored
  // exponent 131, and (131 - 126) >> 1 = 2. A footprint of 0 comes out negative and is clamped to
  // level 0. Shifting level + 127 into the exponent gives 2 to the level without pow. GridTexel
  // takes derivatives, so it works in a fragment shader only.
  return "const vec2 kGridSize = " + Vec({double(g.width), double(g.height)}) + ";\n" +
         "const vec4 kGridBackground = " + colour(g.background) + ", kGridLine = " + colour(g.line) + ";\n" +
         R"(vec4 GridTexel(vec2 uv) {
  vec2 p = uv * kGridSize;
  vec2 dx = dFdx(p), dy = dFdy(p);
  float rho2 = max(dot(dx, dx), dot(dy, dy));
  // round(log2(rho)) is floor((floor(log2(rho2)) + 1) / 2), read off the exponent.
  int level = clamp(((floatBitsToInt(rho2) >> 23) - 126) >> 1, 0, )" +
         top_level + R"();
  vec2 span = vec2(intBitsToFloat((level + 127) << 23));  // picture texels per texel of the level
  vec2 per = vec2(intBitsToFloat((127 - level) << 23));   // 1 / span
)" + clamp_span +
         R"(  vec2 s = p * per - 0.5;
  vec2 k = floor(s);
  vec2 t = s - k;
  // Line texels before x, x + span and x + 2 span.
  vec2 x = k * span, n0 = vec2(0.0), n1 = vec2(0.0), n2 = vec2(0.0);
)" + count +
         R"(  vec2 share = mix(n1 - n0, n2 - n1, t) * per;
  // A texel is a line texel when its column or its row is.
  return mix(kGridBackground, kGridLine, 1.0 - (1.0 - share.x) * (1.0 - share.y));
}
)";
}

// Writes 0 rather than leaving the name out, because the shaders test the value with #if.
std::string Define(const char* name, bool on) {
  return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
}

// OVER_FAR is 0 for a mesh on its own, 1 when it is added to the far plane and 2 when it is
// blended over it; any value but 0 also switches on the far plane's inputs in both shaders.
std::string OutputDefines(MeshOutput output) {
  return std::string("#define ALPHA_TEST ") + (output == MeshOutput::AlphaTest ? "1" : "0") + "\n#define OVER_FAR " +
         (output == MeshOutput::AddedOverFar ? "1" : output == MeshOutput::BlendedOverFar ? "2" : "0") + "\n";
}

}  // namespace

// The instance's matrices arrive as columns in attributes 3 to 9, which the vertex arrays must
// match. uLightCount may not exceed 8, the size of the light arrays. A light's ambient part counts
// even on faces turned away from it, its highlight only on faces turned towards it. The far
// plane's square and UV are affine in the world position, so interpolating them across the
// triangle is exact.
std::string MeshVertexShader(const MeshShading& shading) {
  // Lighting per vertex, as the fixed-function pipeline does it.
  return std::string(kVersion) + OutputDefines(shading.output) + Define("SPECULAR", shading.specular) +
         kFogShare + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uMeshOffset;
uniform vec2 uUVScale;
uniform vec4 uAmbient;
uniform vec4 uDiffuse;
uniform vec4 uEmission;
uniform vec4 uSpecular;
uniform float uShininess;
uniform vec3 uSceneAmbient;
uniform int uLightCount;
uniform vec3 uLightPos[8];
uniform vec3 uLightAmbient[8];
uniform vec3 uLightDiffuse[8];
uniform vec3 uLightSpecular[8];
uniform vec3 uEye;
out vec4 vColour;
out vec2 vUV;
out float vFog;
#if OVER_FAR
uniform mat4 uFarFromNear;
uniform vec2 uFarUVScale;
uniform float uFarDepthScale;
out vec2 vFarSquare;  // where the eye's ray meets the far plane, 0..1 on it
out vec2 vFarUV;
out float vFarFog;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos + uMeshOffset, 1.0);
  vec4 eye = uView * world;
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
#if SPECULAR
  vec3 v = normalize(uEye - world.xyz);
#endif
  vec3 c = uEmission.rgb + uSceneAmbient * uAmbient.rgb;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l = normalize(uLightPos[i] - world.xyz);
    float nl = max(dot(n, l), 0.0);
    c += uLightAmbient[i] * uAmbient.rgb + nl * uLightDiffuse[i] * uDiffuse.rgb;
#if SPECULAR
    if (nl > 0.0 && uShininess > 0.0)
      c += pow(max(dot(n, normalize(l + v)), 0.0), uShininess) * uLightSpecular[i] * uSpecular.rgb;
#endif
  }
  vColour = vec4(clamp(c, 0.0, 1.0), uDiffuse.a);
  vUV = aUV * uUVScale;
  vFog = FogShare(-eye.z);
#if OVER_FAR
  vFarSquare = (uFarFromNear * world).xy + 0.5;
  vFarUV = vFarSquare * uFarUVScale;
  vFarFog = FogShare(-eye.z * uFarDepthScale);
#endif
  gl_Position = uProjection * eye;
}
)";
}

std::string MeshFragmentShader(const MeshShading& shading) {
  // The shader tests LINE_GRID before the texture mode, so a grid has to be dropped here for an
  // untextured part.
  const LineGrid* grid = shading.texture_mode == kNoTexture ? nullptr : shading.grid;
  // The over-far formulas repeat what blending by source alpha in a second draw would leave, alpha
  // included: near alpha 0.5 over far alpha 1 gives 0.5 * 0.5 + 1 * 0.5 = 0.75. Each plane is
  // fogged by its own depth before they are combined. Beyond the far plane's edge uBackground
  // stands in for it, unfogged.
  return std::string(kVersion) + "#define TEX_MODE " + std::to_string(shading.texture_mode) + "\n" +
         Define("LINE_GRID", grid) + Define("FAR_EDGE", shading.far_edge) +
         Define("BLACK_FOG", shading.black_fog) + OutputDefines(shading.output) + kTexEnv + kFog +
         (grid ? LineGridSource(*grid) : "") + R"(
in vec4 vColour;
in vec2 vUV;
in float vFog;
uniform sampler2D uTexture;
uniform vec4 uEnvColour;
#if OVER_FAR
in vec2 vFarSquare;
in vec2 vFarUV;
in float vFarFog;
uniform sampler2D uFarTexture;  // the far plane's colour is its texel's
uniform float uFarAlpha;
uniform vec4 uBackground;  // where the far plane does not reach
#endif
out vec4 fragColour;
void main() {
#if LINE_GRID
  vec4 colour = TexEnv(TEX_MODE, vColour, GridTexel(vUV), uEnvColour);
#elif TEX_MODE >= 0
  vec4 colour = TexEnv(TEX_MODE, vColour, texture(uTexture, vUV), uEnvColour);
#else
  vec4 colour = vColour;
#endif
#if ALPHA_TEST
  if (colour.a < 0.5) discard;
#endif
#if OVER_FAR
  vec4 far = Fog(vec4(texture(uFarTexture, vFarUV).rgb, uFarAlpha), vFarFog);
#if FAR_EDGE
  if (any(lessThan(vFarSquare, vec2(0.0))) || any(greaterThan(vFarSquare, vec2(1.0)))) far = uBackground;
#endif
  vec4 near = Fog(colour, vFog);
#if OVER_FAR == 1
  fragColour = vec4(far.rgb + near.rgb * near.a, far.a + near.a * near.a);
#else
  fragColour = vec4(mix(far.rgb, near.rgb, near.a), near.a * near.a + far.a * (1.0 - near.a));
#endif
#else
  fragColour = Fog(colour, vFog);
#endif
}
)";
}

// The corner, -0.5 to 0.5, is added after the view transform, which keeps the sprite facing the
// camera and gives all its corners one depth and one fog share. The layer comes as a float; adding
// 0.5 before truncating lets 2.9999 still pick layer 3.
std::string SpriteVertexShader() {
  return std::string(kVersion) + kFogShare + R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iPos;
layout(location = 2) in vec2 iSize;
layout(location = 3) in float iAlpha;
layout(location = 4) in float iLayer;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUV;
out float vAlpha;
flat out int vLayer;
out float vFog;
void main() {
  vec4 eye = uView * vec4(iPos, 1.0);
  eye.xy += aCorner * iSize;
  vUV = aCorner + 0.5;
  vAlpha = iAlpha;
  vLayer = int(iLayer + 0.5);
  vFog = FogShare(-eye.z);
  gl_Position = uProjection * eye;
}
)";
}

// One draw can mix materials: each sprite's layer picks both its picture and its entry in the
// uniform arrays, so it must lie within 0 to 15. The sprite's alpha goes in with the incoming
// colour, so in replace mode, which returns the texel alone, it has no effect.
std::string SpriteFragmentShader() {
  return std::string(kVersion) + Define("BLACK_FOG", false) + kTexEnv + kFog + R"(
const int kLayers = 16;
in vec2 vUV;
in float vAlpha;
flat in int vLayer;
in float vFog;
uniform sampler2DArray uTexture;
uniform int uTexMode[kLayers];
uniform vec4 uColour[kLayers];
uniform vec4 uEnvColour[kLayers];
uniform float uAlphaRef[kLayers];
out vec4 fragColour;
void main() {
  vec4 cf = uColour[vLayer];
  cf.a *= vAlpha;
  vec4 ct = texture(uTexture, vec3(vUV, float(vLayer)));
  vec4 colour = TexEnv(uTexMode[vLayer], cf, ct, uEnvColour[vLayer]);
  if (colour.a < uAlphaRef[vLayer]) discard;
  fragColour = Fog(colour, vFog);
}
)";
}

// Pixels count from the top left with y downwards, hence the flipped y: in an 800 x 600 viewport
// (0, 0) goes to (-1, 1) and (800, 600) to (1, -1).
std::string HudVertexShader() {
  return std::string(kVersion) + R"(
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColour;
uniform vec2 uViewport;
out vec2 vUV;
out vec4 vColour;
void main() {
  vUV = aUV;
  vColour = aColour;
  gl_Position = vec4(aPixel.x / uViewport.x * 2.0 - 1.0, 1.0 - aPixel.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";
}

// A negative uTexMode means no texture: TexEnv then falls through to the vertex colour unchanged.
// The alpha test drops what lies below uAlphaRef, so a reference of 0 keeps everything.
std::string HudFragmentShader() {
  return std::string(kVersion) + kTexEnv + R"(
in vec2 vUV;
in vec4 vColour;
uniform sampler2D uTexture;
uniform int uTexMode;
uniform vec4 uEnvColour;
uniform float uAlphaRef;
out vec4 fragColour;
void main() {
  vec4 ct = uTexMode >= 0 ? texture(uTexture, vUV) : vec4(1.0);
  vec4 colour = TexEnv(uTexMode, vColour, ct, uEnvColour);
  if (colour.a < uAlphaRef) discard;
  fragColour = colour;
}
)";
}

}  // namespace zv
