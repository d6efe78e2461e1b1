/*
 * Keeps a process-wide count and the latest text of serious driver messages, filled by a callback
 * that GL invokes.
 */
#include "platform/gl_debug.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace zv {
namespace {

int error_count = 0;
std::string last_error;

void GLAPIENTRY OnMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
                          const void*) {
  // An error counts at any severity, and a high-severity message counts even when its type is not
  // an error.
  if (type != GL_DEBUG_TYPE_ERROR && severity != GL_DEBUG_SEVERITY_HIGH) return;
  ++error_count;
  last_error = message;
  std::fprintf(stderr, "GL error: %s\n", message);
}

}  // namespace

void EnableGlDebugOutput() {
  if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug")) return;
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(OnMessage, nullptr);
}

int GlDebugErrorCount() { return error_count; }
std::string GlDebugLastError() { return last_error; }

}  // namespace zv
