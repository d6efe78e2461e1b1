/*
 * Registers a callback that filters the driver's messages and records errors in the caller's log.
 */
#include "render/gl_debug.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace zv {
namespace {

void GLAPIENTRY OnMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
                          const void* user) {
  // Messages of high severity count too, whatever their type.
  if (type != GL_DEBUG_TYPE_ERROR && severity != GL_DEBUG_SEVERITY_HIGH) return;
  auto& log = *static_cast<GlDebugLog*>(const_cast<void*>(user));
  ++log.error_count;
  log.last_error = message;
  std::fprintf(stderr, "GL error: %s\n", message);
}

}  // namespace

void EnableGlDebugOutput(GlDebugLog& log) {
  if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug")) return;
  glEnable(GL_DEBUG_OUTPUT);
  // Synchronous messages arrive inside the GL call that caused them, on its thread.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(OnMessage, &log);
}

}  // namespace zv
