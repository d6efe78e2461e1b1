// A linked GLSL program and its uniform locations.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace zv {

class GlProgram {
 public:
  // Compiles and links; throws std::runtime_error with the driver's log.
  GlProgram(const char* name, const std::string& vertex_source, const std::string& fragment_source);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint Id() const { return id_; }
  void Use() const { glUseProgram(id_); }
  // -1 when the program has no such active uniform.
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace zv
