// The mesh manager: IDs and their reuse, sharing by handle copies, load counts that free the
// vertex data at the last unload, loading failures, quads, own copies by Clone, and the point,
// triangle and sub-mesh queries.
#include "mesh/BaseMeshManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "MeshTestSupport.h"
#include "mesh/Mesh.h"
#include "mesh/MeshInfo.h"
#include "mesh/MeshTri.h"
#include "mesh/MeshTriInfo.h"
#include "render/VertexBuffer.h"

namespace {

using moru_test::BufferFloats;

using namespace zelmodelfile;
using zelcore::CBaseMeshManager;
using zelcore::CMesh;
using zelcore::CMeshPoint;
using zelcore::CMeshTri;
using zelcore::SMeshInfo;
using zelcore::SMeshTriInfo;
using Vec3 = zelmath::Vec3<float>;
using Tri = zelmath::Triangle3<float>;


// Fixture for the manager tests: handles such as CMesh and CMeshTri carry an ID, and the manager
// keeps the record behind it. The tests act through handles and then look into the record, where
// RefCount counts the handles and iLoadVertex counts those that hold the vertex data. Copying a
// handle raises the counts, releasing or destroying it lowers them, and the data and the record go
// at different moments, which is what most of the tests pin down.
class BaseMeshManagerTest : public moru_test::CMeshTestBase {
 protected:
  // Looks the record up by ID on each call. The pointer belongs to the manager and is good only
  // while the record exists, so tests ask again instead of keeping it across a release.
  zelcore::SBaseMeshInfo* Record(const zelcore::CBaseMesh& h) { return m_manager.GetMeshPoint(h.ID_Mesh); }
  // The cast gives null when the record is of another kind. The tests use the result without a
  // check, so this is for handles loaded from triangle files only.
  SMeshTriInfo* TriRec(const zelcore::CBaseMesh& h) { return dynamic_cast<SMeshTriInfo*>(Record(h)); }
  SMeshInfo* Mesh(const zelcore::CBaseMesh& h) { return dynamic_cast<SMeshInfo*>(Record(h)); }
  // Writes the file and returns its path. It has the same name as moru_test::TriangleFile, which
  // returns the description of the file, so tests that want to change the description first must
  // write the namespace.
  std::wstring TriangleFile() { return Write("hit.zelt", moru_test::TriangleFile()); }

  // Declared last: handles of the tests are destroyed before it.
  CBaseMeshManager m_manager;
};

TEST_F(BaseMeshManagerTest, IdsAreReusedLastFreedFirst) {
  CMesh a, b, c, d;
  ASSERT_EQ(m_manager.CreateMesh(a), 0);
  ASSERT_EQ(m_manager.CreateMesh(b), 0);
  ASSERT_EQ(m_manager.CreateMesh(c), 0);
  EXPECT_EQ(a.ID_Mesh, 0);
  EXPECT_EQ(b.ID_Mesh, 1);
  EXPECT_EQ(c.ID_Mesh, 2);
  // Freed in the order 1, 0, the IDs come back as 0, 1. The third new mesh finds no freed ID left
  // and gets 3, because c still holds 2. An ID kept after its release can therefore soon name a
  // different record.
  EXPECT_EQ(b.Release(0), 0);
  EXPECT_EQ(a.Release(0), 0);
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(m_manager.GetCountRecords(), 1u);
  ASSERT_EQ(m_manager.CreateMesh(d), 0);
  EXPECT_EQ(d.ID_Mesh, 0);
  ASSERT_EQ(m_manager.CreateMesh(a), 0);
  EXPECT_EQ(a.ID_Mesh, 1);
  ASSERT_EQ(m_manager.CreateMesh(b), 0);
  EXPECT_EQ(b.ID_Mesh, 3);
}

TEST_F(BaseMeshManagerTest, CopiesShareTheRecordAndTheLastReleaseFreesIt) {
  const std::wstring file = TriangleFile();
  // Held by pointer so that the handle can be destroyed in the middle of the test; reset() then
  // shows that the destructor alone gives back the last share.
  auto first = std::make_unique<CMeshTri>();
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), *first, L"Hit", 0x1), 0);
  EXPECT_TRUE(first->Loaded);
  EXPECT_EQ(first->CountPoint, 4);
  EXPECT_EQ(first->GetFileName(), std::wstring(L"hit.zelt"));
  const int id = first->ID_Mesh;
  {
    CMeshTri copy(*first);
    CMeshTri assigned;
    assigned = *first;
    EXPECT_EQ(copy.ID_Mesh, id);
    EXPECT_EQ(assigned.ID_Mesh, id);
    EXPECT_TRUE(assigned.Loaded);
    EXPECT_EQ(Record(*first)->RefCount, 3);
    // Copying a handle that holds the point data also counts as a load, so three handles make
    // three loads. If copies were not counted, the first unload would free data that the others
    // still use.
    EXPECT_EQ(Record(*first)->iLoadVertex, 3);
    // Self-assignment keeps the share (through a reference, as callers reach it).
    zelcore::CMeshTri& same = assigned;
    assigned = same;
    EXPECT_EQ(Record(*first)->RefCount, 3);
  }
  // Leaving the block destroyed copy and assigned, and each took back one share and one load. The
  // points stay because first still holds them.
  EXPECT_EQ(Record(*first)->RefCount, 1);
  EXPECT_EQ(TriRec(*first)->Points.size(), 4u);
  EXPECT_TRUE(first->Loaded);
  EXPECT_EQ(first->GetCountTri(), 2u);
  first.reset();
  EXPECT_EQ(m_manager.GetCountRecords(), 0u);
  // The freed ID is the next one given out.
  CMesh next;
  ASSERT_EQ(m_manager.CreateMesh(next), 0);
  EXPECT_EQ(next.ID_Mesh, id);
}

TEST_F(BaseMeshManagerTest, TwoLoadsOfOneModelGiveTwoRecords) {
  const std::wstring file = TriangleFile();
  CMeshTri a, b;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), a, L"Pad", 0x1), 0);
  // The same model is asked for once by name and once by number, Pad being number 1. The manager
  // still makes a second record, so sharing comes from copying a handle and not from loading the
  // same model again.
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), b, 1, 0x1), 0);
  EXPECT_NE(a.ID_Mesh, b.ID_Mesh);
  EXPECT_EQ(b.GetNameModel(), std::wstring(L"Pad"));
  // A record with lock flags set is deleted with its last handle, as the count after a.Release
  // shows. One with flags 0 stays on; FreeNullMemoryDeletesRecordsNoHandleHolds covers that case.
  EXPECT_EQ(Record(a)->LockFlags, 0x20000u);
  a.Release(0);
  EXPECT_EQ(m_manager.GetCountRecords(), 1u);
  EXPECT_EQ(b.GetCountTri(), 1u);
}

TEST_F(BaseMeshManagerTest, PointDataIsFreedOnlyAtTheLastUnload) {
  const std::wstring file = TriangleFile();
  CMeshTri first;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), first, L"Hit", 0), 0);
  EXPECT_FALSE(first.Loaded);
  EXPECT_TRUE(TriRec(first)->Points.empty());
  // Load and UnLoad on a handle return 1 for success, whereas the manager's LoadMesh returns 0.
  EXPECT_EQ(first.Load(0x1), 1);
  EXPECT_TRUE(first.Loaded);
  EXPECT_EQ(TriRec(first)->Points.size(), 4u);
  EXPECT_EQ(Record(first)->iLoadVertex, 1);
  // A second Load of the same handle counts nothing.
  first.Load(0x1);
  // The handle's own Loaded mark prevents double counting. Were it counted twice, one UnLoad would
  // leave the count at 1 and the points would never be freed.
  EXPECT_EQ(Record(first)->iLoadVertex, 1);

  CMeshTri second(first);
  EXPECT_EQ(Record(first)->iLoadVertex, 2);
  EXPECT_EQ(first.UnLoad(0x1), 1);
  EXPECT_FALSE(first.Loaded);
  EXPECT_EQ(TriRec(first)->Points.size(), 4u) << "freed while another handle holds it";
  // This call returns 1 as well, but first gave its hold back one line earlier. Lowering the count
  // again would bring it to 0 and free the points under second.
  EXPECT_EQ(first.UnLoad(0x1), 1) << "a handle that does not hold the data gives nothing back";
  EXPECT_EQ(Record(first)->iLoadVertex, 1);
  EXPECT_EQ(second.UnLoad(0x1), 1);
  EXPECT_TRUE(TriRec(first)->Points.empty());
  EXPECT_TRUE(TriRec(first)->Tris.empty());
  EXPECT_EQ(first.GetTri(0, false), Tri()) << "no triangle once the data is freed";
  EXPECT_EQ(second.Load(0x1), 1);
  // The points are checked through first although second did the loading: both handles share one
  // record, while Loaded belongs to the handle.
  EXPECT_EQ(TriRec(first)->Points.size(), 4u) << "read again from the file";
}

TEST_F(BaseMeshManagerTest, MeshVertexBuffersAreFreedOnlyAtTheLastUnload) {
  // Vertex buffers need the render system, so it is started before the load;
  // QuadWithoutRenderSystemDevice shows the failure without it.
  ASSERT_TRUE(StartRender());
  const std::wstring file = Write("lamp.zelm", moru_test::MeshFile());
  CMesh first;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), first, L"Lamp", 0x1), 0);
  EXPECT_TRUE(first.Loaded);
  EXPECT_EQ(first.GetVertexCount(), 15);
  EXPECT_EQ(first.GetFacesCount(), 5);
  EXPECT_EQ(first.GetSubMeshCount(), 2);
  // Finds the buffer anew on each call, so it does not matter whether unloading and loading
  // replace the buffer objects. The return type is written out because a lambda would otherwise
  // return a copy of the buffer.
  const auto bufferOf = [&]() -> zelcore::CVertexBuffer& { return Mesh(first)->SubMeshes[1].VertexBuffers[0]; };
  {
    CMesh copy = first;
    EXPECT_EQ(Record(first)->iLoadVertex, 2);
    // The count goes from 2 to 1 and the copy keeps the buffers alive. They are freed when the
    // block ends and the copy is destroyed, with no UnLoad called on it.
    EXPECT_EQ(first.UnLoad(0x1), 1);
    EXPECT_FALSE(bufferOf().Empty());
  }
  EXPECT_TRUE(bufferOf().Empty()) << "the copy's release was the last hold";
  EXPECT_EQ(first.Load(0x1), 1);
  ASSERT_FALSE(bufferOf().Empty());
  // The second sub-mesh begins at vertex 6 of the model, so a first value of 6 shows that the
  // right run of vertices was read again.
  EXPECT_FLOAT_EQ(BufferFloats(bufferOf())[0], 6.0f);
}

// A model read without its vertex data (as scenes and effect objects load theirs, placed only)
// gets the same buffers as one read with them when a handle then loads it.
TEST_F(BaseMeshManagerTest, AModelReadWithoutVertexDataGetsItsBuffersAtTheHandlesLoad) {
  ASSERT_TRUE(StartRender());
  const std::wstring file = Write("lamp.zelm", moru_test::MeshFile());
  CMesh reference;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), reference, L"Lamp", 0x1), 0);
  // None of these values contains 0x1, the flag for vertex data, so all three loads leave the
  // handle without it.
  for (const uint32_t flags : {0x0u, 0x8u, 0x10008u}) {
    SCOPED_TRACE(flags);
    CMesh mesh;
    ASSERT_EQ(m_manager.LoadMesh(file.c_str(), mesh, L"Lamp", flags), 0);
    EXPECT_FALSE(mesh.Loaded);
    // Accepts either form of having no data: a sub-mesh without buffer objects, or with buffer
    // objects that are empty.
    for (const zelcore::CSubMesh& sub : Mesh(mesh)->SubMeshes) {
      for (const zelcore::CVertexBuffer& buffer : sub.VertexBuffers) EXPECT_TRUE(buffer.Empty());
    }
    EXPECT_EQ(mesh.Load(0x1), 1);
    EXPECT_TRUE(mesh.Loaded);
    // Stays valid through the UnLoad and Load at the end of the loop, since those change the
    // contents of the record while mesh keeps the record itself.
    const SMeshInfo& made = *Mesh(mesh);
    const SMeshInfo& wanted = *Mesh(reference);
    ASSERT_EQ(made.SubMeshes.size(), wanted.SubMeshes.size());
    for (size_t k = 0; k < made.SubMeshes.size(); ++k) {
      // Stops the test on a difference in number, as the loop below uses one index for both lists
      // and would run past the end of the shorter one.
      ASSERT_EQ(made.SubMeshes[k].VertexBuffers.size(), wanted.SubMeshes[k].VertexBuffers.size()) << k;
      for (size_t b = 0; b < made.SubMeshes[k].VertexBuffers.size(); ++b) {
        zelcore::CVertexBuffer& got = const_cast<zelcore::CVertexBuffer&>(made.SubMeshes[k].VertexBuffers[b]);
        zelcore::CVertexBuffer& want = const_cast<zelcore::CVertexBuffer&>(wanted.SubMeshes[k].VertexBuffers[b]);
        ASSERT_FALSE(got.Empty()) << k << " " << b;
        // The contents are compared and not the buffer IDs: the two meshes are separate records
        // with buffers of their own.
        EXPECT_EQ(BufferFloats(got), BufferFloats(want)) << k << " " << b;
      }
    }
    // Let go and loaded again, the buffers are made once more.
    EXPECT_EQ(mesh.UnLoad(0x1), 1);
    EXPECT_TRUE(made.SubMeshes[0].VertexBuffers[0].Empty());
    EXPECT_EQ(mesh.Load(0x1), 1);
    EXPECT_FALSE(made.SubMeshes[0].VertexBuffers[0].Empty());
  }
}

TEST_F(BaseMeshManagerTest, FailedLoadsLeaveTheHandleEmpty) {
  const std::wstring file = TriangleFile();
  CMeshTri tri;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), tri, 0, 0x1), 0);
  // The file has three models, so number 3 does not exist. The handle held model 0 before the
  // call, and the failed load takes that away too: the record count drops to 0 and the old model
  // is not kept.
  EXPECT_EQ(m_manager.LoadMesh(file.c_str(), tri, 3, 0x1), E_FAIL);
  EXPECT_TRUE(tri.Empty());
  EXPECT_EQ(m_manager.GetCountRecords(), 0u);
  EXPECT_TRUE(LogHas("LoadMesh. failed load mesh file"));

  CMesh mesh;
  EXPECT_EQ(m_manager.LoadMeshEx(L"", mesh, nullptr, 0, 0), E_FAIL);
  EXPECT_TRUE(LogHas("LoadMeshEx. Invalid file name."));
  // An empty name and a null name are both refused with E_FAIL, so callers may pass on a name they
  // were never given.
  EXPECT_EQ(m_manager.LoadMeshEx(nullptr, mesh, L"x", 0, 0), E_FAIL);
  EXPECT_TRUE(mesh.Empty());

  m_manager.SetTypeManagedFiles(0);
  const std::wstring missing = moru_test::Wide(m_dir / "missing.zelm");
  EXPECT_EQ(m_manager.LoadMesh(missing.c_str(), mesh, 0, 0), E_FAIL);
  EXPECT_TRUE(LogHas("LoadMeshEx. No find file"));
  EXPECT_EQ(m_manager.GetCountRecords(), 0u);
}

TEST_F(BaseMeshManagerTest, ReleaseInvalidatesHandles) {
  CMesh mesh;
  ASSERT_EQ(m_manager.CreateMesh(mesh), 0);
  // Releasing the manager deletes the records even though a handle still points at one. The handle
  // keeps its old ID, and calls through it must cope with a record that is gone: the count is 0
  // and Release reports E_FAIL.
  EXPECT_EQ(m_manager.Release(), 0);
  EXPECT_EQ(m_manager.GetCountRecords(), 0u);
  EXPECT_EQ(mesh.GetSubMeshCount(), 0);
  EXPECT_EQ(mesh.Release(0), E_FAIL);
  EXPECT_TRUE(LogHas("DeleteMesh. Invalid ID Mesh. ID = 0"));
  // The handle could not give its share back; it is emptied without the manager.
  mesh.Manager = nullptr;
}

TEST_F(BaseMeshManagerTest, RectangleQuadHasTheSixVerticesAndBox) {
  ASSERT_TRUE(StartRender());
  CMesh quad;
  // The first and third numbers are the x limits and the second and fourth the z limits, so the
  // quad lies flat at y = 0, from 0 to 20 in x and from 0 to 10 in z.
  ASSERT_EQ(m_manager.CreateMesh(quad, zelmath::Rect2<float>(0, 10, 20, 0)), 0);
  EXPECT_TRUE(quad.Loaded);
  EXPECT_FALSE(quad.TextureLoaded);
  EXPECT_EQ(quad.GetVertexCount(), 6);
  EXPECT_EQ(quad.GetFacesCount(), 2);
  EXPECT_EQ(quad.GetBox(), zelmath::AABBox3<float>(0, 0, 0, 20, 0, 10));
  SMeshInfo* record = Mesh(quad);
  ASSERT_EQ(record->SubMeshes.size(), 1u);
  // The same flags that LockMesh sets: a quad made from numbers has no model file behind it that
  // it could be found by.
  EXPECT_EQ(record->LockFlags, 0x2ff00u);
  ASSERT_EQ(record->SubMeshes[0].VertexBuffers.size(), 1u);
  EXPECT_EQ(record->SubMeshes[0].GetStride(), 12u);
  const std::vector<float> v = BufferFloats(record->SubMeshes[0].VertexBuffers[0]);
  // Two triangles of three corners, 18 floats in all. Both contain (0, 0, 0) and (20, 0, 10), the
  // diagonal they share, and those corners are stored twice because no index list is used.
  const std::vector<float> expected = {0, 0, 10, 0, 0, 0, 20, 0, 10, 20, 0, 10, 0, 0, 0, 20, 0, 0};
  EXPECT_EQ(v, expected);
  EXPECT_NE(record->SubMeshes[0].Material.DeclarationID, -1) << "the XYZ declaration";
  // Works on a copy of the sub-mesh, so setting its vertex count to 0 leaves the record alone. The
  // stride is reported as 0 in that case, which a caller must not divide by.
  zelcore::CSubMesh noVertices = record->SubMeshes[0];
  noVertices.CountVertexSub = 0;
  EXPECT_EQ(noVertices.GetStride(), 0u) << "a buffer but no vertices";
}

TEST_F(BaseMeshManagerTest, QuadWithoutRenderSystemDevice) {
  // No vertex-buffer manager: the quad cannot be made and no record is left.
  CMesh quad;
  // The record is created before the buffer can fail, so the failure path has to take it away
  // again; the handle must be empty and the manager must hold 0 records afterwards.
  EXPECT_EQ(m_manager.CreateMesh(quad, zelmath::Rect2<float>(0, 1, 1, 0)), E_FAIL);
  EXPECT_TRUE(LogHas("Create vertex buffer for mesh."));
  EXPECT_TRUE(quad.Empty());
  EXPECT_EQ(m_manager.GetCountRecords(), 0u);
}

TEST_F(BaseMeshManagerTest, CloneWithFlag100GivesOwnVertexBuffers) {
  ASSERT_TRUE(StartRender());
  const std::wstring file = Write("lamp.zelm", moru_test::MeshFile());
  CMesh source;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), source, L"Lamp", 0x1), 0);
  // Set before cloning, so that the 1.0 found in the clone proves the alpha was left behind and
  // not merely never changed.
  source.SetAlphaAll(0.25f);
  CMesh own, shared;
  ASSERT_EQ(m_manager.CloneMesh(source, own, 0x100), 0);
  // Without 0x100 the clone gets a record of its own but uses the same vertex buffers as the
  // source, so a write to the vertices of one shows in the other.
  ASSERT_EQ(m_manager.CloneMesh(source, shared, 0x1), 0);
  EXPECT_NE(own.ID_Mesh, source.ID_Mesh);
  EXPECT_FLOAT_EQ(own.GetAlphaAll(), 1.0f) << "0x200 not given";
  EXPECT_TRUE(own.Loaded);
  EXPECT_EQ(Record(own)->RefCount, 1);
  EXPECT_EQ(Record(own)->LockFlags, 0x100u);
  EXPECT_EQ(Record(own)->iLoadVertex, 1);
  zelcore::CVertexBuffer& from = Mesh(source)->SubMeshes[1].VertexBuffers[0];
  zelcore::CVertexBuffer& copied = Mesh(own)->SubMeshes[1].VertexBuffers[0];
  zelcore::CVertexBuffer& sharedBuffer = Mesh(shared)->SubMeshes[1].VertexBuffers[0];
  // A buffer is identified by its heap and its part of that heap together. The own copy may lie in
  // the same heap, so it is enough that one of the two IDs differs; sharing means that both agree.
  EXPECT_FALSE(copied.HeapID == from.HeapID && copied.SubBufferID == from.SubBufferID);
  EXPECT_TRUE(sharedBuffer.HeapID == from.HeapID && sharedBuffer.SubBufferID == from.SubBufferID);
  EXPECT_EQ(BufferFloats(copied), BufferFloats(from));
  // Writing into the own copy leaves the source as it was.
  float zero[6] = {};
  ASSERT_TRUE(copied.SetData(0, zero, sizeof zero));
  EXPECT_FLOAT_EQ(BufferFloats(from)[0], 6.0f);
  // The source goes; the copy keeps its buffers.
  source.Release(0);
  EXPECT_FALSE(copied.Empty());
  EXPECT_EQ(own.GetSubMeshCount(), 2);

  CMesh keepAlpha;
  shared.SetAlphaAll(0.75f);
  // 0x200 carries the overall alpha over. 0.75 differs from the default 1 and from the 0.25 set
  // earlier, so the value can only come from shared.
  ASSERT_EQ(m_manager.CloneMesh(shared, keepAlpha, 0x200), 0);
  EXPECT_FLOAT_EQ(keepAlpha.GetAlphaAll(), 0.75f);
}

TEST_F(BaseMeshManagerTest, ClonedTriangleListIsIndependent) {
  const std::wstring file = TriangleFile();
  CMeshTri source, copy;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), source, L"Hit", 0x1), 0);
  // The target handle has never been attached to a manager; Clone connects it through the source,
  // which must therefore be a handle in use.
  ASSERT_EQ(copy.Clone(source, 0x1), 0);
  EXPECT_NE(copy.ID_Mesh, source.ID_Mesh);
  EXPECT_EQ(copy.GetCountTri(), 2u);
  std::vector<Tri> a(2), b(2);
  // The counts go in as the room available and come out as the number written, so they have to be
  // set before each call.
  unsigned na = 2, nb = 2;
  source.GetListTri(a, na, false);
  copy.GetListTri(b, nb, false);
  EXPECT_EQ(a, b);
  source.Release(0);
  // Compared with the triangle fetched before the release, because the source can no longer be
  // asked. A clone that shared the points would have lost them here.
  EXPECT_EQ(copy.GetTri(1, false), b[1]);
}

TEST_F(BaseMeshManagerTest, FreeNullMemoryDeletesRecordsNoHandleHolds) {
  CMesh kept, dropped;
  ASSERT_EQ(m_manager.CreateMesh(kept), 0);
  ASSERT_EQ(m_manager.CreateMesh(dropped), 0);
  const int id = dropped.ID_Mesh;
  // A shared-by-name record stays after its last handle lets go, until FreeNullMemory.
  Record(dropped)->LockFlags = 0;
  EXPECT_EQ(dropped.Release(0), 0);
  EXPECT_EQ(m_manager.GetCountRecords(), 2u);
  EXPECT_EQ(m_manager.FreeNullMemory(), 0);
  EXPECT_EQ(m_manager.GetCountRecords(), 1u);
  EXPECT_EQ(kept.GetSubMeshCount(), 0);
  CMesh next;
  ASSERT_EQ(m_manager.CreateMesh(next), 0);
  // The ID is given back when the record is deleted, not when the last handle lets go, so it is
  // free for reuse only now.
  EXPECT_EQ(next.ID_Mesh, id);
}

TEST_F(BaseMeshManagerTest, LoaderForwards) {
  const std::wstring file = TriangleFile();
  EXPECT_EQ(m_manager.GetCountModel(file.c_str()), 3u);
  EXPECT_TRUE(m_manager.IsFileModel(file.c_str(), L"Rim"));
  // Room for one name in a file of three models: the count returned is 1, the number written, as
  // when the loader is asked directly.
  std::vector<std::wstring> names(1);
  uint32_t count = 0;
  EXPECT_EQ(m_manager.GetListNameModel(file.c_str(), names, count), 1);
  EXPECT_EQ(count, 1u);
  zelmath::AABBox3<float> box;
  EXPECT_EQ(m_manager.GetAABBox(box, file.c_str(), L"Hit"), 1);
  EXPECT_EQ(box, zelmath::AABBox3<float>(0, 0, 0, 7, 8, 9));
}

// ---- queries ----

TEST_F(BaseMeshManagerTest, PointQueriesWriteOnlyWhatFits) {
  const std::wstring file = Write("spots.zelp", moru_test::PointFile());
  CMeshPoint spots;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), spots, L"Spots", 0x1), 0);
  std::vector<Vec3> five(5);
  unsigned count = 100;
  // The smaller of the count and the size of the vector wins: 100 are asked for, five fit, five
  // are written, and the count is corrected to 5.
  spots.GetListPoint(five, count, false);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(five[4], Vec3(4, 8, -4));
  EXPECT_EQ(spots.GetPoint(10, false), Vec3()) << "number equal to CountPoint";
  // With true the model's transform is applied. It moves y by 7, so point 2, stored as (2, 4, -2),
  // comes out as (2, 11, -2).
  EXPECT_EQ(spots.GetPoint(2, true), Vec3(2, 4 + 7, -2)) << "moved by the transform";
  Vec3 array[3];
  count = 3;
  // A plain array does not carry its size, so the count is the only limit here and must not be
  // larger than the array.
  spots.GetListPoint(array, count, true);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(array[1], Vec3(1, 9, -1));
  count = 4;
  // The cast selects the form that takes a pointer. A null list and an unknown ID both end with a
  // count of 0, so a caller's loop over the results simply does not run.
  m_manager.GetListPoint(spots.ID_Mesh, static_cast<Vec3*>(nullptr), count, false);
  EXPECT_EQ(count, 0u);
  count = 4;
  m_manager.GetListPoint(77, five, count, false);
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(LogHas("GetListPoint. Invalid ID Mesh. ID = 77"));
}

TEST_F(BaseMeshManagerTest, TriangleQueriesWriteOnlyWhatFits) {
  SModelFile file = moru_test::TriangleFile();
  // Refers to Pad, which has one triangle; nine more make ten, enough to ask for more than the
  // list of three can hold.
  SModel& strip = file.models[1];
  for (int i = 1; i < 10; ++i) strip.triangles.push_back({0, 1, 2});
  const std::wstring path = Write("strip.zelt", file);
  CMeshTri hit, pad;
  ASSERT_EQ(m_manager.LoadMesh(path.c_str(), hit, L"Hit", 0x1), 0);
  ASSERT_EQ(m_manager.LoadMesh(path.c_str(), pad, L"Pad", 0x1), 0);
  EXPECT_EQ(pad.GetCountTri(), 10u);
  std::vector<Tri> three(3);
  unsigned count = 10;
  pad.GetListTri(three, count, false);
  EXPECT_EQ(count, 3u);
  std::vector<Tri> one(1);
  // Here the model has two triangles and the count asks for both, but the list has room for one,
  // so the list sets the limit.
  count = 2;
  hit.GetListTri(one, count, false);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(one[0], Tri(Vec3(0, 0, 0), Vec3(1, 2, 3), Vec3(4, 5, 6)));
  // 65537 names point 1.
  EXPECT_EQ(hit.GetTri(1, false), Tri(Vec3(0, 0, 0), Vec3(4, 5, 6), Vec3(1, 2, 3)));
  // The transform moves x by 100, so the corner at the origin comes out at (100, 0, 0). The
  // triangle with number 2 equals the count and gives a default triangle.
  EXPECT_EQ(hit.GetTri(1, true).a, Vec3(100, 0, 0));
  EXPECT_EQ(hit.GetTri(2, false), Tri());
  Tri array[4];
  count = 4;
  hit.GetListTri(array, count, false);
  EXPECT_EQ(count, 2u);
  // A point record answers no triangle query.
  const std::wstring points = Write("spots.zelp", moru_test::PointFile());
  CMeshPoint spots;
  ASSERT_EQ(m_manager.LoadMesh(points.c_str(), spots, 0, 0x1), 0);
  // The ID is valid but its record holds points only, so the answer is 0, and the list call puts
  // its count to 0 as well instead of treating the record as triangles.
  EXPECT_EQ(m_manager.GetCountTri(spots.ID_Mesh), 0u);
  count = 3;
  m_manager.GetListTri(spots.ID_Mesh, three, count, false);
  EXPECT_EQ(count, 0u);
}

TEST_F(BaseMeshManagerTest, TriangleRenderBufferIsSharedAndNeedsPoints) {
  ASSERT_TRUE(StartRender());
  const std::wstring file = TriangleFile();
  CMeshTri a;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), a, L"Hit", 0x1), 0);
  CMeshTri b(a);
  // The first call builds the render buffer and keeps it in the record. A later call through any
  // handle of that record returns the same buffer, as the comparison with built shows.
  SMeshTriInfo* r = m_manager.GetMeshTriPointForRender(b.ID_Mesh);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->RenderBuffer, nullptr);
  zelcore::CVertexBuffer* built = r->RenderBuffer;
  EXPECT_EQ(m_manager.GetMeshTriPointForRender(a.ID_Mesh)->RenderBuffer, built);
  const std::vector<float> v = BufferFloats(*built);
  // Two triangles of three corners with three floats each make 18 values. Elements 15 to 17 are
  // the last corner, where x is 1 and z is 3.
  ASSERT_EQ(v.size(), 18u);
  EXPECT_FLOAT_EQ(v[15], 1.0f);  // the last corner is point 1 (index 65537)
  EXPECT_FLOAT_EQ(v[17], 3.0f);
  // Clears the buffer for the whole record, so b loses it too, and built must not be used from
  // here on.
  m_manager.ClearMeshTempInfoForRender(a.ID_Mesh);
  EXPECT_EQ(r->RenderBuffer, nullptr);

  // Triangles without points: nothing to draw, no buffer.
  r->Points.clear();
  EXPECT_EQ(m_manager.GetMeshTriPointForRender(a.ID_Mesh)->RenderBuffer, nullptr);

  CMesh mesh;
  ASSERT_EQ(m_manager.CreateMesh(mesh), 0);
  EXPECT_EQ(m_manager.GetMeshTriPointForRender(mesh.ID_Mesh), nullptr);
  EXPECT_TRUE(LogHas("GetMeshTriPointForRender. Invalid ID_Mesh = "));
}

TEST_F(BaseMeshManagerTest, SubMeshAccessors) {
  const std::wstring file = Write("lamp.zelm", moru_test::MeshFile());
  CMesh mesh;
  // 0x4 keeps the colours of the file, so the diffuse red of 0.2 checked further down can be told
  // from the default 1.
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), mesh, L"Lamp", 0x4), 0);
  CMesh other(mesh);
  // Lamp has sub-meshes 0 and 1, so 2 is the first number out of range. The answer false also
  // means an unclamped texture, and the log line is what shows the error.
  EXPECT_FALSE(mesh.GetTextureClamp(2));
  EXPECT_TRUE(LogHas("GetTextureClamp. Invalid Number submesh. ID = 0 Number = 2"));
  EXPECT_FALSE(mesh.SetTextureClamp(2, 1));
  EXPECT_TRUE(mesh.GetTextureClamp(0));
  EXPECT_FALSE(mesh.GetTextureClamp(1));
  EXPECT_TRUE(mesh.SetAllTextureClamp(1));
  EXPECT_TRUE(other.GetTextureClamp(1)) << "the record is shared";

  // Changes the alpha of the diffuse and ambient colours and nothing else: red stays 0.2 and the
  // specular alpha stays 1. The result is read through other, since the colours live in the shared
  // record.
  EXPECT_EQ(mesh.SetAlphaMaterialAll(0.5f), 1);
  const zelcore::SColorMaterial c = other.GetD3DMaterial(0);
  EXPECT_FLOAT_EQ(c.Diffuse.a, 0.5f);
  EXPECT_FLOAT_EQ(c.Ambient.a, 0.5f);
  EXPECT_FLOAT_EQ(c.Diffuse.r, 0.2f);
  EXPECT_FLOAT_EQ(c.Specular.a, 1.0f);
  // A negative number is refused like one that is too large. The material is returned by value, so
  // the error case still yields one, with the colours checked here at 0.
  const zelcore::SColorMaterial bad = mesh.GetD3DMaterial(-1);
  EXPECT_FLOAT_EQ(bad.Diffuse.a, 0.0f);
  EXPECT_FLOAT_EQ(bad.Specular.r, 0.0f);
  EXPECT_TRUE(LogHas("GetD3DMaterial. Invalid Number submesh. ID = 0 Number = -1"));

  // -1 stands for a bad sub-mesh number here, so it should not be used as a real setting.
  EXPECT_EQ(mesh.GetRenderSettings(5), -1);
  EXPECT_EQ(mesh.SetRenderSettings(1, 42), 1);
  EXPECT_EQ(other.GetRenderSettings(1), 42);
  EXPECT_EQ(mesh.SetTypeSmooth(0, 3), 1);
  EXPECT_EQ(mesh.GetTypeSmooth(0), 3u);

  zelcore::CSubMesh sub;
  ASSERT_EQ(mesh.GetSubMesh(0, sub), 0);
  EXPECT_EQ(Record(mesh)->Modified, 1);
  // GetSubMesh hands out a copy, so these changes reach the record only through SetSubMesh and
  // AddSubMesh below.
  sub.CountVertexSub = 30;
  sub.CountFacesSub = 10;
  ASSERT_EQ(mesh.SetSubMesh(1, sub), 0);
  // The totals follow the replacement: sub-mesh 0 keeps 6 vertices and 2 faces, sub-mesh 1 now has
  // 30 and 10, which makes 36 and 12. Adding the same sub-mesh again brings the faces to 22.
  EXPECT_EQ(Mesh(mesh)->CountVertex, 36u);
  EXPECT_EQ(Mesh(mesh)->CountFaces, 12u);
  ASSERT_EQ(mesh.AddSubMesh(sub), 0);
  EXPECT_EQ(other.GetSubMeshCount(), 3);
  EXPECT_EQ(Mesh(mesh)->CountFaces, 22u);
  // After the addition the numbers run from 0 to 2, so 3 is out of range. SetSubMesh replaces an
  // existing entry and does not append.
  EXPECT_EQ(mesh.SetSubMesh(3, sub), E_FAIL);
  EXPECT_TRUE(LogHas("SetSubMesh. Invalid Number submesh. ID = 0 Number = 3"));
}

}  // namespace

namespace {

// Opens the registration for the name-map tests.
class CMapsManager : public zelcore::CBaseMeshManager {
 public:
  using zelcore::CBaseMeshManager::AddMeshFullFileNameMap;
  using zelcore::CBaseMeshManager::AddMeshTriFullFileNameMap;
  using zelcore::CBaseMeshManager::DeleteMeshFullFileNameMap;
};

// Uses the manager with the opened registration methods, so entries can be put into the maps by
// hand and checked without loading a file.
class MeshNameMapsTest : public moru_test::CMeshTestBase {
 protected:
  // As a member of the fixture it outlives the handles declared inside a test, which need it when
  // they are destroyed.
  CMapsManager m_manager;
};

TEST_F(MeshNameMapsTest, RegisteredRecordsAreFoundUntilLocked) {
  CMesh mesh;
  ASSERT_EQ(m_manager.CreateMesh(mesh), 0);
  zelcore::SBaseMeshInfo* record = m_manager.GetMeshPoint(mesh.ID_Mesh);
  // The searches pass over locked records, so the flags are cleared first. The names are then
  // written by hand, as CreateMesh reads no file that could supply them.
  record->LockFlags = 0;
  record->FileName = L"lamp.zelm";
  record->FullFileName = L"/data/lamp.zelm";
  record->NameModel = L"Lamp";
  record->NumberModel = 2;
  CBaseMeshManager::FileMap::iterator it;
  // Filling in the fields of the record is not enough to be found in the maps; the entry appears
  // with AddMeshFullFileNameMap.
  EXPECT_EQ(m_manager.FindMeshFileNameMap(L"lamp.zelm", L"Lamp", it), -1);
  m_manager.SetTypeManagedFiles(0);
  m_manager.AddMeshFullFileNameMap(mesh.ID_Mesh, it, it, L"/data/lamp.zelm", L"lamp.zelm", L"Lamp", 2);
  // One registration answers several keys: the short name with the model name here, and the full
  // path with the model number on the next line.
  EXPECT_EQ(m_manager.FindMeshFileNameMap(L"lamp.zelm", L"Lamp", it), mesh.ID_Mesh);
  EXPECT_EQ(m_manager.FindMeshFullFileNameMap(L"/data/lamp.zelm", 2, it), mesh.ID_Mesh);
  EXPECT_EQ(m_manager.FindMeshFileNameMap(L"LAMP.zelm", L"Lamp", it), -1) << "the maps compare exactly";
  EXPECT_EQ(m_manager.FindMeshTriFileNameMap(L"lamp.zelm", L"Lamp", it), -1) << "each kind has its own maps";
  // The linear searches ignore the case of the file name, not of the model name.
  EXPECT_EQ(m_manager.FindMeshFileName(L"LAMP.ZELM", L"Lamp"), mesh.ID_Mesh);
  EXPECT_EQ(m_manager.FindMeshFileName(L"lamp.zelm", L"lamp"), -1);
  EXPECT_EQ(m_manager.FindMeshFullFileName(L"/DATA/lamp.zelm", 2), mesh.ID_Mesh);

  // A setter makes the record private: it leaves the maps and the searches.
  m_manager.LockMesh(mesh.ID_Mesh);
  EXPECT_EQ(record->LockFlags, 0x2ff00u);
  EXPECT_EQ(m_manager.FindMeshFileNameMap(L"lamp.zelm", L"Lamp", it), -1);
  EXPECT_EQ(m_manager.FindMeshFullFileNameMap(L"/data/lamp.zelm", 2, it), -1);
  EXPECT_EQ(m_manager.FindMeshFileName(L"lamp.zelm", L"Lamp"), -1);

  // Removing an entry that holds another ID says so.
  m_manager.AddMeshTriFullFileNameMap(7, it, it, L"/data/hit.zelt", L"hit.zelt", L"Hit", 0);
  // The entry holds ID 7 and the call names 3. The mismatch is logged, but the entry is removed
  // all the same, as the last search shows, and the call reaches the triangle maps too.
  m_manager.DeleteMeshFullFileNameMap(3, L"/data/hit.zelt", L"hit.zelt", L"Hit", 0);
  EXPECT_TRUE(LogHas("DeleteMeshFullFileNameMap. Invalid ID. Full = /data/hit.zelt Model = Hit"));
  EXPECT_EQ(m_manager.FindMeshTriFileNameMap(L"hit.zelt", 0, it), -1);
}

}  // namespace
