// The mesh handle: defaults, the handle-only values, forwarders without a manager, and copies
// that share the record and count its vertex data.
#include "mesh/Mesh.h"

#include <gtest/gtest.h>

#include "MeshTestSupport.h"
#include "mesh/BaseMeshManager.h"
#include "mesh/MeshInfo.h"
#include "render/Texture.h"

namespace {

using zelcore::CMesh;

// The tests take a handle through three states: attached to nothing, carrying values of its own,
// and attached to a record of the fixture's manager. For the last, a model file is written to the
// scratch folder, LoadMesh attaches the first handle, and further handles join by copying. The
// record's counters are then read directly, since they show what each handle adds and gives back.
TEST(MeshTest, DefaultHandleIsEmptyAndAnswersWithoutManager) {
  CMesh mesh;
  EXPECT_TRUE(mesh.Empty());
  EXPECT_EQ(mesh.GetCountRender(), 1);
  EXPECT_FLOAT_EQ(mesh.GetAlphaAll(), 1.0f);
  EXPECT_EQ(mesh.Load(0x1), 0);
  EXPECT_FALSE(mesh.Loaded);
  EXPECT_EQ(mesh.UnLoad(0x1), 0);
  EXPECT_EQ(mesh.GetSubMeshCount(), 0);
  zelcore::CSubMesh sub;
  // The failure value differs by call: E_FAIL here, -1 from GetRenderSettings, 0 or false from the
  // other forwarders.
  EXPECT_EQ(mesh.GetSubMesh(0, sub), E_FAIL);
  EXPECT_EQ(mesh.AddSubMesh(sub), E_FAIL);
  EXPECT_EQ(mesh.GetRenderSettings(0), -1);
  EXPECT_EQ(mesh.SetRenderSettings(0, 1), 0);
  EXPECT_FALSE(mesh.SetTextureClamp(0, 1));
  EXPECT_FALSE(mesh.GetTextureClamp(0));
  EXPECT_EQ(mesh.SetAlphaMaterialAll(0.5f), 0);
  zelcore::CTexture texture;
  EXPECT_EQ(mesh.GetTexture(0, 0, texture), 0);
  EXPECT_EQ(mesh.SetTexture(0, 0, texture), 0);
  EXPECT_EQ(mesh.PushTexture(0, texture), 0);
  EXPECT_EQ(mesh.PopTexture(0), 0);
  const zelcore::SColorMaterial m = mesh.GetD3DMaterial(0);
  EXPECT_FLOAT_EQ(m.Diffuse.a, 0.0f);
  EXPECT_FLOAT_EQ(m.Specular.r, 0.0f);
  EXPECT_EQ(mesh.Release(1), 0);
  // A copy of an empty handle is empty.
  CMesh copy(mesh);
  EXPECT_TRUE(copy.Empty());
}

TEST(MeshTest, HandleOnlyValues) {
  CMesh mesh;
  mesh.SetCountRender(4);
  // Zero and negative counts are ignored, so the 4 set before stays.
  mesh.SetCountRender(0);
  mesh.SetCountRender(-3);
  EXPECT_EQ(mesh.GetCountRender(), 4);
  // Alpha is held at 0 from below but has no upper limit: -0.5 becomes 0, while 2 is kept.
  mesh.SetAlphaAll(-0.5f);
  EXPECT_FLOAT_EQ(mesh.GetAlphaAll(), 0.0f);
  mesh.SetAlphaAll(2.0f);
  EXPECT_FLOAT_EQ(mesh.GetAlphaAll(), 2.0f);
  CMesh copy(mesh);
  EXPECT_EQ(copy.GetCountRender(), 4);
  EXPECT_FLOAT_EQ(copy.GetAlphaAll(), 2.0f);
  mesh.Release(0);
  EXPECT_EQ(mesh.GetCountRender(), 1);
  EXPECT_FLOAT_EQ(mesh.GetAlphaAll(), 1.0f);
}

class MeshHandleTest : public moru_test::CMeshTestBase {
 protected:
  // The cast gives null for a record of another kind, so pass only handles attached to a mesh
  // record.
  zelcore::SMeshInfo* Record(const CMesh& h) { return dynamic_cast<zelcore::SMeshInfo*>(m_manager.GetMeshPoint(h.ID_Mesh)); }
  zelcore::CBaseMeshManager m_manager;
};

TEST_F(MeshHandleTest, CopiesOfALoadedHandleCountItsVertexData) {
  const std::wstring file = Write("lamp.zelm", moru_test::MeshFile());
  CMesh first;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), first, L"Post", 0x10000), 0);
  EXPECT_TRUE(first.TextureLoaded);
  EXPECT_FALSE(first.Loaded);
  EXPECT_EQ(first.GetNameModel(), std::wstring(L"Post"));
  // Models are numbered from 0 in file order, and Post comes second.
  EXPECT_EQ(first.GetNumberModel(), 1);
  wchar_t name[16];
  first.GetFileName(name);
  EXPECT_EQ(std::wstring(name), L"lamp.zelm");
  // Held as loaded by this handle without buffers to make (no render system needed).
  first.Loaded = 1;
  // The count must match the flag set above, because each copy of a loaded handle adds one: 1
  // here, 2 with a, 3 with b, and back to 1 when both leave the scope.
  Record(first)->iLoadVertex = 1;
  {
    CMesh a(first);
    CMesh b;
    b = first;
    EXPECT_TRUE(b.Loaded);
    EXPECT_TRUE(b.TextureLoaded);
    EXPECT_EQ(Record(first)->RefCount, 3);
    EXPECT_EQ(Record(first)->iLoadVertex, 3);
    EXPECT_EQ(Record(first)->iLoadTexture, 3);
  }
  EXPECT_EQ(Record(first)->RefCount, 1);
  EXPECT_EQ(Record(first)->iLoadVertex, 1);
  EXPECT_EQ(Record(first)->iLoadTexture, 1);
  EXPECT_TRUE(first.Loaded);
  // Assigning an empty handle lets go of the record.
  first = CMesh();
  EXPECT_TRUE(first.Empty());
  EXPECT_EQ(m_manager.GetCountRecords(), 0u);
}

TEST_F(MeshHandleTest, TextureLoadsAreCountedPerHandle) {
  const std::wstring file = Write("lamp.zelm", moru_test::MeshFile());
  CMesh first;
  ASSERT_EQ(m_manager.LoadMesh(file.c_str(), first, L"Lamp", 0), 0);
  // Copied before any texture load, so each handle starts without a hold of its own.
  CMesh second(first);
  EXPECT_EQ(first.Load(0x10000), 1);
  EXPECT_EQ(second.Load(0x10000), 1);
  // A repeated load succeeds but adds nothing, which is why the count is 2 and not 3.
  EXPECT_EQ(first.Load(0x10000), 1);
  EXPECT_EQ(Record(first)->iLoadTexture, 2);
  EXPECT_EQ(first.UnLoad(0x10000), 1);
  EXPECT_FALSE(first.TextureLoaded);
  // A second unload must not take the hold that belongs to the other handle, so the count stays at
  // 1.
  EXPECT_EQ(first.UnLoad(0x10000), 1);
  EXPECT_EQ(Record(first)->iLoadTexture, 1);
  // Releasing a handle gives back its texture hold as well; the record stays because first still
  // refers to it.
  second.Release(0);
  EXPECT_EQ(Record(first)->iLoadTexture, 0);
}

}  // namespace
