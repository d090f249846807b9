// The geometry object: every setter rebuilds through the virtual table, the 2D forms on a real
// render system of 1366 by 900 pixels, boxes and rectangles, the saved position, release and
// copies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "render/RenderSystemFixture.h"
#include "scene/MatrixRoutines.h"

using scene_test::CPlainGeometry;
using scene_test::Mat4;
using scene_test::Near;
using scene_test::Vec3;

namespace {

const float kPi = 3.14159265358979f;

// Counts the temp-matrix rebuilds.
class CTempProbe : public CPlainGeometry {
 public:
  int rebuilds = 0;

 protected:
  // The base call keeps the matrices up to date, so the probe behaves like a plain object apart
  // from the count.
  void UpdateTempMatrix() override {
    ++rebuilds;
    CPlainGeometry::UpdateTempMatrix();
  }
};

// Records every position that reaches SetPosition3D.
class CPositionProbe : public CPlainGeometry {
 public:
  std::vector<Vec3> positions;
  void SetPosition3D(const Vec3& position) override {
    positions.push_back(position);
    CPlainGeometry::SetPosition3D(position);
  }
};

// An object whose object-space box is (0, 0, 0)-(2, 1, 3).
class CBoxObject : public CPlainGeometry {
 protected:
  // Three different extents make a mix-up of axes show in the results.
  zelmath::AABBox3<float> GetAABBoxPr() override { return zelmath::AABBox3<float>(0, 0, 0, 2, 1, 3); }
};

Mat4 Moved(float x, float y, float z) { return Mat4::Translation(x, y, z); }

}  // namespace

// Each row runs its call on a fresh object and compares the exact number of UpdateTempMatrix calls
// that reach the override, so both a missing rebuild and an extra one fail.
TEST(GeometryObjectTest, EverySetterRebuildsThroughTheOverride) {
  struct SCase {
    const char* name;
    std::function<void(CTempProbe&)> call;
    int rebuilds;
  };
  const Mat4 turn(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 4, 5, 6, 1);
  // The number after a name is the space argument: 2 is the 3D world, 0 and 1 are the 2D spaces.
  // This test sets up no render system, so positions go in through 2 or the 3D forms, and the rows
  // with 0 or 1 touch depth, direction or orientation. A count of 2 means two separate rebuilds:
  // moving the support point with keep rebuilds once for the point and once for the position that
  // keep shifts.
  const std::vector<SCase> cases = {
      {"SetPosition 2", [](CTempProbe& o) { o.SetPosition(Vec3(1, 2, 3), 2); }, 1},
      {"SetPosition3D", [](CTempProbe& o) { o.SetPosition3D(Vec3(1, 2, 3)); }, 1},
      {"SetPositionX 2", [](CTempProbe& o) { o.SetPositionX(1, 2); }, 1},
      {"SetPositionY3D", [](CTempProbe& o) { o.SetPositionY3D(1); }, 1},
      {"SetPositionZ 0", [](CTempProbe& o) { o.SetPositionZ(1, 0); }, 1},
      {"AddPosition 2", [](CTempProbe& o) { o.AddPosition(Vec3(1, 0, 0), 2); }, 1},
      {"AddPositionX3D", [](CTempProbe& o) { o.AddPositionX3D(1); }, 1},
      {"AddPositionY3D", [](CTempProbe& o) { o.AddPositionY3D(1); }, 1},
      {"AddPositionZ3D", [](CTempProbe& o) { o.AddPositionZ3D(1); }, 1},
      {"SetDirection 1", [](CTempProbe& o) { o.SetDirection(Vec3(1, 0, 1), 1); }, 1},
      {"SetDirection3D", [](CTempProbe& o) { o.SetDirection3D(Vec3(1, 0, 1)); }, 1},
      {"SetUp3D", [](CTempProbe& o) { o.SetUp3D(Vec3(0, 1, 1)); }, 1},
      {"SetNewOpornPoint3D keep", [](CTempProbe& o) { o.SetNewOpornPoint3D(Vec3(1, 1, 1), 1); }, 2},
      {"SetNewOpornPoint 2", [](CTempProbe& o) { o.SetNewOpornPoint(Vec3(1, 1, 1), 2, 0); }, 1},
      {"SetOrientation3D", [](CTempProbe& o) { o.SetOrientation3D(Vec3(1, 0, 0), Vec3(0, 1, 0)); }, 1},
      {"SetScaleX", [](CTempProbe& o) { o.SetScaleX(2); }, 1},
      {"SetScaleY", [](CTempProbe& o) { o.SetScaleY(2); }, 1},
      {"SetScaleZ", [](CTempProbe& o) { o.SetScaleZ(2); }, 1},
      {"SetScale", [](CTempProbe& o) { o.SetScale(2, 3, 4); }, 1},
      {"SetScale vector", [](CTempProbe& o) { o.SetScale(Vec3(2, 3, 4)); }, 1},
      {"AddScale", [](CTempProbe& o) { o.AddScale(Vec3(1, 1, 1)); }, 1},
      {"MultiplyScale", [](CTempProbe& o) { o.MultiplyScale(Vec3(2, 2, 2)); }, 1},
      {"SetWorldMatrix3D", [](CTempProbe& o) { o.SetWorldMatrix3D(Moved(0, 5, 0)); }, 1},
      {"SetWorldMatrix 2", [](CTempProbe& o) { o.SetWorldMatrix(Moved(0, 5, 0), 2); }, 1},
      {"SetLocationMatrix3D", [&](CTempProbe& o) { o.SetLocationMatrix3D(turn); }, 2},
      {"SetLocationMatrix 2", [&](CTempProbe& o) { o.SetLocationMatrix(turn, 2); }, 2},
      {"SetOrientationMatrix3D", [&](CTempProbe& o) { o.SetOrientationMatrix3D(turn); }, 1},
      {"SetOrientationMatrix 1", [&](CTempProbe& o) { o.SetOrientationMatrix(turn, 1); }, 1},
      {"SetTranslateMatrix3D", [&](CTempProbe& o) { o.SetTranslateMatrix3D(turn); }, 1},
      {"SetTranslateMatrix 2", [&](CTempProbe& o) { o.SetTranslateMatrix(turn, 2); }, 1},
      {"Rotate2D", [](CTempProbe& o) { o.Rotate2D(0.5f); }, 1},
      {"RotateAxis", [](CTempProbe& o) { o.RotateAxis(Vec3(0, 1, 0), 0.5f); }, 1},
      {"RotateAxisZ", [](CTempProbe& o) { o.RotateAxisZ(0.5f); }, 1},
      {"RotateAxisY", [](CTempProbe& o) { o.RotateAxisY(0.5f); }, 1},
      {"RotateAxisX", [](CTempProbe& o) { o.RotateAxisX(0.5f); }, 1},
      {"SetAngleAxisZ", [](CTempProbe& o) { o.SetAngleAxisZ(0.5f); }, 1},
      {"SetAngleAxisY", [](CTempProbe& o) { o.SetAngleAxisY(0.5f); }, 1},
      {"SetAngleAxisX", [](CTempProbe& o) { o.SetAngleAxisX(0.5f); }, 1},
      {"RotateWorld2D", [](CTempProbe& o) { o.RotateWorld2D(0.5f); }, 2},
      {"RotateWorldAxisZ", [](CTempProbe& o) { o.RotateWorldAxisZ(0.5f); }, 2},
      {"RotateWorldAxisY", [](CTempProbe& o) { o.RotateWorldAxisY(0.5f); }, 2},
      {"RotateWorldAxisX", [](CTempProbe& o) { o.RotateWorldAxisX(0.5f); }, 2},
      {"RotateWorldAxis", [](CTempProbe& o) { o.RotateWorldAxis(Vec3(1, 0, 0), 0.5f); }, 2},
      {"LoadPos", [](CTempProbe& o) { o.SavePos(); o.LoadPos(); }, 1},
      {"LoadPosX", [](CTempProbe& o) { o.SavePos(); o.LoadPosX(); }, 1},
      {"LoadPosY", [](CTempProbe& o) { o.SavePos(); o.LoadPosY(); }, 1},
      {"LoadPosZ", [](CTempProbe& o) { o.SavePos(); o.LoadPosZ(); }, 1},
      {"LoadTransformForMesh", [](CTempProbe& o) { o.LoadTransformForMesh(); }, 2},
      // No turn, no rebuild; nothing saved, nothing loaded; other spaces do nothing.
      {"RotateAxisX 0", [](CTempProbe& o) { o.RotateAxisX(0); }, 0},
      {"RotateWorldAxisZ 0", [](CTempProbe& o) { o.RotateWorldAxisZ(0); }, 0},
      {"LoadPos unsaved", [](CTempProbe& o) { o.LoadPos(); }, 0},
      {"SetPosition 3", [](CTempProbe& o) { o.SetPosition(Vec3(1, 2, 3), 3); }, 0},
      {"SetDirection -1", [](CTempProbe& o) { o.SetDirection(Vec3(1, 0, 0), -1); }, 0},
      {"SetWorldMatrix 7", [](CTempProbe& o) { o.SetWorldMatrix(Mat4(), 7); }, 0},
      {"Release", [](CTempProbe& o) { o.Release(0); }, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTempProbe object;
    // Virtual calls made while the base class is being constructed go to the base version, so the
    // probe hasn't counted anything yet.
    EXPECT_EQ(object.rebuilds, 0) << "the constructor rebuilds with its own slots";
    c.call(object);
    EXPECT_EQ(object.rebuilds, c.rebuilds);
  }
}

// The running position is (1, 2, 3), then (2, 3, 4) after the add. SavePos adds no entry, the move
// by 10 gives z = 14, and LoadPos goes back through SetPosition3D. The last entry is the keep
// form: (0, 0, 0) + (2, 3, 4) - (0.5, 0, 0) = (1.5, 3, 4).
TEST(GeometryObjectTest, PositionSettersReachTheOverride) {
  CPositionProbe object;
  object.SetPosition(Vec3(1, 2, 3), 2);
  object.AddPosition3D(Vec3(1, 1, 1));
  object.SavePos();
  object.AddPositionZ3D(10);
  object.LoadPos();
  object.SetNewOpornPoint3D(Vec3(0.5f, 0, 0), 1);
  const std::vector<Vec3> expected = {
      Vec3(1, 2, 3), Vec3(2, 3, 4), Vec3(2, 3, 14), Vec3(2, 3, 4),
      Vec3(1.5f, 3, 4),  // old support point + position - new support point
  };
  ASSERT_EQ(object.positions.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(Near(object.positions[i], expected[i])) << i;
  // Without keep the position stays and only the origin moves.
  object.positions.clear();
  // The new support point replaces the old one, it isn't added to it: (1.5, 3, 4) - (0, 1, 0) =
  // (1.5, 2, 4).
  object.SetNewOpornPoint3D(Vec3(0, 1, 0), 0);
  EXPECT_TRUE(object.positions.empty());
  EXPECT_TRUE(Near(object.GetLocationMatrix3D().GetTranslation(), Vec3(1.5f, 2, 4)));
  EXPECT_TRUE(Near(object.GetTranslateMatrix3D().GetTranslation(), Vec3(1.5f, 2, 4)));
}

TEST(GeometryObjectTest, ANew3DObjectHoldsIdentitiesAndTheInvariants) {
  CPlainGeometry object;
  const Mat4 identity;
  EXPECT_EQ(object.GetLocationMatrix3D(), identity);
  EXPECT_EQ(object.GetTempMatrix3D(), identity);
  EXPECT_EQ(object.GetDrawMatrix(), identity);
  EXPECT_EQ(object.GetScreenMatrix(), identity);
  EXPECT_EQ(object.GetTranslateMatrix3D(), identity);
  EXPECT_EQ(object.GetOrientationMatrix3D(), identity);

  object.SetPosition3D(Vec3(1, 2, 3));
  object.SetScale(2, 3, 4);
  object.SetWorldMatrix3D(Moved(10, 0, 0));
  object.SetAngleAxisY(kPi / 2);
  const Mat4 orientation = object.GetOrientationMatrix3D();
  const Mat4 location = object.GetLocationMatrix3D();
  for (int row = 0; row < 3; ++row) {
    // Scale multiplies whole rows, because the rows are the object's axes: row 0 is right by 2,
    // row 1 up by 3, row 2 direction by 4. The orientation matrix stays free of scale.
    const float scale = row == 0 ? 2.0f : row == 1 ? 3.0f : 4.0f;
    for (int col = 0; col < 3; ++col) EXPECT_FLOAT_EQ(location.m[row][col], orientation.m[row][col] * scale);
    EXPECT_EQ(location.m[row][3], 0.0f);
    EXPECT_EQ(orientation.m[row][3], 0.0f);
  }
  // Neither the scale nor the turn touches the translation; with the support point at zero it is
  // the position itself.
  EXPECT_EQ(location.GetTranslation(), Vec3(1, 2, 3));
  // The location is applied first and the world matrix after it, so the position (1, 2, 3) ends up
  // at (11, 2, 3).
  EXPECT_EQ(object.GetTempMatrix3D(), location * Moved(10, 0, 0));
  // For a 3D object the draw and screen matrices equal the temp matrix; a 2D object gets its own
  // screen matrix, as MatrixFormsInTheScreenAndDesignSpaces shows.
  EXPECT_EQ(object.GetDrawMatrix(), object.GetTempMatrix3D());
  EXPECT_EQ(object.GetScreenMatrix(), object.GetTempMatrix3D());
}

TEST(GeometryObjectTest, LocationMatrixGivesAxesScaleAndPosition) {
  CPlainGeometry object;
  object.SetNewOpornPoint3D(Vec3(1, 0, 0), 0);
  // Right twice as long, up three times, direction once; a turn of 90 degrees about Y.
  const Mat4 m(0, 0, 2, 0, 0, 3, 0, 0, -1, 0, 0, 0, 7, 8, 9, 1);
  // The scale is the length of each row, (0, 0, 2) giving 2, and the axes are the rows divided by
  // it. The translation is stored as the position unchanged, so the matrix read back has x = 7 - 1
  // = 6 instead of 7.
  object.SetLocationMatrix3D(m);
  EXPECT_TRUE(Near(object.GetScale(), Vec3(2, 3, 1)));
  EXPECT_TRUE(Near(object.GetRight3D(), Vec3(0, 0, 1)));
  EXPECT_TRUE(Near(object.GetUp3D(), Vec3(0, 1, 0)));
  EXPECT_TRUE(Near(object.GetDirection3D(), Vec3(-1, 0, 0)));
  EXPECT_TRUE(Near(object.GetPosition3D(), Vec3(7, 8, 9)));
  Mat4 expected = m;
  expected.SetTranslation(Vec3(6, 8, 9));  // the support point stays subtracted
  EXPECT_TRUE(Near(object.GetLocationMatrix3D(), expected));
}

TEST(GeometryObjectTest, SavedPosition) {
  CPlainGeometry object;
  object.SetPosition3D(Vec3(1, 2, 3));
  // IsSavePos is true when nothing is saved, and false once a save exists.
  EXPECT_TRUE(object.IsSavePos());
  EXPECT_EQ(object.GetSavePos(), Vec3(1, 2, 3)) << "nothing saved: the current position";
  EXPECT_EQ(object.GetSavePosY(), 2.0f);
  object.SavePosX();
  EXPECT_FALSE(object.IsSavePos());
  object.SetPosition3D(Vec3(4, 5, 6));
  EXPECT_EQ(object.GetSavePos(), Vec3(1, 2, 3)) << "the first save copies the whole position";
  // A saved position exists now, so this replaces z alone; x and y still come from the first save.
  object.SavePosZ();
  EXPECT_EQ(object.GetSavePos(), Vec3(1, 2, 6));
  object.LoadPosY();
  EXPECT_EQ(object.GetPosition3D(), Vec3(4, 2, 6));
  object.Release(0);
  EXPECT_TRUE(object.IsSavePos());
}

TEST(GeometryObjectTest, ReleaseReturnsToDefaultsWithoutRebuilding) {
  CTempProbe object;
  object.SetPosition3D(Vec3(1, 2, 3));
  object.SetWorldMatrix3D(Moved(0, 5, 0));
  object.SetScale(2, 2, 2);
  object.SetRender2D(1);
  object.rebuilds = 0;
  EXPECT_EQ(object.Release(0), 0);
  EXPECT_EQ(object.rebuilds, 0);
  // The matrices are at their defaults although no rebuild ran, so Release has to set them itself.
  EXPECT_EQ(object.GetTempMatrix3D(), Mat4());
  EXPECT_EQ(object.GetWorldMatrix3D(), Mat4());
  EXPECT_EQ(object.GetPosition3D(), Vec3());
  EXPECT_EQ(object.GetScale(), Vec3(1, 1, 1));
  EXPECT_EQ(object.GetRender2D(), 1) << "the flags stay";
}

TEST(GeometryObjectTest, CopiesTakeThePlaceAndTheSavedPosition) {
  CPlainGeometry source;
  source.SetName(L"rock");
  source.SetPosition3D(Vec3(1, 2, 3));
  source.SetScale(2, 2, 2);
  source.SetWorldMatrix3D(Moved(0, 0, 5));
  source.SavePos();
  source.SetRender2D(1);

  CPlainGeometry copy(source);
  EXPECT_STREQ(copy.GetName(), L"rock");
  EXPECT_EQ(copy.GetTempMatrix3D(), source.GetTempMatrix3D());
  EXPECT_FALSE(copy.IsSavePos());
  EXPECT_EQ(copy.GetRender2D(), 1);
  // Both calls change the source's saved position, the second by dropping it; storage shared with
  // the copy would show here.
  source.SavePosX();
  source.Release(0);
  EXPECT_EQ(copy.GetSavePos(), Vec3(1, 2, 3)) << "the copy owns its saved position";

  CPlainGeometry assigned;
  // The target has a save of its own and the source has none, so the assignment has to end with
  // none.
  assigned.SavePos();
  CPlainGeometry plain;
  plain.SetPosition3D(Vec3(7, 7, 7));
  assigned = plain;
  EXPECT_TRUE(assigned.IsSavePos()) << "the target's saved position is dropped";
  EXPECT_EQ(assigned.GetTempMatrix3D(), Moved(7, 7, 7));
  // Self-assignment through a reference: an operator that released the target before reading the
  // source would lose the position here.
  const CPlainGeometry& alias = assigned;
  assigned = alias;
  EXPECT_EQ(assigned.GetPosition3D(), Vec3(7, 7, 7));
}

// ---- on a render system ----

class GeometryObject2DTest : public moru_test::CRenderSystemTest {
 protected:
  // KW is 1366 / 683 = 2 and KH is 900 / 300 = 3. The world's origin lies in the middle of both 2D
  // spaces: at (341.5, 150) design units, which is pixel (683, 450), for space 0, and at (300,
  // 120) for space 1. The expected values in this fixture's tests rest on these numbers.
  void SetUp() override {
    ASSERT_TRUE(InitRecording(1366, 900));
    // Design units of 683 by 300 on the screen: KW 2, KH 3, and a 2D size that differs from
    // the field of view, so the screen and design offsets differ too.
    m_render->Set2DOrthoInfo(683.0f, 300.0f);
    m_render->Set2DSizeInfo(600.0f, 240.0f);
    m_render->CalculateInterfaceKoef();
    ASSERT_FLOAT_EQ(m_render->GetKW(), 2.0f);
    ASSERT_FLOAT_EQ(m_render->GetKH(), 3.0f);
  }
};

// A 2D point's y runs against the world's z, while its third number is the height, the world's y.
// Space 1 maps (x, y) to x - 300 and 120 - y, so y = 5 gives 115. Space 0 divides by KW and KH
// first: (100, 40) gives 100 / 2 - 341.5 = -291.5 and 150 - 40 / 3 = 136.67.
TEST_F(GeometryObject2DTest, PositionsInEverySpace) {
  struct SCase {
    const char* name;
    std::function<void(CPlainGeometry&)> call;
    Vec3 world;  // the world position afterwards
  };
  zelcore::CBaseRenderSystem& r = *m_render;
  // A single-axis setter leaves the other two coordinates at 0. AddPosition converts its argument
  // as a point, not as an offset, so the middle (300, 120) adds nothing but the height 2. With
  // keep, the support point (310, 120) becomes (10, 0, 0) and is taken off the position, giving
  // -10.
  const std::vector<SCase> cases = {
      {"SetPosition 1", [](CPlainGeometry& o) { o.SetPosition(Vec3(100, 40, 3), 1); },
       Vec3(r.Convert2DToX3D(100, 1), 3, r.Convert2DToZ3D(40, 1))},
      {"SetPosition 0", [](CPlainGeometry& o) { o.SetPosition(Vec3(100, 40, 3), 0); },
       Vec3(100 / 2.0f - 341.5f, 3, 150 - 40 / 3.0f)},
      {"SetPosition 2", [](CPlainGeometry& o) { o.SetPosition(Vec3(100, 40, 3), 2); }, Vec3(100, 40, 3)},
      {"SetPositionX 0", [](CPlainGeometry& o) { o.SetPositionX(100, 0); }, Vec3(50 - 341.5f, 0, 0)},
      {"SetPositionY 0", [](CPlainGeometry& o) { o.SetPositionY(5, 0); }, Vec3(0, 0, 150 - 5 / 3.0f)},
      {"SetPositionY 1", [](CPlainGeometry& o) { o.SetPositionY(5, 1); }, Vec3(0, 0, 115)},
      {"SetPositionZ 0", [](CPlainGeometry& o) { o.SetPositionZ(5, 0); }, Vec3(0, 5, 0)},
      {"SetPositionZ 1", [](CPlainGeometry& o) { o.SetPositionZ(5, 1); }, Vec3(0, 5, 0)},
      {"AddPosition 1", [](CPlainGeometry& o) { o.AddPosition(Vec3(300, 120, 2), 1); }, Vec3(0, 2, 0)},
      {"SetNewOpornPoint 1 keep", [](CPlainGeometry& o) { o.SetNewOpornPoint(Vec3(310, 120, 0), 1, 1); },
       Vec3(-10, 0, 0)},
      {"SetTranslateMatrix 1", [](CPlainGeometry& o) { o.SetTranslateMatrix(Moved(300, 100, 4), 1); },
       Vec3(0, 4, 20)},
      {"SetPosition 4", [](CPlainGeometry& o) { o.SetPosition(Vec3(100, 40, 3), 4); }, Vec3()},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPlainGeometry object;
    c.call(object);
    EXPECT_TRUE(Near(object.GetPosition3D(), c.world, 1e-4f));
    EXPECT_TRUE(Near(object.GetPosition(1), r.Convert3DTo2D(c.world, 1), 1e-4f));
    // Looser than for space 1, because pixel values are larger: a world x of 100 becomes (100 +
    // 341.5) * 2 = 883.
    EXPECT_TRUE(Near(object.GetPosition(0), r.Convert3DTo2D(c.world, 0), 1e-3f));
    EXPECT_EQ(object.GetPosition(3), Vec3());
  }
  CPlainGeometry object;
  object.SetPosition(Vec3(123, 45, 6), 1);
  EXPECT_TRUE(Near(object.GetPosition(1), Vec3(123, 45, 6), 1e-4f));
  object.SetNewOpornPoint(Vec3(300, 120, 1), 1, 0);
  EXPECT_TRUE(Near(object.GetOpornPoint3D(), Vec3(0, 1, 0)));
  EXPECT_TRUE(Near(object.GetOpornPoint(1), Vec3(300, 120, 1)));
}

TEST_F(GeometryObject2DTest, MatrixFormsInTheScreenAndDesignSpaces) {
  // A new 2D object: the screen matrix is the identity placed at the screen's centre.
  CPlainGeometry flat(1);
  EXPECT_EQ(flat.GetScreenMatrix(), Mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 683, 450, 0, 1));
  flat.SetPosition(Vec3(100, 50, 3), 0);
  EXPECT_TRUE(Near(flat.GetScreenMatrix(), Mat4::Translation(100, 50, 0), 1e-3f)) << "depth 0 on the screen";
  // Unlike the screen matrix, this form keeps the height 3 as depth.
  EXPECT_TRUE(Near(flat.GetTempMatrix(0), Mat4::Translation(100, 50, 3), 1e-3f));

  // The world moves the temp matrix, not the location matrix; the 2D form puts the world's
  // depth in row 3's third element.
  CPlainGeometry object;
  object.SetPosition3D(Vec3(1, 2, 3));
  object.SetWorldMatrix3D(Moved(0, 5, 0));
  EXPECT_EQ(object.GetLocationMatrix3D().GetTranslation(), Vec3(1, 2, 3));
  EXPECT_EQ(object.GetTempMatrix3D().GetTranslation(), Vec3(1, 7, 3));
  // The height 2 + 5 = 7 becomes the depth, while x = 1 and z = 3 turn into 301 and 117.
  EXPECT_EQ(object.GetTempMatrix(1).m32, 7.0f);
  EXPECT_FLOAT_EQ(object.GetTempMatrix(1).m30, m_render->Convert3DToX2D(1, 1));
  EXPECT_FLOAT_EQ(object.GetTempMatrix(1).m31, m_render->Convert3DToY2D(3, 1));

  // A space that is none of the three: zeros as a copy, the caller's matrix untouched.
  const Mat4 mine(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  for (int space : {3, -1}) {
    SCOPED_TRACE(space);
    EXPECT_EQ(object.GetTempMatrix(space), scene_test::ZeroMatrix());
    EXPECT_EQ(object.GetWorldMatrix(space), scene_test::ZeroMatrix());
    EXPECT_EQ(object.GetLocationMatrix(space), scene_test::ZeroMatrix());
    EXPECT_EQ(object.GetOrientationMatrix(space), scene_test::ZeroMatrix());
    EXPECT_EQ(object.GetTranslateMatrix(space), scene_test::ZeroMatrix());
    Mat4 out = mine;
    object.GetTempMatrix(out, space);
    object.GetWorldMatrix(out, space);
    object.GetLocationMatrix(out, space);
    object.GetOrientationMatrix(out, space);
    object.GetTranslateMatrix(out, space);
    EXPECT_EQ(out, mine);
  }
  Mat4 out = mine;
  object.GetTempMatrix(out, 2);
  EXPECT_EQ(out, object.GetTempMatrix3D());
  // The translate matrix leaves the world matrix out, so the depth is 2 here and not 7.
  object.GetTranslateMatrix(out, 1);
  EXPECT_EQ(out, Mat4::Translation(m_render->Convert3DToX2D(1, 1), m_render->Convert3DToY2D(3, 1), 2));

  // A turned 2D matrix goes in and comes back out unchanged in each form.
  const float c = std::cos(0.3f), s = std::sin(0.3f);
  // A rotation by 0.3 in the 2D plane. Its rows have length 1, so the round trip must not bring in
  // any scale.
  const Mat4 turned(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 200, 80, 4, 1);
  CPlainGeometry world;
  world.SetWorldMatrix(turned, 1);
  EXPECT_TRUE(Near(world.GetWorldMatrix(1), turned, 1e-4f));
  CPlainGeometry located;
  located.SetLocationMatrix(turned, 1);
  EXPECT_TRUE(Near(located.GetLocationMatrix(1), turned, 1e-4f));
  EXPECT_TRUE(Near(located.GetScale(), Vec3(1, 1, 1)));
  Mat4 orientation = turned;
  orientation.SetTranslation(Vec3());
  CPlainGeometry oriented;
  // The setter uses only the turn: the offset (200, 80, 4) has no effect on the position.
  oriented.SetOrientationMatrix(turned, 0);
  EXPECT_TRUE(Near(oriented.GetOrientationMatrix(0), orientation, 1e-5f));
  EXPECT_TRUE(Near(oriented.GetPosition3D(), Vec3()));
}

TEST_F(GeometryObject2DTest, BoxesAndRectangles) {
  CBoxObject object;
  object.SetPosition3D(Vec3(10, 0, 20));
  // The first argument is the space, the second the frame. The box lies at (10, 0, 20) to (12, 1,
  // 23), and the rectangle takes x and z from it with the larger z as its top, so the height is 23
  // - 20 = 3.
  zelmath::Rect2<float> rect = object.GetRect(2, 1);
  EXPECT_EQ(rect, zelmath::Rect2<float>(10, 23, 12, 20));
  EXPECT_EQ(rect.width, 2.0f);
  EXPECT_EQ(rect.height, 3.0f);

  rect = object.GetRect(1, 1);
  EXPECT_EQ(rect, zelmath::Rect2<float>(m_render->Convert3DToX2D(10, 1), m_render->Convert3DToY2D(23, 1),
                                        m_render->Convert3DToX2D(12, 1), m_render->Convert3DToY2D(20, 1)));
  rect = object.GetRect(0, 1);
  EXPECT_FLOAT_EQ(rect.width, 4.0f);
  EXPECT_FLOAT_EQ(rect.height, 9.0f);

  // Frame 0 is a size: x by KW, the negated z by KH, and the factors KH, then KW.
  rect = object.GetRect(0, 0);
  // The object's place plays no part in frame 0: z = 3 becomes -3 * 3 = -9 at the top.
  EXPECT_EQ(rect, zelmath::Rect2<float>(0, -9, 4, 0));
  EXPECT_EQ(rect.scaleX, 3.0f);
  EXPECT_EQ(rect.scaleY, 2.0f);
  rect = object.GetRect(1, 0);
  EXPECT_EQ(rect, zelmath::Rect2<float>(0, -3, 2, 0));
  EXPECT_EQ(rect.scaleX, 1.0f);
  EXPECT_EQ(object.GetRect(5, 1), zelmath::Rect2<float>());

  // Frame 2 uses the location matrix, any other the temp matrix.
  object.SetWorldMatrix3D(Moved(100, 0, 0));
  EXPECT_EQ(object.GetAABBox(2).min, Vec3(10, 0, 20));
  EXPECT_EQ(object.GetAABBox(1).min, Vec3(110, 0, 20));
  EXPECT_EQ(object.GetAABBox(0).max, Vec3(2, 1, 3));

  // Half a turn about Y: the corners are transformed as they are, not sorted.
  object.SetWorldMatrix3D(Mat4());
  // The corner (0, 0, 0) stays at (10, 0, 20), and (2, 1, 3) turns to (-2, 1, -3), landing at (8,
  // 1, 17). So min.x = 10 is above max.x = 8, and callers can't rely on min being the smaller
  // corner.
  object.RotateAxisY(kPi);
  const zelmath::AABBox3<float> box = object.GetAABBox(1);
  EXPECT_GT(box.min.x, box.max.x);
  EXPECT_TRUE(Near(box.max, Vec3(8, 1, 17), 1e-4f));
}

TEST_F(GeometryObject2DTest, AssignmentTakesTheFlagsAfterItsRebuild) {
  CPlainGeometry flat(1);
  flat.SetPosition3D(Vec3(10, 0, 0));
  CPlainGeometry solid;
  // The matrices are rebuilt first and the 2D flag is copied after that, so the screen matrix
  // keeps its 3D form until the next rebuild.
  solid = flat;
  EXPECT_EQ(solid.GetObject2D(), 1);
  EXPECT_EQ(solid.GetScreenMatrix(), solid.GetTempMatrix3D()) << "rebuilt while still a 3D object";
  // The position is already 10; the call matters for its rebuild, which now runs with the 2D flag
  // set.
  solid.SetPositionX3D(10);
  EXPECT_EQ(solid.GetScreenMatrix(), flat.GetScreenMatrix());
  CPlainGeometry copied(flat);
  EXPECT_EQ(copied.GetScreenMatrix(), flat.GetScreenMatrix()) << "the copy is built as a 2D object";
}
