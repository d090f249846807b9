// The point and triangle handles: forwarders without a manager, unloading a handle that does
// not hold the data, a triangle quad, and own copies by Clone.
#include "mesh/MeshTri.h"

#include <gtest/gtest.h>

#include "MeshTestSupport.h"
#include "mesh/BaseMeshManager.h"
#include "mesh/MeshTriInfo.h"

namespace {

using zelcore::CMeshPoint;
using zelcore::CMeshTri;
using Vec3 = zelmath::Vec3<float>;
using Tri = zelmath::Triangle3<float>;

// Point and triangle handles are tried first on their own, then against a manager that builds a
// quad from a rectangle or loads models from files written by the test. The later tests turn on
// whether two handles share one record or have one each: equal ID_Mesh values mean that a change
// to the record's points or counts is seen through both.
TEST(MeshTriTest, WithoutManager) {
  CMeshTri tri;
  EXPECT_TRUE(tri.Empty());
  // With no flags there is nothing to load, so the call succeeds even without a manager; 0x1 asks
  // for data and gets 0.
  EXPECT_EQ(tri.Load(0), 1);
  EXPECT_EQ(tri.Load(0x1), 0);
  EXPECT_EQ(tri.UnLoad(0x1), 1) << "not loaded: nothing to give back";
  EXPECT_EQ(tri.GetCountTri(), 0u);
  EXPECT_EQ(tri.GetTri(0, true), Tri());
  std::vector<Tri> list(2);
  unsigned count = 7;
  tri.GetListTri(list, count, false);
  EXPECT_EQ(count, 7u) << "unchanged without a manager";
  CMeshPoint points;
  // A point handle answers 0 here, where the triangle handle above answers 1.
  EXPECT_EQ(points.UnLoad(0x1), 0);
  EXPECT_EQ(points.GetPoint(0, false), Vec3());
  EXPECT_EQ(points.Release(0), 0);
}

class MeshTriHandleTest : public moru_test::CMeshTestBase {
 protected:
  zelcore::SMeshTriInfo* Record(const zelcore::CBaseMesh& h) {
    return dynamic_cast<zelcore::SMeshTriInfo*>(m_manager.GetMeshPoint(h.ID_Mesh));
  }
  zelcore::CBaseMeshManager m_manager;
};

TEST_F(MeshTriHandleTest, RectangleTriangleList) {
  CMeshTri quad;
  // The rectangle lies in the plane y = 0, its second axis becoming z: x runs from 0 to 20 and z
  // from 0 to 10.
  ASSERT_EQ(m_manager.CreateMesh(quad, zelmath::Rect2<float>(0, 10, 20, 0)), 0);
  EXPECT_TRUE(quad.Loaded);
  EXPECT_EQ(quad.GetCountPoint(), 4);
  EXPECT_EQ(quad.GetBox(), zelmath::AABBox3<float>(0, 0, 0, 20, 0, 10));
  ASSERT_EQ(quad.GetCountTri(), 2u);
  // Both triangles share the diagonal from (0, 0, 0) to (20, 0, 10) and wind the same way, so they
  // face the same side.
  EXPECT_EQ(quad.GetTri(0, false), Tri(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(20, 0, 10)));
  EXPECT_EQ(quad.GetTri(1, false), Tri(Vec3(20, 0, 10), Vec3(0, 0, 0), Vec3(20, 0, 0)));
}

TEST_F(MeshTriHandleTest, UnLoadOfAHandleThatHoldsNothingLeavesTheCount) {
  const std::wstring file = Write("hit.zelt", moru_test::TriangleFile());
  CMeshTri loaded;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), loaded, 0, 0x1), 0);
  CMeshTri idle;
  ASSERT_EQ(idle.Clone(loaded, 0), 0);
  idle.Loaded = 0;  // shares the record without holding its data
  // Set to exactly one holder, so a wrong decrement by idle would show as 0.
  Record(loaded)->iLoadVertex = 1;
  EXPECT_EQ(idle.UnLoad(0x1), 1);
  EXPECT_EQ(Record(loaded)->iLoadVertex, 1);
  EXPECT_EQ(Record(loaded)->Points.size(), 4u);
}

TEST_F(MeshTriHandleTest, CloneMakesAnIndependentRecord) {
  const std::wstring file = Write("hit.zelt", moru_test::TriangleFile());
  CMeshTri source;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), source, L"Hit", 0x1), 0);
  CMeshTri own;
  // The flag 0x20000 asks for a separate record, whereas the Clone with 0 in the previous test
  // shares the source's.
  ASSERT_EQ(own.Clone(source, 0x20000), 0);
  ASSERT_NE(own.ID_Mesh, source.ID_Mesh);
  EXPECT_EQ(own.GetCountTri(), 2u);
  EXPECT_EQ(own.GetNameModel(), std::wstring(L"Hit"));
  EXPECT_TRUE(own.Loaded);
  // Written straight into the clone's record; the source must still give the file's (1, 2, 3) for
  // that point.
  Record(own)->Points[1] = Vec3(-1, -1, -1);
  EXPECT_EQ(source.GetPoint(1, false), Vec3(1, 2, 3));
  // Cloning a handle from itself changes nothing.
  const int id = own.ID_Mesh;
  EXPECT_EQ(own.Clone(own, 0x1), 0);
  EXPECT_EQ(own.ID_Mesh, id);
  // A point handle shares a point record.
  const std::wstring points = Write("spots.zelp", moru_test::PointFile());
  CMeshPoint spots, copy;
  ASSERT_EQ(m_manager.LoadMesh(points.c_str(), spots, L"Spots", 0x1), 0);
  // Plain assignment attaches to the same record, so both handles report the ten points of Spots.
  copy = spots;
  EXPECT_EQ(copy.ID_Mesh, spots.ID_Mesh);
  EXPECT_EQ(copy.GetCountPoint(), 10);
}

}  // namespace
