// The geometry region (area weights, the triangle search, thinning by a reference area) and
// the scene light that owns one light of the render system.
#include <gtest/gtest.h>

#include <vector>

#include "SceneModelFixture.h"
#include "SceneTestSupport.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "mesh/MeshTri.h"
#include "scene/GameLight.h"
#include "scene/GeometryRegion3D.h"

using scene_test::Vec3;
using zelgame::CGeometryRegion3D;

namespace {

// Opens the weights, the counter and the search.
class CRegionProbe : public CGeometryRegion3D {
 public:
  const std::vector<float>& Weights() const { return m_weights; }
  float Counter() const { return m_counter; }
  // Gives the index of the first weight strictly greater than t, or the last index when there is
  // none, so the result can always index a triangle of a filled region.
  size_t Find(float t) const { return FindTriangle(t); }
};

class GeometryRegionTest : public scene_test::CSceneModelTest {
 protected:
  // Two triangles of areas 1 and 3 in the ground plane: total 4.
  void LoadOneAndThree(zelcore::CMeshTri& model) {
    zelmodelfile::SModelFile file;
    file.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
    // Both are right triangles: legs 2 and 1 give the area 1, legs 3 and 2 give 3. The gap in x
    // lets a test tell which triangle a point came from.
    file.models.push_back(Triangles("area", {Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(0, 0, 1),  //
                                             Vec3(10, 0, 0), Vec3(13, 0, 0), Vec3(10, 0, 2)}));
    const std::wstring path = WriteModel("area.zelt", file);
    // A failed ASSERT leaves just this helper and not the test that called it, so the tests check
    // the result of CreateRegion before going on.
    ASSERT_EQ(m_render->LoadMesh(path.c_str(), model, L"area", 0x1), 0) << Log();
  }
};

}  // namespace

TEST_F(GeometryRegionTest, WeightsAreCumulativeAndTheSearchWantsAGreaterWeight) {
  zelcore::CMeshTri model;
  LoadOneAndThree(model);
  CRegionProbe region;
  EXPECT_TRUE(region.Empty());
  ASSERT_EQ(region.CreateRegion(model), 1);
  EXPECT_FALSE(region.Empty());
  EXPECT_FLOAT_EQ(region.GetTotalArea(), 4.0f);
  ASSERT_EQ(region.Weights().size(), 2u);
  // Each weight is the running area divided by the total: 1 / 4 = 0.25, then (1 + 3) / 4 = 1. The
  // last is compared exactly, since it must close the range at 1.
  EXPECT_FLOAT_EQ(region.Weights()[0], 0.25f);
  EXPECT_EQ(region.Weights()[1], 1.0f);
  EXPECT_EQ(region.Find(0.0f), 0u);
  EXPECT_EQ(region.Find(0.2499f), 0u);
  // A value equal to a weight belongs to the next triangle. The first one therefore covers 0 up to
  // but not including 0.25, which is its exact share.
  EXPECT_EQ(region.Find(0.25f), 1u);
  EXPECT_EQ(region.Find(1.0f), 1u) << "the last when none is greater";

  // Every point lies on one of the two triangles.
  zel::SRand(7);
  int inFirst = 0;
  for (int i = 0; i < 2000; ++i) {
    Vec3 p(9, 9, 9);
    ASSERT_TRUE(region.GenPoint(p));
    EXPECT_EQ(p.y, 0.0f);
    // Each coordinate is divided by the leg along it, so the long side is where the sum reaches 1.
    // The extra 0.0001 allows for rounding.
    const bool first = p.x >= 0 && p.z >= 0 && p.x / 2 + p.z <= 1.0001f;
    const bool second = p.x >= 10 && p.z >= 0 && (p.x - 10) / 3 + p.z / 2 <= 1.0001f;
    EXPECT_TRUE(first || second) << p.x << ", " << p.z;
    inFirst += first;
  }
  // The standard deviation of this share is sqrt(0.25 * 0.75 / 2000), about 0.0097, so 0.04 leaves
  // roughly four deviations.
  EXPECT_NEAR(inFirst / 2000.0, 0.25, 0.04);

  // An empty model changes nothing; Release empties the region.
  zelcore::CMeshTri empty;
  // The 0 means that nothing was built, and the region made before stays in use; a caller that
  // wants it gone has to call Release.
  EXPECT_EQ(region.CreateRegion(empty), 0);
  EXPECT_FALSE(region.Empty());
  region.Release();
  EXPECT_TRUE(region.Empty());
  Vec3 origin(5, 5, 5);
  EXPECT_TRUE(region.GenPoint(origin));
  EXPECT_EQ(origin, Vec3()) << "an empty region answers the origin";
  model.Release(1);
}

TEST_F(GeometryRegionTest, ThinningByAReferenceArea) {
  zelcore::CMeshTri model;
  LoadOneAndThree(model);
  struct SCase {
    float reference;
    std::vector<bool> given;  // calls 1, 2, ...
  };
  // The ratio is the reference area over the region's total of 4. The expected answers fit a
  // counter that grows by 1 per call and, on reaching the ratio, gives a point and drops by the
  // ratio. For 2.5 it runs 1, 2, 3 (point, 0.5 left), 1.5, 2.5 (point, 0 left), 1, 2, 3 (point).
  const SCase cases[] = {
      {10.0f, {false, false, true, false, true, false, false, true}},  // ratio 2.5
      {3.0f, {true, true, true, true}},                                // ratio 0.75: no thinning
      {0.0f, {true, true, true}},
      {8.0f, {false, true, false, true}},  // ratio 2
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.reference);
    // A fresh region for each case, because the counter carries over from call to call.
    CRegionProbe region;
    ASSERT_EQ(region.CreateRegion(model), 1);
    region.SetEtalonPloshad(c.reference);
    for (size_t call = 0; call < c.given.size(); ++call) {
      Vec3 p;
      EXPECT_EQ(region.GenPoint(p), c.given[call]) << "call " << call + 1;
      // The remainder 3 - 2.5 = 0.5 must be kept. Starting again from 0 would give a point every
      // third call and miss the one at call 5.
      if (c.reference == 10.0f && call == 2) {
        EXPECT_FLOAT_EQ(region.Counter(), 0.5f);
      }
    }
  }
  // Before any region the total area is 0: a reference area holds every point back.
  CRegionProbe none;
  // Without a reference area an empty region answers true and the origin; setting one turns that
  // answer into false.
  none.SetEtalonPloshad(1.0f);
  for (int i = 0; i < 5; ++i) {
    Vec3 p;
    EXPECT_FALSE(none.GenPoint(p));
  }
  model.Release(1);
}

TEST_F(GeometryRegionTest, ASingleTriangleAndCopies) {
  zelmodelfile::SModelFile file;
  file.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
  file.models.push_back(Triangles("one", {Vec3(0, 1, 0), Vec3(0, 1, 4), Vec3(4, 1, 0)}));
  const std::wstring path = WriteModel("one.zelt", file);
  zelcore::CMeshTri model;
  ASSERT_EQ(m_render->LoadMesh(path.c_str(), model, L"one", 0x1), 0) << Log();
  CRegionProbe region;
  ASSERT_EQ(region.CreateRegion(model), 1);
  ASSERT_EQ(region.Weights().size(), 1u);
  EXPECT_EQ(region.Weights()[0], 1.0f);
  // The copy must hold its own triangles and weights, since the source is released before the copy
  // is used.
  CGeometryRegion3D copy = region;
  region.Release();
  Vec3 p;
  EXPECT_TRUE(copy.GenPoint(p));
  EXPECT_EQ(p.y, 1.0f);
  EXPECT_LE(p.x + p.z, 4.0001f) << "never outside its triangle";
  model.Release(1);
}

class GameLightTest : public moru_test::CRenderSystemTest {
 protected:
  // A fatal failure in SetUp makes the test framework skip the test body, so no test runs without
  // a working render system.
  void SetUp() override { ASSERT_TRUE(InitRecording(64, 48)); }
};

TEST_F(GameLightTest, InitCreatesTheLightAndReleaseDeletesIt) {
  zelgame::CGameLight light;
  EXPECT_EQ(light.Enable(true), 0) << "no light yet";
  EXPECT_EQ(light.Init(L"sun"), 1);
  EXPECT_STREQ(light.GetName(), L"sun");
  const int id = light.Light.GetID();
  EXPECT_GE(id, 0);
  EXPECT_EQ(light.Enable(true), 1);
  EXPECT_TRUE(light.Light.IsEnable());
  EXPECT_EQ(light.Init(L"moon"), 1) << "a second Init replaces the light";
  // The same id can come back only if the old light is deleted before the new one is created; in
  // the other order the old id would still be taken.
  EXPECT_EQ(light.Light.GetID(), id) << "the freed id is taken again";

  zelgame::CGameLight copy(light);
  EXPECT_STREQ(copy.GetName(), L"moon");
  // The id is not shared with the copy, because two objects owning one light would both try to
  // delete it.
  EXPECT_EQ(copy.Light.GetID(), -1) << "a copy has no light until Init";
  EXPECT_EQ(copy.Enable(true), 0);
  zelgame::CGameLight assigned;
  assigned = light;
  EXPECT_EQ(assigned.Light.GetID(), -1) << "assignment copies a light only into one that exists";

  EXPECT_EQ(light.Release(0), 0);
  EXPECT_EQ(light.Light.GetID(), -1);
  EXPECT_EQ(light.Enable(true), 0);
  zelxml::TiXmlElement element("Light");
  // From here on the object has no light, so these calls must cope with that, and Update with a
  // null second argument too.
  EXPECT_EQ(light.Load(&element, 0u), 0);
  EXPECT_EQ(light.Render(), 0);
  EXPECT_EQ(light.Update(0.1f, nullptr), 0);
}
