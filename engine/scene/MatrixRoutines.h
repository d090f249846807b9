// The zelmath matrix and vector routines of the object model: rotations, the product, the
// inverse, box transforms, normalising and the camera's look-to matrix. Matrices are row-major
// and a vector v turns as the row vector v * R, so the translation lies in row 3. Angles are in
// radians; cosine and sine are taken in double and stored as float. Every routine writes its
// whole result into `out` (which may be one of the inputs) and returns it.
#pragma once

#include "core/AABBox3.h"
#include "core/Mat4.h"
#include "core/Vec3.h"

namespace zelmath {

// The rotation about the axis (x, y, z) by `angle`. The axis is used as given, not normalised:
// only a unit axis gives a pure rotation.
Mat4<float>& MatrixRotationAxis(Mat4<float>& out, float x, float y, float z, float angle);
// About the world axes: X turns y toward z, Y turns z toward -x (x toward z), Z turns x toward -y.
Mat4<float>& MatrixRotationX(Mat4<float>& out, float angle);
Mat4<float>& MatrixRotationY(Mat4<float>& out, float angle);
Mat4<float>& MatrixRotationZ(Mat4<float>& out, float angle);
// out = a * b, the full 4x4 product.
Mat4<float>& MatrixMultiply(Mat4<float>& out, const Mat4<float>& a, const Mat4<float>& b);
// The inverse of m; the identity when m is singular (its determinant exactly 0). A nonzero
// `det` is taken as m's determinant instead of computing it.
Mat4<float>& Inverse(Mat4<float>& out, const Mat4<float>& m, float det = 0.0f);
// The box's minimum and maximum corners transformed as points, each on its own: the result is
// not re-sorted, so it stays a true bounding box only under translation and positive scale.
AABBox3<float>& TransformAABBox(AABBox3<float>& out, const AABBox3<float>& box, const Mat4<float>& m);
// Unit length in place; a vector of squared length exactly 1, or the zero vector, is left alone.
Vec3<float>& Normalize(Vec3<float>& v);
// The view matrix of an eye at `eye` looking along `direction` with `up` above it: the right,
// up and direction axes in columns 0 to 2, the eye taken out in row 3.
Mat4<float>& MatrixLookTo(Mat4<float>& out, const Vec3<float>& eye, const Vec3<float>& direction,
                          const Vec3<float>& up);

}  // namespace zelmath
