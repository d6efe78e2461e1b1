/*
 * Keeps one framebuffer with colour and depth-stencil renderbuffers, remade when the asked size
 * changes. Bind comes before the scene is drawn, ScaleUpTo after it.
 */
#include "render/scene_target.h"

namespace zv {

SceneTarget::~SceneTarget() { Release(); }

// Also runs before anything was made, as GL ignores the name 0 when deleting. The size goes back
// to zero along with the names. The GL context must still be current, in the destructor too.
void SceneTarget::Release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_stencil_);
  framebuffer_ = colour_ = depth_stencil_ = 0;
  size_ = glm::ivec2(0);
}

void SceneTarget::Bind(glm::ivec2 size) {
  if (size != size_) {
    Release();
    size_ = size;
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    // Depth and stencil as the window has them: the floor's single pass
    // needs the stencil.
    glGenRenderbuffers(1, &depth_stencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_stencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_stencil_);
  }
  // Needed at an unchanged size too, since ScaleUpTo leaves the window bound.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void SceneTarget::ScaleUpTo(glm::ivec2 window) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only colour is copied; GL allows the linear filter for no other buffer.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace zv
