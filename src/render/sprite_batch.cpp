/*
 * Gathers sprites into eight groups and draws them as instances of one unit quad, one call for
 * each group in use. Add picks the group and the material's layer; Draw joins the groups in one
 * buffer, rebuilds the texture array first if a layer was added, then walks the buffer group by
 * group. Clear empties the groups but keeps layers and pictures, so a material's picture is loaded
 * once. Construction, drawing and destruction need a current GL context.
 */
#include "render/sprite_batch.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "render/blending.h"
#include "render/shaders.h"

namespace zv {
namespace {

constexpr int kMaxLayers = 16;  // matches the sprite shader

// glVertexAttribPointer takes a byte offset into the bound buffer in the guise of a pointer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Nearest-texel copy of a picture at another size.
void Resample(const Picture& from, int width, int height, uint8_t* to) {
  // Integer division rounds down, so a source 2 texels wide stretched to 4 is read at columns 0,
  // 0, 1, 1. `to` must hold width * height * 4 bytes.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* src =
          &from.rgba[(static_cast<size_t>(y * from.height / height) * from.width + x * from.width / width) * 4];
      std::copy(src, src + 4, to + (static_cast<size_t>(y) * width + x) * 4);
    }
  }
}

}  // namespace

SpriteBatch::SpriteBatch(TextureCache& textures)
    : textures_(textures), program_("sprite", SpriteVertexShader(), SpriteFragmentShader()) {
  // A unit square centred on the origin, its corners in the order a triangle fan takes them.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &corners_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &instances_buffer_);
  // Divisor 1 advances these attributes once per sprite; attribute 0, the corner, still advances
  // per vertex.
  for (GLuint i = 1; i <= 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  PointInstances(0);
  glBindVertexArray(0);
  for (auto& g : groups_) g.reserve(256);
  all_.reserve(512);
}

SpriteBatch::~SpriteBatch() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &corners_);
  glDeleteBuffers(1, &instances_buffer_);
  if (array_) glDeleteTextures(1, &array_);
}

// The draw call takes no first instance, so a group is reached by moving the offsets: with 28-byte
// instances, `first` 10 puts pos at byte 280 and size at 292. glVertexAttribPointer records the
// buffer bound at that moment, hence the bind here.
void SpriteBatch::PointInstances(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instances_buffer_);
  const GLint sizes[] = {3, 2, 1, 1};
  const size_t offsets[] = {offsetof(Instance, pos), offsetof(Instance, size), offsetof(Instance, alpha),
                            offsetof(Instance, layer)};
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(1 + i, sizes[i], GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(first * sizeof(Instance) + offsets[i]));
}

void SpriteBatch::Clear() {
  for (auto& g : groups_) g.clear();
}

// Materials are told apart by address, and sprites without one share the null material's layer.
// Layers are only appended, so a number stored in an instance stays right. With kMaxLayers taken,
// a new material gets -1 and Add drops its sprite.
int SpriteBatch::LayerOf(const MaterialRef& ref) {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].material == ref.material) return static_cast<int>(i);
  if (static_cast<int>(layers_.size()) >= kMaxLayers) return -1;
  layers_.push_back(ref);
  Picture p;
  // An empty picture keeps pictures_ in step with layers_ and marks the layer untextured; a failed
  // load is not tried again.
  if (!ref.material || !textures_.LoadPicture(ref.library, *ref.material, p)) p = {};
  pictures_.push_back(std::move(p));
  array_dirty_ = true;
  return static_cast<int>(layers_.size()) - 1;
}

void SpriteBatch::Add(const SpriteNode& sprite, const Vector4& p) {
  // Tested before LayerOf, so that a sprite without area takes up no layer.
  if (sprite.width <= 0 || sprite.height <= 0) return;
  const int layer = LayerOf(sprite.material);
  if (layer < 0) return;
  const Blending blending = sprite.material.material ? sprite.material.material->blending : Blending::Opaque;
  const Vector4& scale = sprite.Scale();
  // Draw undoes this index: blending number 1 with depth writes goes to group 3, where 3 / 2 gives
  // 1 and 3 % 2 gives 1. Blending numbers must lie in 0 to 3 to fit the eight groups.
  groups_[static_cast<size_t>(blending) * 2 + (sprite.depth_write ? 1 : 0)].push_back(
      {{p.x, p.y, p.z}, {sprite.width * scale.x, sprite.height * scale.y}, sprite.alpha, static_cast<float>(layer)});
}

// Layers of a texture array share one size, so the widest and the tallest picture set it: 64 by 32
// and 16 by 128 give 64 by 128. At least one layer must exist, since level[0] is read below; Draw
// sees to that by returning early without sprites.
void SpriteBatch::RebuildArray() {
  int width = 1, height = 1;
  for (const Picture& p : pictures_) {
    width = std::max(width, p.width);
    height = std::max(height, p.height);
  }
  std::vector<Picture> level(layers_.size());
  for (size_t i = 0; i < pictures_.size(); ++i) {
    level[i] = {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255)};
    if (!pictures_[i].rgba.empty()) Resample(pictures_[i], width, height, level[i].rgba.data());
  }
  if (!array_) glGenTextures(1, &array_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Mipmap levels made here, as TextureCache::Upload does.
  std::vector<uint8_t> texels;
  // Each level holds its layers back to back in layer order, as glTexImage3D reads them. The chain
  // must reach 1 by 1, or the mipmapped filter finds the texture incomplete.
  for (GLint i = 0;; ++i) {
    texels.clear();
    for (const Picture& layer : level) texels.insert(texels.end(), layer.rgba.begin(), layer.rgba.end());
    glTexImage3D(GL_TEXTURE_2D_ARRAY, i, GL_RGBA8, level[0].width, level[0].height,
                 static_cast<GLsizei>(level.size()), 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    if (level[0].width == 1 && level[0].height == 1) break;
    for (Picture& layer : level) layer = HalfSize(layer);
  }
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps linear filtering at one edge from mixing in texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Each layer's material as the shader's per-layer settings. A sprite is lit
  // as if it faced its light full on.
  program_.Use();
  // Uniform values stay with the program between draws, so setting them at each rebuild is enough.
  for (size_t i = 0; i < layers_.size(); ++i) {
    const Material* m = layers_[i].material;
    const Material plain;
    const Material& mat = m ? *m : plain;
    const bool textured = !pictures_[i].rgba.empty();
    const std::string at = "[" + std::to_string(i) + "]";
    glUniform1i(program_.Uniform(("uTexMode" + at).c_str()), textured ? static_cast<int>(mat.mode) : kNoTexture);
    // Emission and diffuse add up to at most 1: 0.7 and 0.6 give 1.0. Alpha comes from diffuse
    // alone.
    glUniform4f(program_.Uniform(("uColour" + at).c_str()), std::min(1.0f, mat.emission[0] + mat.diffuse[0]),
                std::min(1.0f, mat.emission[1] + mat.diffuse[1]), std::min(1.0f, mat.emission[2] + mat.diffuse[2]),
                mat.diffuse[3]);
    glUniform4fv(program_.Uniform(("uEnvColour" + at).c_str()), 1, mat.env_colour.data());
    // No alpha lies below -1, the reference for materials without the test.
    glUniform1f(program_.Uniform(("uAlphaRef" + at).c_str()), mat.blending == Blending::AlphaTest50 ? 0.5f : -1.0f);
  }
  array_dirty_ = false;
}

void SpriteBatch::Draw(const glm::mat4& view, const glm::mat4& projection, const FogState& fog) {
  draw_calls_ = 0;
  all_.clear();
  for (const auto& g : groups_) all_.insert(all_.end(), g.begin(), g.end());
  if (all_.empty()) return;
  if (array_dirty_) RebuildArray();

  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(program_.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
  glUniform3f(program_.Uniform("uFog"), fog.start, fog.end, fog.on ? 1.0f : 0.0f);
  glUniform3fv(program_.Uniform("uFogColour"), 1, fog.colour.data());
  glUniform1i(program_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, array_);

  glBindBuffer(GL_ARRAY_BUFFER, instances_buffer_);
  const size_t bytes = all_.size() * sizeof(Instance);
  // Capacity counts instances and at least doubles: from 100, a need for 120 gives 200 and a need
  // for 500 gives 500.
  if (all_.size() > instance_capacity_) {
    instance_capacity_ = std::max(all_.size(), instance_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), all_.data());

  glBindVertexArray(vao_);
  glDisable(GL_CULL_FACE);
  size_t first = 0;
  // Same order as the groups were joined in all_, so `first` is the group's place in the buffer.
  for (size_t g = 0; g < groups_.size(); ++g) {
    const size_t count = groups_[g].size();
    if (count == 0) continue;
    ApplyBlending(static_cast<Blending>(g / 2));
    glDepthMask((g % 2) ? GL_TRUE : GL_FALSE);
    PointInstances(first);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(count));
    ++draw_calls_;
    first += count;
  }
  // A depth mask left off would also keep glClear from clearing the depth buffer.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace zv
