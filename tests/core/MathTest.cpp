/*
 * Checks the vector, matrix, box, rectangle and triangle value types, the two float rounding
 * helpers and the fixed-capacity wide string. Size assertions run at compile time, so a layout
 * change stops the build before a test runs. The tests then pin the conventions callers depend on:
 * points are row vectors multiplied from the left, an all-zero box stands for an empty one, and a
 * rectangle's size follows from its edges. Each test builds its own values and shares no state
 * with the others, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/AABBox3.h"
#include "core/Mat4.h"
#include "core/MathRound.h"
#include "core/Rect2.h"
#include "core/Triangle3.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "core/ZelString.h"

using zelmath::AABBox3;
using zelmath::Mat4;
using zelmath::Rect2;
using zelmath::Triangle3;
using zelmath::Vec2;
using zelmath::Vec3;

// Model files and the device layer take these as packed runs of values.
static_assert(sizeof(Mat4<float>) == 16 * sizeof(float), "Mat4 is 16 packed floats");
static_assert(sizeof(AABBox3<float>) == 6 * sizeof(float), "AABBox3 is 6 packed floats");
// The nine values are four edges, width and height, two scales and extra. A new member, a virtual
// function or padding would break the packed form and fails here.
static_assert(sizeof(Rect2<float>) == 9 * sizeof(float), "Rect2 is 9 packed floats");
static_assert(sizeof(Rect2<int>) == 9 * sizeof(int), "Rect2<int> is 9 packed ints");
static_assert(sizeof(Triangle3<float>) == 9 * sizeof(float), "Triangle3 is 9 packed floats");

// Elements are numbered row by row, so the flat index is row * 4 + column: m12 is 1 * 4 + 2 = 6
// and m(3, 1) is 3 * 4 + 1 = 13. The flat data, the named members, the call operator and the
// m[row][column] array must agree on this.
TEST(Mat4Test, RowMajorLayoutAndIdentity) {
  Mat4<float> m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.Data()[i], float(i));
  EXPECT_EQ(m.m12, 6.0f);
  EXPECT_EQ(m(3, 1), 13.0f);
  EXPECT_EQ(m.m[3][1], m.m31);

  // A default-built matrix is the identity, not zeros, so it can be used as a transform right
  // away.
  const Mat4<float> id;
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(id.Data()[i], expected[i]) << i;
  const Vec3<float> p(-3.5f, 2.0f, 1e6f);
  EXPECT_EQ(id.TransformPoint(p), p);

  Mat4<float> copy(m);
  EXPECT_EQ(copy, m);
  copy.SetZero();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(copy.Data()[i], 0.0f);
}

TEST(Mat4Test, TranslationInFourthRowAndProductOrder) {
  const Mat4<float> t = Mat4<float>::Translation(10, 20, 30);
  EXPECT_EQ(t.m30, 10.0f);
  EXPECT_EQ(t.m31, 20.0f);
  EXPECT_EQ(t.m32, 30.0f);
  // The translation sits in the fourth row; the fourth column stays clear of it. Storing the
  // transpose would put 10 here.
  EXPECT_EQ(t.m03, 0.0f);
  EXPECT_EQ(t.TransformPoint(Vec3<float>(1, 2, 3)), Vec3<float>(11, 22, 33));
  // A direction skips the fourth row, so moving an object leaves its normals and axes alone.
  EXPECT_EQ(t.TransformDirection(Vec3<float>(1, 2, 3)), Vec3<float>(1, 2, 3));

  // Scale then translate is S * T: the translation is not scaled.
  const Mat4<float> s = Mat4<float>::Scaling(2, 3, 4);
  // Left factor first: (1, 1, 1) scales to (2, 3, 4), then moves to (12, 23, 34).
  EXPECT_EQ((s * t).TransformPoint(Vec3<float>(1, 1, 1)), Vec3<float>(12, 23, 34));
  // Swapped, the point moves to (11, 21, 31) first and the scale then multiplies the offset too,
  // giving (22, 63, 124).
  EXPECT_EQ((t * s).TransformPoint(Vec3<float>(1, 1, 1)), Vec3<float>(22, 63, 124));
  EXPECT_EQ((s * t).GetTranslation(), Vec3<float>(10, 20, 30));

  // A quarter turn about z as row vectors: x axis goes to y, and the product applies in order.
  const Mat4<float> rz(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  EXPECT_EQ(rz.TransformPoint(Vec3<float>(1, 0, 0)), Vec3<float>(0, 1, 0));
  EXPECT_EQ((rz * t).TransformPoint(Vec3<float>(1, 0, 0)), Vec3<float>(10, 21, 30));
  // Here the move comes first: (1, 0, 0) becomes (11, 20, 30), and the quarter turn maps (x, y) to
  // (-y, x), giving (-20, 11, 30).
  EXPECT_EQ((t * rz).TransformPoint(Vec3<float>(1, 0, 0)), Vec3<float>(-20, 11, 30));
  // The transpose of a pure rotation is its inverse, so y goes back to x.
  EXPECT_EQ(rz.Transposed().TransformPoint(Vec3<float>(0, 1, 0)), Vec3<float>(1, 0, 0));
}

// IsZero is an exact test with no tolerance: minus zero passes because it compares equal to 0,
// while 1e-30 and NaN both fail.
TEST(Vec3Test, ValueOperations) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(Vec3<float>().IsZero());
  EXPECT_TRUE(Vec3<float>(-0.0f, 0, 0).IsZero());
  EXPECT_FALSE(Vec3<float>(0, 0, 1e-30f).IsZero());
  EXPECT_FALSE(Vec3<float>(nan, 0, 0).IsZero());

  const Vec3<float> x(1, 0, 0), y(0, 1, 0);
  EXPECT_EQ(x.Cross(y), Vec3<float>(0, 0, 1));
  // (2, 1, 0) dot (3, 4, 5) is 6 + 4 + 0 = 10.
  EXPECT_EQ((x * 2.0f + y).Dot(Vec3<float>(3, 4, 5)), 10.0f);
  Vec3<float> v(3, 0, 4);
  EXPECT_EQ(v.Length(), 5.0f);
  EXPECT_EQ(v.Normalize(), Vec3<float>(0.6f, 0, 0.8f));
  Vec3<float> zero;
  // Normalizing a zero vector must leave it zero; dividing by its length would yield NaN.
  EXPECT_TRUE(zero.Normalize().IsZero());

  const Vec3<int> cursor(640, 480, 0);
  EXPECT_EQ(cursor - Vec3<int>(40, 80, 0), Vec3<int>(600, 400, 0));
  EXPECT_EQ(Vec2<float>(3, 4).Length(), 5.0f);
}

TEST(AABBox3Test, DefaultIsOriginAndGrows) {
  AABBox3<float> box;
  EXPECT_TRUE(box.min.IsZero());
  EXPECT_TRUE(box.max.IsZero());
  EXPECT_TRUE(box.Contains(Vec3<float>()));
  EXPECT_FALSE(box.Contains(Vec3<float>(0, 0, 0.001f)));
  // The default box already holds the origin, so growing it keeps the origin inside: x spans -1 to
  // 0 and y spans 0 to 2, instead of shrinking to the single new point.
  box.AddPoint(Vec3<float>(-1, 2, -3));
  EXPECT_EQ(box, AABBox3<float>(-1, 0, -3, 0, 2, 0));
  const AABBox3<float> copy(box);
  EXPECT_EQ(copy.Center(), Vec3<float>(-0.5f, 1, -1.5f));
  EXPECT_TRUE(Triangle3<float>().a.IsZero() && Triangle3<float>().c.IsZero());
}

// The empty test applies to the running box only. An empty next box is joined like a real one, so
// its zeros pull the minimum of (1, 2, 3) down to the origin, as the last row shows.
TEST(AABBox3Test, JoinReplacesTheEmptyBoxAndOtherwiseTakesTheOuterValues) {
  const AABBox3<float> a(1, 2, 3, 4, 5, 6), b(-1, 3, 2, 2, 7, 5);
  struct SCase {
    const char* name;
    AABBox3<float> running, next, joined;
  } cases[] = {
      {"empty running box", AABBox3<float>(), a, a},
      {"overlapping boxes", a, b, AABBox3<float>(-1, 2, 2, 4, 7, 6)},
      // Only all six zeros count as empty: a box touching the origin joins by its values.
      {"box with a zero corner", AABBox3<float>(0, 0, 0, 1, 1, 1), AABBox3<float>(2, 2, 2, 3, 3, 3),
       AABBox3<float>(0, 0, 0, 3, 3, 3)},
      {"empty next box", a, AABBox3<float>(), AABBox3<float>(0, 0, 0, 4, 5, 6)},
  };
  // The loop variable is not const because the join writes its result into the running box and
  // returns a reference to that same box.
  for (SCase& c : cases) {
    SCOPED_TRACE(c.name);
    AABBox3<float>& result = zelmath::JoinAABBox(c.running, c.next);
    EXPECT_EQ(&result, &c.running);
    EXPECT_EQ(c.running, c.joined);
  }
  EXPECT_TRUE(AABBox3<float>().IsEmpty());
  // One nonzero value is enough to make a box not empty, even when its max lies below its min.
  EXPECT_FALSE(AABBox3<float>(0, 0, 0, 0, 0, -0.001f).IsEmpty());
  EXPECT_TRUE(AABBox3<float>(-0.0f, 0, 0, 0, 0, 0).IsEmpty()) << "minus zero is exactly 0";
}

TEST(Rect2Test, SizeFromEdgesOnBuildCopyAndAssign) {
  const Rect2<float> d;
  EXPECT_EQ(d.left + d.top + d.right + d.bottom + d.width + d.height, 0.0f);
  EXPECT_EQ(d.scaleX, 1.0f);
  EXPECT_EQ(d.scaleY, 1.0f);
  EXPECT_EQ(d.extra, 0.0f);

  // Edges stay as passed; the size is the absolute difference.
  Rect2<float> r(10, 20, 4, 5);
  EXPECT_EQ(r.left, 10.0f);
  EXPECT_EQ(r.right, 4.0f);
  EXPECT_EQ(r.width, 6.0f);
  EXPECT_EQ(r.height, 15.0f);
  EXPECT_EQ(r.scaleX, 1.0f);
  EXPECT_EQ(r.extra, 0.0f);

  // A stale size is never copied: the copy's comes from its edges.
  r.width = 99;
  r.height = -1;
  r.scaleX = 2;
  r.scaleY = 3;
  r.extra = 7;
  // The copy takes the scales and extra from the source but works out |4 - 10| = 6 and |5 - 20| =
  // 15 again, dropping the 99 and -1 written above. Assignment follows the same rule.
  const Rect2<float> copy(r);
  EXPECT_EQ(copy.width, 6.0f);
  EXPECT_EQ(copy.height, 15.0f);
  EXPECT_EQ(copy.scaleX, 2.0f);
  EXPECT_EQ(copy.scaleY, 3.0f);
  EXPECT_EQ(copy.extra, 7.0f);
  Rect2<float> assigned;
  assigned = r;
  EXPECT_EQ(assigned.width, 6.0f);
  EXPECT_EQ(assigned.height, 15.0f);
  EXPECT_EQ(assigned.extra, 7.0f);

  // Top is 768 and bottom 0 here; the absolute difference still gives a positive height.
  const Rect2<int> frame(0, 768, 1024, 0);
  EXPECT_EQ(frame.width, 1024);
  EXPECT_EQ(frame.height, 768);
  EXPECT_EQ(frame.scaleX, 1);
  EXPECT_EQ(frame.extra, 0);
}

TEST(Rect2Test, EqualityComparesEdgesAndLastValueOnly) {
  Rect2<float> a(1, 2, 3, 4), b(1, 2, 3, 4);
  b.scaleX = 5;
  b.scaleY = 6;
  b.width = 100;
  EXPECT_TRUE(a == b);
  b.extra = 1;
  EXPECT_TRUE(a != b);
  EXPECT_FALSE(Rect2<float>(1, 2, 3, 4) == Rect2<float>(1, 2, 3, 5));
}

// Halves go toward zero on both sides, 2.5 to 2 and -2.5 to -2, where std::round would give 3 and
// -3.
TEST(MathRoundTest, NearestWholeNumberWithHalvesTowardZero) {
  const float cases[][2] = {{0.0f, 0.0f},   {0.3f, 0.0f},   {0.5f, 0.0f},  {0.51f, 1.0f}, {2.5f, 2.0f},
                            {2.6f, 3.0f},   {-0.3f, 0.0f},  {-0.5f, 0.0f}, {-2.5f, -2.0f}, {-2.6f, -3.0f},
                            {7.0f, 7.0f},   {-7.0f, -7.0f}, {1e9f, 1e9f}};
  for (const auto& c : cases) EXPECT_EQ(zelmath::Round(c[0]), c[1]) << c[0];
}

// The conversion truncates, so 2.9 gives 2 and -2.9 gives -2. The limits are neighbouring floats:
// 2147483520 is the last one below 2^31 and fits, 2^31 itself does not; -2^31 fits and the next
// float below it does not.
TEST(MathRoundTest, CheckedConversionTakesOnlyFiniteValuesInTheIntegerRange) {
  const float inf = std::numeric_limits<float>::infinity();
  struct SCase { float in; bool fits; int32_t out; };
  const SCase cases[] = {
      {2.9f, true, 2},          {-2.9f, true, -2},           {-2147483648.0f, true, INT32_MIN},
      {2147483520.0f, true, 2147483520}, {2147483648.0f, false, 0}, {-2147483904.0f, false, 0},
      {1e20f, false, 0},        {inf, false, 0},             {-inf, false, 0},
      {std::nanf(""), false, 0},
  };
  for (const SCase& c : cases) {
    // The 77 is a marker: a refused value must leave the output untouched, so the 0 in the failing
    // rows is not compared.
    int32_t out = 77;
    EXPECT_EQ(zelmath::ToInt32(c.in, out), c.fits) << c.in;
    EXPECT_EQ(out, c.fits ? c.out : 77) << c.in;
  }
}

TEST(ZelStringTest, HoldsAtMost259CharactersAndNullIsEmpty) {
  zel_string name(L"box_01");
  EXPECT_STREQ(name.c_str(), L"box_01");
  name = nullptr;
  EXPECT_TRUE(name.empty());
  const std::wstring longName(300, L'x');
  name = longName.c_str();
  // The 300 characters are cut to 259 without an error, so a caller must compare lengths to notice
  // the loss.
  EXPECT_EQ(name.length(), 259);
  zel_string copy = name;
  EXPECT_EQ(std::wstring(copy), std::wstring(259, L'x'));
}
