/*
 * Builds rotation and view matrices, multiplies and inverts matrices, and carries boxes through
 * them. The functions share no state, and only MatrixLookTo uses another of them, Normalize. Where
 * an input may also be the output, the result is first worked out in locals and stored at the end.
 */
#include "scene/MatrixRoutines.h"

#include <cmath>

namespace zelmath {

// With axis (0, 0, 1) and a quarter turn, c is 0 and s and t are 1, so the point (1, 0, 0) goes to
// (0, -1, 0), the same as MatrixRotationZ.
Mat4<float>& MatrixRotationAxis(Mat4<float>& out, float x, float y, float z, float angle) {
  const double c = std::cos(double(angle)), s = std::sin(double(angle)), t = 1.0 - c;
  const double ax = x, ay = y, az = z;
  out = Mat4<float>(float(ax * ax * t + c), float(ax * ay * t - az * s), float(ax * az * t + ay * s), 0.0f,
                    float(ax * ay * t + az * s), float(ay * ay * t + c), float(ay * az * t - ax * s), 0.0f,
                    float(ax * az * t - ay * s), float(ay * az * t + ax * s), float(az * az * t + c), 0.0f,
                    0.0f, 0.0f, 0.0f, 1.0f);
  return out;
}

Mat4<float>& MatrixRotationX(Mat4<float>& out, float angle) {
  const float c = float(std::cos(double(angle))), s = float(std::sin(double(angle)));
  out = Mat4<float>(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
  return out;
}

Mat4<float>& MatrixRotationY(Mat4<float>& out, float angle) {
  const float c = float(std::cos(double(angle))), s = float(std::sin(double(angle)));
  out = Mat4<float>(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
  return out;
}

Mat4<float>& MatrixRotationZ(Mat4<float>& out, float angle) {
  const float c = float(std::cos(double(angle))), s = float(std::sin(double(angle)));
  out = Mat4<float>(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

Mat4<float>& MatrixMultiply(Mat4<float>& out, const Mat4<float>& a, const Mat4<float>& b) {
  // Collected in a local because out may be a or b: written directly, later elements would read
  // values already replaced. For row vectors the product applies a first, then b.
  Mat4<float> r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    }
  }
  out = r;
  return out;
}

Mat4<float>& Inverse(Mat4<float>& out, const Mat4<float>& m, float det) {
  const float(&a)[4][4] = m.m;
  // The 2x2 minors of rows 0-1 and of rows 2-3, shared by the cofactors.
  const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  Mat4<float> r;
  r.SetZero();
  // The determinant is the sum of each minor of rows 0-1 times its complementary minor of rows
  // 2-3. For the identity only s0 * c5 is nonzero, which gives 1. A determinant passed in is not
  // checked, and it scales the whole result.
  if (det == 0.0f) det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  if (det == 0.0f) {
    r.SetIdentity();
    out = r;
    return out;
  }
  // Each element is the cofactor of the mirrored position divided by the determinant. That is why
  // columns 0 and 1 use the minors of rows 2-3, and columns 2 and 3 those of rows 0-1.
  const float k = 1.0f / det;
  r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
  r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
  r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
  r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
  r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
  r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
  r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
  r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
  r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
  r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
  r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
  r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
  r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
  r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
  r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
  r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
  out = r;
  return out;
}

AABBox3<float>& TransformAABBox(AABBox3<float>& out, const AABBox3<float>& box, const Mat4<float>& m) {
  // Both corners are taken before out is written, so out may be the same box.
  const Vec3<float> minimum = m.TransformPoint(box.min), maximum = m.TransformPoint(box.max);
  out.min = minimum;
  out.max = maximum;
  return out;
}

Vec3<float>& Normalize(Vec3<float>& v) {
  const float q = v.LengthSq();
  // The zero test prevents a division by zero; the test for 1 saves the square root.
  if (q == 1.0f || v.IsZero()) return v;
  const float length = std::sqrt(q);
  v.x /= length;
  v.y /= length;
  v.z /= length;
  return v;
}

Mat4<float>& MatrixLookTo(Mat4<float>& out, const Vec3<float>& eye, const Vec3<float>& direction,
                          const Vec3<float>& up) {
  Vec3<float> d = direction;
  // Crossing twice makes the three axes perpendicular even when up leans toward the direction.
  // With up (0, 1, 0) and direction (0, 0, 1), r is (1, 0, 0) and u is (0, 1, 0). An up parallel
  // to the direction gives zero r and u, which Normalize leaves as they are.
  Vec3<float> r = up.Cross(d);
  Vec3<float> u = d.Cross(r);
  Normalize(r);
  Normalize(u);
  Normalize(d);
  // The dot products in row 3 bring the eye to the origin: with the axes above and an eye at (0,
  // 0, -5), the world origin lands at depth 5.
  out = Mat4<float>(r.x, u.x, d.x, 0.0f, r.y, u.y, d.y, 0.0f, r.z, u.z, d.z, 0.0f, -eye.Dot(r), -eye.Dot(u),
                    -eye.Dot(d), 1.0f);
  return out;
}

}  // namespace zelmath
