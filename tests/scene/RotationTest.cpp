// The orientation frame: turns about the object's own and the world's axes, angles, frame
// rebuilds around one axis, and the zelmath matrix routines under them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "scene/MatrixRoutines.h"

using scene_test::CPlainGeometry;
using scene_test::Mat4;
using scene_test::Near;
using scene_test::Vec3;

namespace {
const float kPi = 3.14159265358979f;
}

TEST(RotationTest, FramesAfterTurnsAndSetters) {
  struct SCase {
    const char* name;
    std::function<void(CPlainGeometry&)> call;
    // Expected state after the call. The members stand in the order right, up, direction, which is
    // also the order of the rows in the orientation matrix.
    Vec3 position, right, up, direction;
  };
  const float c = std::cos(0.4f), s = std::sin(0.4f);
  // Each case starts at (1, 0, 0) with right, up and direction along x, y and z. World turns carry
  // the position round the origin as well, while own-axis turns leave it. After every call right
  // equals up x direction: SetDirection3D(0, 1, 0) keeps the right axis and gets the up axis (0,
  // 0, -1), and SetUp3D(0, 0, 2) keeps the right axis and gets the direction (0, -1, 0).
  const std::vector<SCase> cases = {
      {"RotateWorldAxisY", [](CPlainGeometry& o) { o.RotateWorldAxisY(kPi / 2); },  //
       Vec3(0, 0, 1), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(-1, 0, 0)},
      {"RotateAxisY stays put", [](CPlainGeometry& o) { o.RotateAxisY(kPi / 2); },  //
       Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(-1, 0, 0)},
      {"RotateWorldAxisX", [](CPlainGeometry& o) { o.RotateWorldAxisX(kPi / 2); },  //
       Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
      {"RotateWorldAxisZ", [](CPlainGeometry& o) { o.RotateWorldAxisZ(kPi / 2); },  //
       Vec3(0, -1, 0), Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
      {"RotateWorld2D is about Z", [](CPlainGeometry& o) { o.RotateWorld2D(kPi / 2); },  //
       Vec3(0, -1, 0), Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
      {"RotateWorldAxis Y", [](CPlainGeometry& o) { o.RotateWorldAxis(Vec3(0, 1, 0), kPi / 2); },  //
       Vec3(0, 0, 1), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(-1, 0, 0)},
      {"RotateAxisX", [](CPlainGeometry& o) { o.RotateAxisX(kPi / 2); },  //
       Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
      {"RotateAxisZ", [](CPlainGeometry& o) { o.RotateAxisZ(kPi / 2); },  //
       Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
      {"Rotate2D is about the direction", [](CPlainGeometry& o) { o.Rotate2D(kPi / 2); },  //
       Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
      {"RotateAxis about all three", [](CPlainGeometry& o) { o.RotateAxis(Vec3(0, 1, 0), kPi / 2); },  //
       Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(-1, 0, 0)},
      {"RotateAxisX 0", [](CPlainGeometry& o) { o.RotateAxisX(0); },  //
       Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)},
      {"SetDirection3D up", [](CPlainGeometry& o) { o.SetDirection3D(Vec3(0, 1, 0)); },  //
       Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
      {"SetDirection3D long", [](CPlainGeometry& o) { o.SetDirection3D(Vec3(3, 0, 0)); },  //
       Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0)},
      {"SetDirection 1 swaps", [](CPlainGeometry& o) { o.SetDirection(Vec3(0, 1, 0), 1); },  //
       Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)},
      {"SetUp3D", [](CPlainGeometry& o) { o.SetUp3D(Vec3(0, 0, 2)); },  //
       Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, -1, 0)},
      {"SetOrientation3D", [](CPlainGeometry& o) { o.SetOrientation3D(Vec3(1, 0, 0), Vec3(0, 2, 0)); },  //
       Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0)},
      {"SetAngleAxisY", [](CPlainGeometry& o) { o.SetAngleAxisY(0.4f); },  //
       Vec3(1, 0, 0), Vec3(c, 0, s), Vec3(0, 1, 0), Vec3(-s, 0, c)},
      {"SetAngleAxisX", [](CPlainGeometry& o) { o.SetAngleAxisX(0.4f); },  //
       Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(0, c, -s), Vec3(0, s, c)},
      {"SetAngleAxisZ", [](CPlainGeometry& o) { o.SetAngleAxisZ(0.4f); },  //
       Vec3(1, 0, 0), Vec3(c, -s, 0), Vec3(s, c, 0), Vec3(0, 0, 1)},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.name);
    CPlainGeometry object;
    // The object stands off the origin so that a world turn shows in the position; at the origin
    // it would look the same as a turn about the object's own axis.
    object.SetPosition3D(Vec3(1, 0, 0));
    k.call(object);
    EXPECT_TRUE(Near(object.GetPosition3D(), k.position));
    Vec3 direction, up, right;
    // The outputs come as direction, up, right, the reverse of the members in SCase. All three
    // have one type, so a mix-up would still compile.
    object.GetOrientation3D(direction, up, right);
    EXPECT_TRUE(Near(right, k.right));
    EXPECT_TRUE(Near(up, k.up));
    EXPECT_TRUE(Near(direction, k.direction));
    // The matrices follow the frame at once.
    const Mat4 orientation = object.GetOrientationMatrix3D();
    // The frame is stored by rows: right in the first and direction in the third. Comparing the
    // matrix with the getters catches one that was left stale by a setter.
    EXPECT_TRUE(Near(Vec3(orientation.m00, orientation.m01, orientation.m02), right));
    EXPECT_TRUE(Near(Vec3(orientation.m20, orientation.m21, orientation.m22), direction));
    EXPECT_TRUE(Near(object.GetTempMatrix3D().GetTranslation(), k.position));
  }
}

TEST(RotationTest, AngleAboutUpComesBack) {
  // All the angles lie within a quarter turn either way (1.5 is just under pi / 2), so the
  // direction's z stays positive throughout.
  for (float angle : {-1.5f, -0.7f, 0.0f, 0.3f, 1.2f, 1.5f}) {
    SCOPED_TRACE(angle);
    CPlainGeometry object;
    object.SetAngleAxisY(angle);
    // A positive angle turns the direction towards negative x: 0.3 gives about (-0.296, 0, 0.955).
    // GetAngleAxisY has to undo that sign.
    EXPECT_TRUE(Near(object.GetDirection3D(), Vec3(-std::sin(angle), 0, std::cos(angle))));
    EXPECT_NEAR(object.GetAngleAxisY(), angle, 1e-5f);
    EXPECT_EQ(object.GetAngleAxisX(), 0.0f);
    EXPECT_EQ(object.GetAngleAxisZ(), 0.0f);
  }
  // From a frame set by its rows.
  CPlainGeometry object;
  // The third row (-1, 0, 1) is normalised to about (-0.707, 0, 0.707). With x = -sin(angle) and z
  // = cos(angle) that is a turn of pi / 4.
  object.SetOrientationMatrix3D(Mat4(1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1, 0, 0, 0, 0, 1));
  EXPECT_NEAR(object.GetAngleAxisY(), kPi / 4, 1e-5f);
  object.SetOrientationMatrix3D(scene_test::ZeroMatrix());
  // A direction without length has no angle, so the answer is a plain 0 rather than a value that
  // is not a number.
  EXPECT_EQ(object.GetAngleAxisY(), 0.0f) << "a zero direction";
}

TEST(RotationTest, DirectionInA2DSpaceSwapsDepthAndUp) {
  CPlainGeometry object;
  // With 1 as the second argument y and z change places on the way in and again on the way out, so
  // the caller reads back the (0, 1, 0) it set while the 3D direction is (0, 0, 1).
  object.SetDirection(Vec3(0, 1, 0), 1);
  EXPECT_TRUE(Near(object.GetDirection3D(), Vec3(0, 0, 1)));
  EXPECT_TRUE(Near(object.GetDirection(1), Vec3(0, 1, 0)));
  EXPECT_TRUE(Near(object.GetDirection(2), Vec3(0, 0, 1)));
  // A space number the method does not know gives the zero vector, so a caller must not take the
  // result for a unit direction.
  EXPECT_EQ(object.GetDirection(5), Vec3());
}

TEST(RotationTest, OrientationMatrixRowsAreNormalisedButNotRebuilt) {
  CPlainGeometry object;
  // The rows become right, up and direction as they stand, with only their length of 2 taken out.
  // Here right x up would be (0, -1, 0), yet the direction stays (0, 1, 0), so a mirrored frame
  // goes through unchanged.
  object.SetOrientationMatrix3D(Mat4(2, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 1));
  EXPECT_EQ(object.GetRight3D(), Vec3(1, 0, 0));
  EXPECT_EQ(object.GetUp3D(), Vec3(0, 0, 1));
  EXPECT_EQ(object.GetDirection3D(), Vec3(0, 1, 0));
  // Two equal rows stay equal: nothing makes them perpendicular.
  object.SetOrientationMatrix3D(Mat4(0, 3, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
  EXPECT_EQ(object.GetRight3D(), Vec3(0, 1, 0));
  EXPECT_EQ(object.GetUp3D(), Vec3(0, 1, 0));
}

TEST(MatrixRoutinesTest, RotationMatrices) {
  Mat4 m;
  // The routine returns its own output argument, which lets calls be nested in an expression; the
  // comparison of the axis forms below relies on it.
  EXPECT_EQ(&zelmath::MatrixRotationY(m, kPi / 2), &m);
  // Vectors multiply from the left, so each row is the image of one axis: the first row (0, 0, 1)
  // is where x goes, and the third row (-1, 0, 0) is where z goes.
  EXPECT_TRUE(Near(m, Mat4(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1)));
  EXPECT_TRUE(Near(m.TransformDirection(Vec3(1, 0, 0)), Vec3(0, 0, 1)));
  EXPECT_TRUE(Near(m.TransformDirection(Vec3(0, 0, 1)), Vec3(-1, 0, 0)));
  const float c = std::cos(0.3f), s = std::sin(0.3f);
  zelmath::MatrixRotationX(m, 0.3f);
  EXPECT_TRUE(Near(m, Mat4(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1)));
  zelmath::MatrixRotationZ(m, 0.3f);
  EXPECT_TRUE(Near(m, Mat4(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)));
  // The axis forms agree with the world ones for unit axes...
  Mat4 axis, world;
  const Vec3 axes[] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
  std::function<Mat4&(Mat4&, float)> worlds[] = {zelmath::MatrixRotationX, zelmath::MatrixRotationY,
                                                  zelmath::MatrixRotationZ};
  for (int i = 0; i < 3; ++i) {
    zelmath::MatrixRotationAxis(axis, axes[i].x, axes[i].y, axes[i].z, 0.7f);
    EXPECT_TRUE(Near(axis, worlds[i](world, 0.7f))) << i;
  }
  // ...and use a longer axis as it is, without normalising it.
  zelmath::MatrixRotationAxis(axis, 0, 2, 0, kPi / 2);
  // The usual formula puts y * y * (1 - cos) + cos in the middle of the diagonal. With y = 2 and a
  // quarter turn that is 4 * 1 + 0 = 4 instead of 1, and y * sin gives 2 in m02. Callers must pass
  // a unit axis to get a pure rotation.
  EXPECT_NEAR(axis.m11, 4.0f, 1e-5f);
  EXPECT_NEAR(axis.m02, 2.0f, 1e-5f);
  EXPECT_EQ(axis.m33, 1.0f);
}

TEST(MatrixRoutinesTest, ProductInverseBoxesAndNormalising) {
  // The rows rise in equal steps, so the first plus the third is twice the second. That makes the
  // matrix singular, which the inverse check below depends on.
  const Mat4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  const Mat4 b = Mat4::Translation(1, 2, 3) * Mat4::Scaling(2, 3, 4);
  Mat4 out;
  zelmath::MatrixMultiply(out, a, b);
  EXPECT_EQ(out, a * b);
  // The output is also the left factor. Writing results straight into it would destroy elements
  // that are still needed for the rest of the same row.
  zelmath::MatrixMultiply(out, out, b);
  EXPECT_EQ(out, a * b * b) << "the output may be an input";

  // Singular: the identity; a move: the move back; a general matrix: the true inverse.
  Mat4 inverse = a;
  EXPECT_EQ(zelmath::Inverse(inverse, a), Mat4());
  EXPECT_EQ(zelmath::Inverse(inverse, Mat4::Translation(1, 2, 3)), Mat4::Translation(-1, -2, -3));
  // The last column is (0, 0, 0, 1) and the upper 3x3 part has the determinant 2 * 12 + 1 = 25, so
  // an inverse exists.
  const Mat4 general(2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 5, -2, 7, 1);
  zelmath::Inverse(inverse, general);
  EXPECT_TRUE(Near(general * inverse, Mat4(), 1e-5f));
  EXPECT_TRUE(Near(inverse * general, Mat4(), 1e-5f));
  // Here the last column is (1, 0, 2, 1). An inverse that handled just the 3x3 part and the
  // translation would fail, so the full 4x4 one is needed.
  const Mat4 projective(1, 2, 0, 1, 0, 1, 3, 0, 4, 0, 1, 2, 0, 5, 1, 1);
  zelmath::Inverse(inverse, projective);
  EXPECT_TRUE(Near(projective * inverse, Mat4(), 1e-5f));

  // A mirror in x: the corners are not sorted again.
  zelmath::AABBox3<float> box;
  // Each corner is transformed by itself: x of 1 and 4 becomes -1 and -4, so min.x ends up greater
  // than max.x. Code that needs ordered corners has to sort them after such a transform.
  zelmath::TransformAABBox(box, zelmath::AABBox3<float>(1, 2, 3, 4, 5, 6), Mat4::Scaling(-1, 1, 1));
  EXPECT_EQ(box.min, Vec3(-1, 2, 3));
  EXPECT_EQ(box.max, Vec3(-4, 5, 6));
  EXPECT_GT(box.min.x, box.max.x);

  Vec3 v(3, 0, 4);
  // The length is sqrt(9 + 16) = 5, which gives 3 / 5 = 0.6 and 4 / 5 = 0.8.
  EXPECT_EQ(zelmath::Normalize(v), Vec3(0.6f, 0, 0.8f));
  Vec3 zero;
  // A zero vector comes back as zero, so there is no division by its length, and callers cannot
  // count on a unit result.
  EXPECT_EQ(zelmath::Normalize(zero), Vec3());
  Vec3 unit(1, 0, 0);
  EXPECT_EQ(zelmath::Normalize(unit), Vec3(1, 0, 0));
}
