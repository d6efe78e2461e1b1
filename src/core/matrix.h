// Column-major 4x4 single-precision matrices for node transforms.
#pragma once

#include "core/vector.h"

namespace zv {

struct Matrix4 {
  // col[i] is the image of the i-th basis vector; col[3] the translation.
  Vector4 col[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  Vector4 Apply(const Vector4& v) const {
    return {col[0].x * v.x + col[1].x * v.y + col[2].x * v.z + col[3].x * v.w,
            col[0].y * v.x + col[1].y * v.y + col[2].y * v.z + col[3].y * v.w,
            col[0].z * v.x + col[1].z * v.y + col[2].z * v.z + col[3].z * v.w,
            col[0].w * v.x + col[1].w * v.y + col[2].w * v.z + col[3].w * v.w};
  }
};

inline Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i) r.col[i] = a.Apply(b.col[i]);
  return r;
}

}  // namespace zv
