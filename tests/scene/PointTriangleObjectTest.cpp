// Point and triangle objects: loading from model files and XML, points in model and world
// coordinates, random points on a triangle object's area (checked against the areas with a
// chi-square test), picks along the world axes, the rectangle test and the debug drawing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "SceneModelFixture.h"
#include "SceneTestSupport.h"
#include "core/InputMouseWinPC.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "scene/OrthoPick.h"
#include "scene/PointObject3D.h"
#include "scene/TriangleObject3D.h"
#include "support/RenderSettingsFixture.h"

using scene_test::Mat4;
using scene_test::Near;
using scene_test::Vec3;
using zelgame::CPointObject3D;
using zelgame::CTriangleObject3D;
typedef zelmath::Vec2<float> Vec2;

namespace {

// Writes one points file with two models for every test here. "first" has four points and a
// transform that moves by (10, 20, 30), while "second" has a single point, so a test can tell a
// load by name from a load by number.
class PointObjectTest : public scene_test::CSceneModelTest {
 protected:
  void SetUp() override {
    scene_test::CSceneModelTest::SetUp();
    zelmodelfile::SModelFile file;
    file.kind = zelmodelfile::MODEL_KIND_POINTS;
    zelmodelfile::SModel first;
    first.name = "first";
    first.points = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {4, 5, 6}};
    // The translation sits in the last row of four, which is why a load with flag 0x8 puts the
    // object at (10, 20, 30).
    first.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    zelmodelfile::SModel second;
    second.name = "second";
    second.points = {{7, 7, 7}};
    file.models = {first, second};
    m_path = WriteModel("points.zelp", file);
  }
  std::wstring m_path;
};

}  // namespace

TEST_F(PointObjectTest, PointsInModelAndWorldCoordinates) {
  CPointObject3D object;
  ASSERT_EQ(object.LoadModel(m_path.c_str(), L"first", 0x1), 1) << Log();
  EXPECT_EQ(object.GetCountPoint(), 4);
  object.SetPosition3D(Vec3(100, 0, 0));
  object.SetScale(2, 2, 2);
  EXPECT_EQ(object.GetPoint(3, false), Vec3(4, 5, 6)) << "as stored, the model's transform not applied";
  // World coordinates scale first and then move: (4, 5, 6) times 2 is (8, 10, 12), and adding
  // (100, 0, 0) gives (108, 10, 12). The model's own translation takes no part because flag 0x8
  // was not given.
  EXPECT_EQ(object.GetPoint(3, true), Vec3(108, 10, 12));
  // An index past the last point is answered with the zero vector instead of failing. With the
  // world flag that zero still goes through the object's matrix, as the next check shows.
  EXPECT_EQ(object.GetPoint(9, false), Vec3());
  EXPECT_EQ(object.GetPoint(9, true), Vec3(100, 0, 0)) << "the world image of the origin";

  Vec3 array[10];
  // The count works both ways: it goes in as the room in the array and comes back as the number of
  // points written. It has to be set again before each call, since the last one overwrote it.
  uint32_t count = 10;
  object.GetListPoint(array, count, true);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(array[0], Vec3(102, 0, 0));
  EXPECT_EQ(array[2], Vec3(100, 0, 6));
  count = 10;
  object.GetListPoint(static_cast<Vec3*>(nullptr), count, true);
  EXPECT_EQ(count, 0u);
  // The vector overload does not grow the list. It takes the smallest of the count, the list's
  // size and the number of points, here min(10, 2, 4) = 2.
  std::vector<Vec3> list(2);
  count = 10;
  object.GetListPoint(list, count, false);
  EXPECT_EQ(count, 2u) << "cut to the list's size";
  EXPECT_EQ(list[1], Vec3(0, 2, 0));

  // By number; Release gives the points back and keeps the placement.
  ASSERT_EQ(object.LoadModel(m_path.c_str(), 1, 0x1), 1);
  // Numbers start at 0, so 1 is "second". Its point (7, 7, 7) becomes 7 * 2 + 100 = 114 in x and
  // 14 in y and z, which shows that position and scale survive loading another model.
  EXPECT_EQ(object.GetPoint(0, true), Vec3(114, 14, 14));
  EXPECT_EQ(object.Release(0), 0);
  EXPECT_EQ(object.GetCountPoint(), 0);
  EXPECT_EQ(object.GetPosition3D(), Vec3(100, 0, 0));
  count = 3;
  object.GetListPoint(array, count, true);
  EXPECT_EQ(count, 0u);
}

TEST_F(PointObjectTest, LoadingFromXmlAndByTheModelsTransform) {
  zelxml::TiXmlElement element("Points");
  element.SetAttribute("FILENAME", moru_test::Narrow(m_path).c_str());
  element.SetAttribute("namemodel", "first");
  element.SetAttribute("Name", "ignored");
  CPointObject3D object;
  // 0x9 is 0x1 together with 0x8. Mind the differing results: Load answers 0 on success, while
  // LoadModel answers 1.
  EXPECT_EQ(object.Load(&element, 0x9u), 0) << Log();
  EXPECT_STREQ(object.GetName(), L"") << "the common attributes are not read";
  EXPECT_EQ(object.GetPosition3D(), Vec3(10, 20, 30)) << "flag 0x8 places the object by the model";
  EXPECT_FALSE(object.IsSavePos());
  EXPECT_EQ(object.GetPoint(0, true), Vec3(11, 20, 30));

  // Clearing the position first proves that LoadTransformForMesh puts the model's transform back
  // by itself, from what the object kept at loading.
  object.SetPosition3D(Vec3());
  object.LoadTransformForMesh();
  EXPECT_EQ(object.GetPosition3D(), Vec3(10, 20, 30));

  element.SetAttribute("namemodel", "missing");
  // A model name that the file lacks fails the whole load, and the log line carries both the file
  // and the model name so that the bad entry can be found.
  EXPECT_EQ(object.Load(&element, 0x1u), E_FAIL);
  EXPECT_EQ(LogCount("LoadModel. File : "), 1);
  EXPECT_EQ(LogCount("NameModel = missing."), 1);
  EXPECT_EQ(object.Load(nullptr, 0u), E_FAIL);
  EXPECT_EQ(LogCount("Null memory"), 1);
}

namespace {

class TriangleObjectTest : public scene_test::CSceneModelTest {
 protected:
  void SetUp() override {
    scene_test::CSceneModelTest::SetUp();
    zelmodelfile::SModelFile file;
    file.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
    // Four triangles of areas 1, 2, 3 and 4 in the ground plane, at heights 1 to 4, apart in x.
    std::vector<Vec3> corners;
    for (int i = 0; i < 4; ++i) {
      // A right triangle with two equal legs has the area legs * legs / 2, so legs = sqrt(2 *
      // area). For i = 2 the legs are sqrt(6), about 2.45, and the area is 3. The longest leg is
      // about 2.83, so a step of 10 in x keeps the triangles apart.
      const float x = 10.0f * i, h = float(i + 1), legs = std::sqrt(2.0f * (i + 1));
      corners.insert(corners.end(), {Vec3(x, h, 0), Vec3(x + legs, h, 0), Vec3(x, h, legs)});
    }
    zelmodelfile::SModel ground = Triangles("ground", corners);
    ground.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 50, 1};
    const float last = std::sqrt(8.0f);
    // The box is the least corner followed by the greatest. The fourth triangle starts at x = 30
    // and has the longest legs, so it sets the far end in x and z.
    ground.box = std::array<float, 6>{0, 1, 0, 30 + last, 4, last};
    file.models.push_back(ground);
    m_path = WriteModel("ground.zelt", file);
  }
  void TearDown() override {
    // The mouse object is global, so the touch radius set by the picking test would otherwise
    // reach the tests that run after it.
    zelcore::GlobalMouseDestroy();
    scene_test::CSceneModelTest::TearDown();
  }
  std::wstring m_path;
};

}  // namespace

TEST_F(TriangleObjectTest, RandomPointsFollowTheAreas) {
  CTriangleObject3D object;
  ASSERT_EQ(object.LoadModel(m_path.c_str(), L"ground", 0x1), 1) << Log();
  object.SetPosition3D(Vec3(0, 0, 100));
  Vec3 p(1, 1, 1);
  // Without a region the model point is the origin, and the second argument 1 takes it to world
  // coordinates, which gives the object's position. The check after ReleaseRegion passes 0 and
  // gets the bare origin.
  EXPECT_TRUE(object.GetPoint(p, 1)) << "no region yet: the empty region's answer";
  EXPECT_EQ(p, Vec3(0, 0, 100));
  object.CreateRegion();

  // A fixed seed makes the counts repeatable. With a changing one, a correct generator would still
  // exceed the 0.001 limit in about one run of a thousand.
  zel::SRand(12345);
  const int kPoints = 10000;
  int counts[4] = {};
  for (int n = 0; n < kPoints; ++n) {
    ASSERT_TRUE(object.GetPoint(p, 1));
    // The height tells the triangle; the point must lie on it.
    const int i = int(std::lround(p.y)) - 1;
    ASSERT_TRUE(i >= 0 && i < 4) << p.y;
    // Undo the triangle's offset in x and the object's move of 100 in z. In these local
    // coordinates the long side is u + v = legs, and the small margins absorb float rounding.
    const float legs = std::sqrt(2.0f * (i + 1)), u = p.x - 10.0f * i, v = p.z - 100.0f;
    ASSERT_TRUE(u >= -1e-4f && v >= -1e-4f && u + v <= legs + 1e-4f) << p.x << ", " << p.z;
    ++counts[i];
  }
  double chi = 0;
  for (int i = 0; i < 4; ++i) {
    // The areas add up to 10, so 1000, 2000, 3000 and 4000 points are expected. Picking triangles
    // without regard to area would give about 2500 each and a sum near 3021, far over the limit.
    const double expected = kPoints * (i + 1) / 10.0;
    chi += (counts[i] - expected) * (counts[i] - expected) / expected;
  }
  EXPECT_LT(chi, 16.27) << "chi-square with 3 degrees of freedom at 0.001: " << counts[0] << " " << counts[1] << " "
                        << counts[2] << " " << counts[3];

  object.ReleaseRegion();
  EXPECT_TRUE(object.GetPoint(p, 0));
  EXPECT_EQ(p, Vec3());
}

TEST_F(TriangleObjectTest, PicksAlongTheWorldAxes) {
  CTriangleObject3D object;
  ASSERT_EQ(object.LoadModel(m_path.c_str(), L"ground", 0x1), 1);
  object.SetPosition3D(Vec3(0, 5, 0));
  float y = -7;
  // Only x and z choose the triangle; the height 99 in the input plays no part. The point is 0.2
  // inside both legs of the second triangle, whose height 2 plus the object's 5 gives 7.
  EXPECT_EQ(object.PickOrthoPointY(Vec3(10.2f, 99, 0.2f), y), 1);
  EXPECT_EQ(y, 7.0f) << "the first corner's height of the second triangle, moved by the object";
  y = -7;
  EXPECT_EQ(object.PickOrthoPointY(Vec3(5, 0, 0.5f), y), 0);
  EXPECT_EQ(y, -7.0f) << "off every triangle the output stays";
  // Along X the triangles are edges (degenerate): nothing is hit. Along Z too.
  float x = -7, z = -7;
  // The y of 6 is exactly the first triangle's world height (1 + 5), so even a line running within
  // its plane counts as a miss.
  EXPECT_EQ(object.PickOrthoPointX(Vec3(0, 6, 0.5f), x), 0);
  EXPECT_EQ(object.PickOrthoPointZ(Vec3(0.5f, 6, 0), z), 0);
  EXPECT_EQ(x, -7.0f);
  EXPECT_EQ(z, -7.0f);

  // Touch: within the mouse's radius of an edge.
  zelcore::CGlobalMouseGetInstance()->SetRadiusTouchPick(0.3f, false);
  // The point lies 0.2 outside the leg at x = 0. That misses the exact test but is within the
  // radius of 0.3 when touch is on; at 0.4 the touch test misses too.
  EXPECT_EQ(object.PickOrthoPointY(Vec3(-0.2f, 0, 0.5f), y, false), 0);
  EXPECT_EQ(object.PickOrthoPointY(Vec3(-0.2f, 0, 0.5f), y, true), 1);
  EXPECT_EQ(y, 6.0f);
  EXPECT_EQ(object.PickOrthoPointY(Vec3(-0.4f, 0, 0.5f), y, true), 0);
}

TEST(OrthoPickTest, PointInTriangleOnItsEdges) {
  const Vec2 a(0, 0), b(4, 0), c(0, 4);
  struct SCase {
    Vec2 p;
    bool inside;
  };
  // The answers follow u = x / 4 and v = y / 4 with u >= 0, v >= 0 and u + v < 1. So (2, 0) is
  // inside with v = 0, while (2, 2) is outside because its sum is exactly 1.
  const SCase cases[] = {
      {Vec2(1, 1), true},    {Vec2(2, 0), true},  // on a-b
      {Vec2(0, 2), true},                         // on a-c
      {Vec2(2, 2), false},                        // on b-c
      {Vec2(0, 0), true},    {Vec2(5, 5), false}, {Vec2(-0.01f, 1), false}, {Vec2(1, -0.01f), false},
  };
  for (const SCase& k : cases) EXPECT_EQ(zelgame::IsPointInTriangle2D(k.p, a, b, c), k.inside) << k.p.x << "," << k.p.y;
  EXPECT_FALSE(zelgame::IsPointInTriangle2D(Vec2(1, 1), a, Vec2(2, 2), Vec2(3, 3))) << "degenerate";
  EXPECT_FALSE(zelgame::IsPointInTriangle2D(Vec2(0, 0), a, a, a));
  // A distance equal to the radius still counts: (5, 0) is exactly 1 from corner b. The next point
  // (3, 3) is 2 / sqrt(2), about 1.41, from side b-c, so it needs the radius of 1.5.
  EXPECT_TRUE(zelgame::IsPointNearTriangle2D(Vec2(5, 0), a, b, c, 1.0f));
  EXPECT_TRUE(zelgame::IsPointNearTriangle2D(Vec2(3, 3), a, b, c, 1.5f));
  EXPECT_FALSE(zelgame::IsPointNearTriangle2D(Vec2(6, 6), a, b, c, 1.0f));
}

TEST_F(TriangleObjectTest, LoadingRectanglesReleaseAndTheDebugDrawing) {
  CTriangleObject3D object;
  zelxml::TiXmlElement element("Area");
  element.SetAttribute("FileName", "nowhere.zelt");
  element.SetAttribute("NameModel", "ground");
  EXPECT_EQ(object.Load(&element, m_path.c_str(), 0x9u), 0) << "the given file, not \"FileName\"\n" << Log();
  EXPECT_EQ(object.GetPosition3D(), Vec3(0, 0, 50));
  // Without a path argument the file comes from the element, so this call tries "nowhere.zelt" and
  // fails.
  EXPECT_EQ(object.Load(&element, 0x1u), E_FAIL);
  EXPECT_EQ(LogCount("LoadModel. File : nowhere.zelt NameModel = ground."), 1);
  EXPECT_EQ(object.Load(nullptr, 0x1u), E_FAIL);
  EXPECT_EQ(object.Load(nullptr, m_path.c_str(), 0x1u), E_FAIL);

  ASSERT_EQ(object.LoadModel(m_path.c_str(), 0, 0x1), 1);
  object.SetPosition3D(Vec3(100, 0, 0));
  // The box runs from (100, 1, 0) to (130 + the last legs, 4, the last legs).
  struct SCase {
    zelmath::Rect2<float> rect;
    int inside;
  };
  // Rectangles are given as left, top, right, bottom with y pointing up. The second one touches
  // the box's lower edge at y = 1 and counts as inside, although the triangle in that x range lies
  // at height 3: the box decides, not the triangles.
  const SCase cases[] = {
      {zelmath::Rect2<float>(90, 10, 110, -10), 1},
      {zelmath::Rect2<float>(120, 1, 125, 0.5f), 1},
      {zelmath::Rect2<float>(0, 10, 99, -10), 0},
      {zelmath::Rect2<float>(100, 20, 110, 10), 0},
  };
  for (const SCase& c : cases) EXPECT_EQ(object.InRect(c.rect), c.inside) << c.rect.left << " " << c.rect.top;

  // The debug triangles are drawn even while the object is invisible.
  const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0);
  object.SetVisible(0);
  ASSERT_EQ(m_render->BeginRender(), 1);
  // The two draw calls together add just two DrawPrimitive calls for four triangles, so the
  // triangles are not sent one by one.
  const int before = CountCalls("DrawPrimitive");
  EXPECT_EQ(object.Render(), 0) << Log();
  EXPECT_EQ(object.RenderEx(0, 0), 0) << Log();
  EXPECT_EQ(CountCalls("DrawPrimitive"), before + 2);
  EXPECT_EQ(m_render->EndRender(), 1);

  CTriangleObject3D copy(object);
  EXPECT_EQ(copy.GetPosition3D(), Vec3(100, 0, 0));
  float y = 0;
  EXPECT_EQ(copy.PickOrthoPointY(Vec3(100.1f, 0, 0.1f), y, false), 1);

  EXPECT_EQ(object.Release(0), 0);
  // This differs from the point object, whose Release keeps the placement. Code that reloads a
  // triangle object after Release must place it again.
  EXPECT_EQ(object.GetPosition3D(), Vec3()) << "the placement goes back to its defaults";
  EXPECT_EQ(object.PickOrthoPointY(Vec3(100.1f, 0, 0.1f), y, false), 0);
  EXPECT_EQ(copy.PickOrthoPointY(Vec3(100.1f, 0, 0.1f), y, false), 1) << "the copy keeps its triangles";
}
