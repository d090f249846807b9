// The material and sub-mesh value types, and the material's texture list.
#include "mesh/Material.h"

#include <gtest/gtest.h>

#include "MeshTestSupport.h"
#include "mesh/SubMesh.h"
#include "render/BaseTextureManager.h"

namespace {

using zelcore::CMaterial;
using zelcore::CTexture;

// The material and sub-mesh types are used here on their own, with no mesh manager or model file.
// Defaults, clones and releases are checked on plain values first; then a texture manager without
// a device hands out empty texture records, and the reference count of such a record shows how
// many handles hold it. Each entry in a material's texture list is one reference, so pushing,
// popping, copying, releasing and destroying can be followed as numbers.
TEST(MaterialTest, DefaultsAndCloneCopyEverything) {
  zelcore::CMaterial m;
  EXPECT_EQ(m.RenderSettingsID, -1);
  EXPECT_EQ(m.DeclarationID, -1);
  EXPECT_EQ(m.TextureClamp, 1);
  EXPECT_EQ(m.TypeSmooth, 0u);
  EXPECT_FLOAT_EQ(m.ColorMaterial.Diffuse.a, 0.0f);
  EXPECT_FLOAT_EQ(m.ColorMaterial.Specular.a, 0.0f);
  m.SetDiffuseColor(zelcore::SRGBColor(0.1f, 0.2f, 0.3f, 0.4f));
  m.SetAlphaD3DMaterial(0.9f);
  EXPECT_FLOAT_EQ(m.ColorMaterial.Diffuse.r, 0.1f);
  EXPECT_FLOAT_EQ(m.ColorMaterial.Diffuse.a, 0.9f);
  EXPECT_FLOAT_EQ(m.ColorMaterial.Ambient.a, 0.9f);
  m.RenderSettingsID = 3;
  m.SetTextureClamp(0);
  zelcore::CMaterial copy;
  copy.Clone(m, 0);
  EXPECT_EQ(copy.RenderSettingsID, 3);
  EXPECT_EQ(copy.GetTextureClamp(), 0);
  EXPECT_FLOAT_EQ(copy.ColorMaterial.Diffuse.g, 0.2f);
}

TEST(SubMeshTest, StrideNeedsVerticesAndABuffer) {
  zelcore::CSubMesh sub;
  EXPECT_EQ(sub.GetStride(), 0u);
  zelcore::CVertexBuffer buffer;
  sub.PushVertexBuffer(buffer);
  sub.VertexSources.push_back({1, 10, 20});
  // One Release empties both lists of the sub-mesh, not the buffers alone.
  EXPECT_EQ(sub.Release(), 0);
  EXPECT_TRUE(sub.VertexBuffers.empty());
  EXPECT_TRUE(sub.VertexSources.empty());
}

// Textures from a texture manager without a device: empty records, enough for the handles.
class MaterialTextureTest : public moru_test::CMeshTestBase {
 protected:
  // The check is an EXPECT because googletest's ASSERT macros work only in functions returning
  // void. The tests rely on the returned handle being the record's one reference.
  CTexture NewTexture() {
    CTexture t;
    EXPECT_EQ(m_textures.CreateEmptyTexture(t), 1);
    return t;
  }
  // Counts the handle passed in as well: 1 means that no other handle holds the texture. The
  // handle must have a record.
  int RefCount(const CTexture& t) { return m_textures.GetRecord(t.GetID())->RefCount; }

  // Declared first: it outlives every texture handle of the tests.
  zelcore::CBaseTextureManager m_textures;
};

struct SIndexCase {
  const char* name;
  int index;  // into a list of two textures
  int result;
};

class MaterialTextureIndexTest : public MaterialTextureTest, public ::testing::WithParamInterface<SIndexCase> {};

TEST_P(MaterialTextureIndexTest, GetAndSetAnswerOnlyInsideTheList) {
  const SIndexCase& c = GetParam();
  CMaterial m;
  const CTexture first = NewTexture(), second = NewTexture(), other = NewTexture();
  m.PushTexture(first);
  m.PushTexture(second);
  ASSERT_EQ(m.GetCountTextures(), 2);

  // Starting from a texture that is not in the list makes a failed get visible: the ID must still
  // be that of `other`.
  CTexture out = other;
  EXPECT_EQ(m.GetTexture(c.index, out), c.result);
  // The list is indexed only for a valid case, since size_t(-1) would be far past its end.
  const int expectedOut = c.result ? m.Textures[size_t(c.index)].GetID() : other.GetID();
  EXPECT_EQ(out.GetID(), expectedOut) << "a failed get leaves the caller's handle as it was";

  EXPECT_EQ(m.SetTexture(c.index, other), c.result);
  const std::string message = "Invalid number = " + std::to_string(c.index) + " texture.";
  EXPECT_EQ(LogHas(message), c.result == 0) << Log();
  // Setting replaces and does not append, also at index 2, just past the end.
  EXPECT_EQ(m.GetCountTextures(), 2);
  if (c.result) {
    EXPECT_EQ(m.Textures[size_t(c.index)].GetID(), other.GetID());
  }
}

INSTANTIATE_TEST_SUITE_P(Indices, MaterialTextureIndexTest,
                         ::testing::Values(SIndexCase{"MinusOne", -1, 0}, SIndexCase{"First", 0, 1},
                                           SIndexCase{"Last", 1, 1}, SIndexCase{"ListSize", 2, 0}),
                         [](const ::testing::TestParamInfo<SIndexCase>& info) { return info.param.name; });

TEST_F(MaterialTextureTest, PushPopAndReleaseLetGoOfTheHandles) {
  const CTexture t = NewTexture();
  zelcore::CSubMesh sub;
  sub.Material.PushTexture(t);
  sub.Material.PushTexture(t);
  // The list does not merge equal textures: the test's handle and two entries make 3.
  EXPECT_EQ(RefCount(t), 3);
  sub.Material.PopTexture();
  EXPECT_EQ(RefCount(t), 2);
  {
    zelcore::CSubMesh copy = sub;
    EXPECT_EQ(RefCount(t), 3) << "a copied sub-mesh shares the texture";
  }
  sub.Material.SetDiffuseColor(zelcore::SRGBColor(0.5f, 0.5f, 0.5f, 0.5f));
  sub.Material.RenderSettingsID = 4;
  EXPECT_EQ(sub.Release(), 0);
  EXPECT_EQ(sub.Material.GetCountTextures(), 0);
  // Only the test's own handle is left; the copy gave its reference back at the end of its block.
  EXPECT_EQ(RefCount(t), 1);
  EXPECT_EQ(sub.Material.RenderSettingsID, 4) << "colours and IDs stay";
  EXPECT_FLOAT_EQ(sub.Material.ColorMaterial.Diffuse.r, 0.5f);
  sub.Material.PopTexture();  // empty: nothing happens
  {
    CMaterial dying;
    dying.PushTexture(t);
    EXPECT_EQ(RefCount(t), 2);
  }
  EXPECT_EQ(RefCount(t), 1) << "the destructor destroys its handles";
}

TEST_F(MaterialTextureTest, CloneWith20000MakesOwnTexturesElseSharesThem) {
  CMaterial source;
  const CTexture a = NewTexture(), b = NewTexture();
  source.PushTexture(a);
  source.PushTexture(b);
  source.RenderSettingsID = 9;

  CMaterial shared, own;
  shared.PushTexture(NewTexture());  // replaced by the clone
  shared.Clone(source, 0x100);
  own.Clone(source, 0x20000);
  // 2 and not 3: the texture pushed before the clone is gone.
  ASSERT_EQ(shared.GetCountTextures(), 2);
  ASSERT_EQ(own.GetCountTextures(), 2);
  EXPECT_EQ(shared.RenderSettingsID, 9);
  EXPECT_EQ(own.RenderSettingsID, 9);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(shared.Textures[i].GetID(), source.Textures[i].GetID()) << i;
    EXPECT_NE(own.Textures[i].GetID(), source.Textures[i].GetID()) << i;
    EXPECT_FALSE(own.Textures[i].Empty());
    EXPECT_EQ(RefCount(own.Textures[i]), 1) << "an own record";
  }
  EXPECT_NE(own.Textures[0].GetID(), own.Textures[1].GetID());
  // The clone with own textures adds nothing to the count: 1 + 1 + 1 = 3.
  EXPECT_EQ(RefCount(a), 3) << "the test's, the source's and the shared clone's";
  // Cloning from an empty list empties the target.
  own.Clone(CMaterial(), 0x20000);
  EXPECT_EQ(own.GetCountTextures(), 0);
}

}  // namespace
