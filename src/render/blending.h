// The four blending modes of the materials as GL state.
#pragma once

#include <epoxy/gl.h>

#include "core/material_library.h"

namespace zv {

// Sets the blend state; returns the alpha below which fragments are
// dropped (0.5 for the alpha test, otherwise none).
inline float ApplyBlending(Blending b) {
  switch (b) {
    case Blending::Opaque:
    case Blending::AlphaTest50:
      glDisable(GL_BLEND);
      break;
    case Blending::Transparency:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Blending::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
  }
  return b == Blending::AlphaTest50 ? 0.5f : -1.0f;
}

inline bool IsBlended(Blending b) { return b == Blending::Transparency || b == Blending::Additive; }

}  // namespace zv
