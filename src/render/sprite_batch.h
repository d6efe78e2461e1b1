// Camera-facing sprites, all drawn with one instanced call per blending
// mode: every sprite material's picture is a layer of one texture array.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "core/scene_objects.h"
#include "render/gl_program.h"
#include "render/texture_cache.h"

namespace zv {

struct FogState {
  float start = 0, end = 1;
  bool on = false;
  Colour colour{0, 0, 0, 1};
  // Whether it only darkens.
  bool Black() const { return colour[0] == 0 && colour[1] == 0 && colour[2] == 0; }
};

class SpriteBatch {
 public:
  explicit SpriteBatch(TextureCache& textures);
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  void Clear();
  void Add(const SpriteNode& sprite, const Vector4& world_position);
  // Draws after the solid scene; one call per blending mode and depth-write
  // setting in use.
  void Draw(const glm::mat4& view, const glm::mat4& projection, const FogState& fog);
  int DrawCalls() const { return draw_calls_; }

 private:
  struct Instance {
    float pos[3], size[2], alpha, layer;
  };
  int LayerOf(const MaterialRef& ref);
  void RebuildArray();
  // Points the instance attributes (vertex array bound) at instance `first`.
  void PointInstances(size_t first);

  TextureCache& textures_;
  GlProgram program_;
  GLuint vao_ = 0, corners_ = 0, instances_buffer_ = 0, array_ = 0;
  size_t instance_capacity_ = 0;
  std::vector<MaterialRef> layers_;
  std::vector<Picture> pictures_;  // one per layer; empty when the material has none
  bool array_dirty_ = false;
  std::array<std::vector<Instance>, 8> groups_;  // by blending mode and depth write
  std::vector<Instance> all_;
  int draw_calls_ = 0;
};

}  // namespace zv
