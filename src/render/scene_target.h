// The scene drawn at a share of the window's size: an off-screen picture
// with its depth and stencil, scaled up over the window with a bilinear
// filter before the HUD is drawn over it at full size.
#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>

namespace zv {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Binds an off-screen picture of `size` for drawing (made anew when the
  // size changed).
  void Bind(glm::ivec2 size);
  // Scales the picture up over the window's framebuffer of `window` pixels
  // and binds the window's framebuffer again.
  void ScaleUpTo(glm::ivec2 window);

 private:
  void Release();
  GLuint framebuffer_ = 0, colour_ = 0, depth_stencil_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace zv
