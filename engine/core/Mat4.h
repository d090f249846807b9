// zelmath::Mat4: a 4x4 transform. Row-major, and points are row vectors multiplied from the
// left, so the translation is the fourth row (m30, m31, m32) and "A first, then B" is A * B.
// That is exactly the Direct3D 9 matrix layout: Data() can be handed to the device layer and
// model files store the 16 values in this order. Header only; instantiated with float.
#pragma once

#include "core/Vec3.h"

namespace zelmath {

template <typename T>
class Mat4 {
 public:
  // Identity.
  Mat4() { SetIdentity(); }
  Mat4(T a00, T a01, T a02, T a03, T a10, T a11, T a12, T a13, T a20, T a21, T a22, T a23,
       T a30, T a31, T a32, T a33)
      : m00(a00), m01(a01), m02(a02), m03(a03), m10(a10), m11(a11), m12(a12), m13(a13),
        m20(a20), m21(a21), m22(a22), m23(a23), m30(a30), m31(a31), m32(a32), m33(a33) {}
  Mat4(const Mat4& o) { Copy(o); }
  Mat4& operator=(const Mat4& o) {
    Copy(o);
    return *this;
  }

  void SetZero() {
    for (auto& row : m) {
      for (T& value : row) value = 0;
    }
  }
  void SetIdentity() {
    SetZero();
    m00 = m11 = m22 = m33 = 1;
  }

  static Mat4 Translation(T x, T y, T z) {
    Mat4 r;
    r.m30 = x;
    r.m31 = y;
    r.m32 = z;
    return r;
  }
  static Mat4 Scaling(T x, T y, T z) {
    Mat4 r;
    r.m00 = x;
    r.m11 = y;
    r.m22 = z;
    return r;
  }

  T& operator()(int row, int column) { return m[row][column]; }
  T operator()(int row, int column) const { return m[row][column]; }
  // The 16 elements, row 0 first.
  T* Data() { return &m[0][0]; }
  const T* Data() const { return &m[0][0]; }

  // This transform followed by `o`.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] +
                    m[i][3] * o.m[3][j];
      }
    }
    return r;
  }
  Mat4& operator*=(const Mat4& o) { return *this = *this * o; }

  bool operator==(const Mat4& o) const {
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        if (m[i][j] != o.m[i][j]) return false;
      }
    }
    return true;
  }
  bool operator!=(const Mat4& o) const { return !(*this == o); }

  // (x, y, z, 1) * M, without the projective divide (affine transforms).
  Vec3<T> TransformPoint(const Vec3<T>& p) const {
    return Vec3<T>(p.x * m00 + p.y * m10 + p.z * m20 + m30, p.x * m01 + p.y * m11 + p.z * m21 + m31,
                   p.x * m02 + p.y * m12 + p.z * m22 + m32);
  }
  // (x, y, z, 0) * M: directions ignore the translation.
  Vec3<T> TransformDirection(const Vec3<T>& d) const {
    return Vec3<T>(d.x * m00 + d.y * m10 + d.z * m20, d.x * m01 + d.y * m11 + d.z * m21,
                   d.x * m02 + d.y * m12 + d.z * m22);
  }

  Vec3<T> GetTranslation() const { return Vec3<T>(m30, m31, m32); }
  void SetTranslation(const Vec3<T>& t) {
    m30 = t.x;
    m31 = t.y;
    m32 = t.z;
  }

  Mat4 Transposed() const {
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    }
    return r;
  }

  union {
    struct {
      T m00, m01, m02, m03;
      T m10, m11, m12, m13;
      T m20, m21, m22, m23;
      T m30, m31, m32, m33;
    };
    T m[4][4];
  };

 private:
  void Copy(const Mat4& o) {
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) m[i][j] = o.m[i][j];
    }
  }
};

}  // namespace zelmath
