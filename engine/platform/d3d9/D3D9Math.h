// Row-major matrix arithmetic shared by the device and D3DX: products in Direct3D's order
// (a * b applies a first to a row vector), transposes and the normal matrix.
#pragma once

#include "platform/d3d9/D3D9Types.h"

namespace zeld3d9 {

inline D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
    }
  }
  return r;
}

inline D3DMATRIX Transpose(const D3DMATRIX& a) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
  }
  return r;
}

// The inverse of the upper 3 x 3 of m, row-major in out[9]; the identity when it is singular.
// Normals are transformed as row vectors by the inverse transpose, which as a column-vector
// matrix is this inverse itself.
inline void InverseUpper3x3(const D3DMATRIX& m, float out[9]) {
  float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32,
        i = m._33;
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  if (det == 0.0f) {
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) out[k] = identity[k];
    return;
  }
  float s = 1.0f / det;
  out[0] = A * s;
  out[1] = -(b * i - c * h) * s;
  out[2] = (b * f - c * e) * s;
  out[3] = B * s;
  out[4] = (a * i - c * g) * s;
  out[5] = -(a * f - c * d) * s;
  out[6] = C * s;
  out[7] = -(a * h - b * g) * s;
  out[8] = (a * e - b * d) * s;
}

// A point (w = 1) or a direction (w = 0) times m.
inline void TransformRow(const float v[3], float w, const D3DMATRIX& m, float out[3]) {
  for (int j = 0; j < 3; ++j) {
    out[j] = v[0] * m.m[0][j] + v[1] * m.m[1][j] + v[2] * m.m[2][j] + w * m.m[3][j];
  }
}

}  // namespace zeld3d9
