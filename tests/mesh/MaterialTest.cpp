// The material and sub-mesh value types.
#include "mesh/Material.h"

#include <gtest/gtest.h>

#include "mesh/SubMesh.h"

namespace {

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
  EXPECT_EQ(sub.Release(), 0);
  EXPECT_TRUE(sub.VertexBuffers.empty());
  EXPECT_TRUE(sub.VertexSources.empty());
}

}  // namespace
