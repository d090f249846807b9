// Textures of meshes: the textures a model file names, their load counting through the mesh
// handles, own and shared texture copies by Clone, the textured quads, and the sub-mesh
// texture accessors of the manager and the handle.
#include "mesh/BaseMeshManager.h"

#include <gtest/gtest.h>

#include "MeshTestSupport.h"
#include "mesh/Mesh.h"
#include "mesh/MeshInfo.h"
#include "render/BaseRenderSystem.h"
#include "render/BaseTextureManager.h"
#include "render/Texture.h"

namespace {

using namespace zelmodelfile;
using moru_test::BufferFloats;
using zelcore::CMesh;
using zelcore::CTexture;
using zelcore::SMeshInfo;
using Rect2 = zelmath::Rect2<float>;

// A small model file and one texture file are written for each test, and what the mesh manager
// builds from them is read back. A mesh handle leads by its ID to a shared mesh record, whose
// sub-meshes hold texture handles, which lead by their IDs to the texture manager's records.
// Loading is counted on both levels: iLoadTexture in the mesh record and RefLoad in the texture
// record. The render system has to be started first, since the texture manager is reached through
// it.
const uint32_t kRed = 0xFF0000FFu;  // B, G, R, A from the low byte: opaque red

// "Crate": sub-mesh 0 untextured (2 triangles), sub-mesh 1 textured with "red.tga" (1 triangle);
// "Broken": one sub-mesh naming a texture no file holds.
SModelFile TexturedFile() {
  SModelFile file;
  file.kind = MODEL_KIND_MESH;
  SModel crate;
  crate.name = "Crate";
  // Nine vertices serve both sub-meshes, three to a triangle: 2 * 3 for the plain one and 1 * 3
  // for the textured one.
  for (int i = 0; i < 9; ++i) crate.vertices.push_back({float(i), 0, 0, 0, 1, 0, 0.5f, 0.5f});
  SModelSubMesh plain;
  plain.triangleCount = 2;
  SModelSubMesh textured;
  textured.triangleCount = 1;
  textured.texture = "red.tga";
  crate.subMeshes = {plain, textured};
  SModel broken;
  broken.name = "Broken";
  broken.vertices = {{0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0, 0, 1}};
  SModelSubMesh missing;
  missing.triangleCount = 1;
  missing.texture = "missing.tga";
  broken.subMeshes = {missing};
  file.models = {crate, broken};
  return file;
}

class MeshTextureTest : public moru_test::CMeshTestBase {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartRender());
    FindResourcesHere();
    WriteTexture("red.tga", kRed);
    m_file = Write("crate.zelm", TexturedFile());
  }

  zelcore::CBaseTextureManager& Textures() { return *zelcore::CGlobalRenderSystemGetInstance()->GetTextureManager(); }
  // The cast gives null for a record of another type, and the callers use the result at once, so
  // the handle must come from a load, creation or clone that succeeded.
  SMeshInfo* Mesh(const CMesh& h) { return dynamic_cast<SMeshInfo*>(m_manager.GetMeshPoint(h.ID_Mesh)); }
  // The texture record behind the material's texture `index` of sub-mesh `number`.
  const zelcore::STextureInfo* TextureRecord(const CMesh& h, size_t number, size_t index = 0) {
    // Neither number is checked here: the sub-mesh must exist and its texture list must reach past
    // `index`.
    return Textures().GetRecord(Mesh(h)->SubMeshes[number].Material.Textures[index].GetID());
  }
  // The load references of that texture and whether it has its device texture.
  int RefLoad(const CMesh& h) { return TextureRecord(h, 1)->RefLoad; }
  // Like RefLoad it is fixed to sub-mesh 1, the textured one of "Crate"; a quad has sub-mesh 0
  // only and goes through TextureRecord.
  bool OnDevice(const CMesh& h) { return TextureRecord(h, 1)->Texture != nullptr; }

  std::wstring m_file;
  // Declared last: the tests' handles go before it, and it goes before the render system.
  zelcore::CBaseMeshManager m_manager;
};

TEST_F(MeshTextureTest, ModelNamesItsTexturesPerSubMesh) {
  CMesh mesh;
  // 0x1 without 0x10000 loads the mesh but leaves its textures merely named. Success is 0 here and
  // for Clone and CreateMesh, while Load, UnLoad and the texture accessors answer 1.
  ASSERT_EQ(m_manager.LoadMesh(m_file.c_str(), mesh, L"Crate", 0x1), 0) << Log();
  SMeshInfo* record = Mesh(mesh);
  ASSERT_EQ(record->SubMeshes.size(), 2u);
  EXPECT_EQ(record->SubMeshes[0].Material.GetCountTextures(), 0) << "untextured";
  ASSERT_EQ(record->SubMeshes[1].Material.GetCountTextures(), 1);
  CTexture texture;
  ASSERT_EQ(mesh.GetTexture(1, 0, texture), 1);
  // The record's names: the handle's name getter would load the texture to answer.
  EXPECT_EQ(TextureRecord(mesh, 1)->ShortName, L"red.tga");
  EXPECT_FALSE(texture.GetLoad()) << "named only: the load bits are not passed on";
  EXPECT_FALSE(OnDevice(mesh));
  EXPECT_FALSE(mesh.TextureLoaded);
  texture.Release(0);

  // The mesh's own texture load reaches the texture.
  EXPECT_EQ(mesh.Load(0x10000), 1);
  EXPECT_TRUE(mesh.TextureLoaded);
  ASSERT_EQ(mesh.GetTexture(1, 0, texture), 1);
  EXPECT_TRUE(texture.GetLoad());
  EXPECT_EQ(texture.GetWidth(), 4);
  EXPECT_FALSE(LogHas("No load texture")) << Log();
}

TEST_F(MeshTextureTest, MissingTextureIsLoggedAndKeptAsAnEmptyHandle) {
  // Files are then looked for when the texture is named, so a missing one fails at once.
  Textures().SetTypeManagedFiles(0);
  CMesh mesh;
  ASSERT_EQ(m_manager.LoadMesh(m_file.c_str(), mesh, L"Broken", 0x1), 0) << "a texture is not the mesh";
  EXPECT_TRUE(mesh.Loaded);
  EXPECT_TRUE(LogHas("LoadMeshZelm. No load texture:  missing.tga ")) << Log();
  SMeshInfo* record = Mesh(mesh);
  ASSERT_EQ(record->SubMeshes.size(), 1u);
  ASSERT_EQ(record->SubMeshes[0].Material.GetCountTextures(), 1) << "the handle is kept either way";
  EXPECT_TRUE(record->SubMeshes[0].Material.Textures[0].Empty());
  EXPECT_FALSE(record->SubMeshes[0].VertexBuffers.empty());
}

TEST_F(MeshTextureTest, TextureNameFillingItsWholeFieldIsReadNoFurther) {
  // 100 bytes of name with no zero, followed by a non-zero alpha-texture flag ("AAAA").
  SModelFile file = TexturedFile();
  SModelSubMesh& sub = file.models[1].subMeshes[0];
  // 99 characters and the closing zero fill the 100 bytes of the field, so the writer still gets
  // an ordinary name; the zero is replaced in the written bytes below.
  sub.texture = std::string(99, 'n');
  sub.alphaTexture = 0x41414141;
  std::string bytes = moru_test::ReadFile(moru_test::Narrow(Write("long.zelm", file)));
  // The zero in the pattern ties the match to the end of the name, so at + 99 is the place of that
  // zero.
  const size_t at = bytes.find(std::string(99, 'n') + '\0');
  ASSERT_NE(at, std::string::npos);
  bytes[at + 99] = 'z';
  const std::wstring path = WriteBytes("long.zelm", bytes);
  Textures().SetTypeManagedFiles(0);
  CMesh mesh;
  ASSERT_EQ(m_manager.LoadMesh(path.c_str(), mesh, L"Broken", 0x1), 0);
  // The z must be followed directly by the message's own space. A reader running past the field
  // would take in the flag's bytes too and log "zAAAA".
  EXPECT_TRUE(LogHas("No load texture:  " + std::string(99, 'n') + "z ")) << Log();
}

TEST_F(MeshTextureTest, TexturesAreUnloadedOnlyWhenTheLastHolderLetsGo) {
  CMesh first;
  ASSERT_EQ(m_manager.LoadMesh(m_file.c_str(), first, L"Crate", 0x1), 0);
  CMesh second(first);
  EXPECT_EQ(RefLoad(first), 0);
  ASSERT_EQ(first.Load(0x10000), 1);
  EXPECT_EQ(RefLoad(first), 1);
  EXPECT_TRUE(OnDevice(first));
  ASSERT_EQ(second.Load(0x10000), 1);
  // The mesh record counts its holders and passes on only the first load and the last unload:
  // iLoadTexture goes 1, 2, 1, 0 over the four calls, while the texture's RefLoad rises to 1 with
  // the first and falls to 0 with the last.
  EXPECT_EQ(Mesh(first)->iLoadTexture, 2);
  EXPECT_EQ(RefLoad(first), 1) << "the second holder loads nothing more";
  ASSERT_EQ(first.UnLoad(0x10000), 1);
  EXPECT_TRUE(OnDevice(first)) << "the second handle still holds the textures";
  ASSERT_EQ(second.UnLoad(0x10000), 1);
  EXPECT_EQ(RefLoad(first), 0);
  EXPECT_FALSE(OnDevice(first)) << "the last holder let go";

  // Releasing the last holder while another handle keeps the record unloads them as well.
  ASSERT_EQ(first.Load(0x10000), 1);
  EXPECT_TRUE(OnDevice(second));
  // No UnLoad comes before this: Release itself gives back the handle's texture load, taking
  // iLoadTexture from 1 to 0. The checks after it go through `second`, which still leads to the
  // record.
  first.Release(0);
  EXPECT_EQ(Mesh(second)->iLoadTexture, 0);
  EXPECT_FALSE(OnDevice(second));
  EXPECT_EQ(RefLoad(second), 0);
}

TEST_F(MeshTextureTest, CloneWith20000GivesOwnTextureRecords) {
  CMesh source;
  ASSERT_EQ(m_manager.LoadMesh(m_file.c_str(), source, L"Crate", 0x1), 0);
  ASSERT_EQ(source.Load(0x10000), 1);
  // Kept to compare both clones with: 0x20000 must give a different texture ID, a clone without
  // that bit the same one.
  const int sourceID = Mesh(source)->SubMeshes[1].Material.Textures[0].GetID();
  CMesh own, shared;
  ASSERT_EQ(own.Clone(source, 0x20000), 0);
  ASSERT_EQ(shared.Clone(source, 0x1), 0);
  ASSERT_NE(own.ID_Mesh, source.ID_Mesh);
  ASSERT_NE(shared.ID_Mesh, source.ID_Mesh);
  const CTexture& ownTexture = Mesh(own)->SubMeshes[1].Material.Textures[0];
  const CTexture& sharedTexture = Mesh(shared)->SubMeshes[1].Material.Textures[0];
  EXPECT_NE(ownTexture.GetID(), sourceID);
  EXPECT_FALSE(ownTexture.Empty());
  EXPECT_EQ(sharedTexture.GetID(), sourceID);
  EXPECT_EQ(Mesh(own)->SubMeshes[0].Material.GetCountTextures(), 0);
  EXPECT_TRUE(own.TextureLoaded);
  EXPECT_TRUE(OnDevice(own)) << "a copy of the loaded pixels";
  // Unloading the source's texture leaves the own copy on the device and the shared one not.
  ASSERT_EQ(source.UnLoad(0x10000), 1);
  EXPECT_TRUE(OnDevice(own));
  EXPECT_EQ(RefLoad(shared), RefLoad(source));
}

struct SQuadCase {
  const char* name;
  // True passes the file name and the flags to CreateMesh; false creates the texture first, with
  // the flags, and passes its handle.
  bool byFile;
  uint32_t textureFlags;  // 0x10000: loaded now
  bool expectLoaded;
};

class TexturedQuadTest : public MeshTextureTest, public ::testing::WithParamInterface<SQuadCase> {};

TEST_P(TexturedQuadTest, QuadCarriesCoordinatesDeclarationAlphaAndTexture) {
  const SQuadCase& c = GetParam();
  CTexture texture;
  CMesh quad;
  // The quad lies flat at y = 0, with x from 0 to 20 and the rectangle's second axis on z, from 0
  // to 10.
  const Rect2 rect(0, 10, 20, 0);
  if (c.byFile) {
    ASSERT_EQ(m_manager.CreateMesh(quad, rect, L"red.tga", c.textureFlags), 0) << Log();
  } else {
    ASSERT_EQ(Textures().CreateTextureFromFile(L"red.tga", texture, c.textureFlags, zelcore::D3D_USAGE_DEFAULT), 0);
    ASSERT_EQ(m_manager.CreateMesh(quad, rect, texture), 0);
  }
  EXPECT_TRUE(quad.Loaded);
  EXPECT_EQ(bool(quad.TextureLoaded), c.expectLoaded);
  EXPECT_EQ(quad.GetVertexCount(), 6);
  EXPECT_EQ(quad.GetBox(), zelmath::AABBox3<float>(0, 0, 0, 20, 0, 10));
  SMeshInfo* record = Mesh(quad);
  ASSERT_EQ(record->SubMeshes.size(), 1u);
  zelcore::CSubMesh& sub = record->SubMeshes[0];
  ASSERT_EQ(sub.VertexBuffers.size(), 2u);
  // Positions and coordinates sit in separate buffers; one element here is a u, v pair of two
  // 4-byte floats.
  EXPECT_EQ(sub.VertexBuffers[1].GetSizeElement(), 8u);
  const std::vector<float> coords = {0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1};
  EXPECT_EQ(BufferFloats(sub.VertexBuffers[1]), coords);
  // Same vertex order as the coordinates: the first vertex (0, 0, 10) has u, v = 0, 0 and the
  // second (0, 0, 0) has 0, 1, so v grows as z falls.
  const std::vector<float> positions = {0, 0, 10, 0, 0, 0, 20, 0, 10, 20, 0, 10, 0, 0, 0, 20, 0, 0};
  EXPECT_EQ(BufferFloats(sub.VertexBuffers[0]), positions);
  const int declaration = zelcore::CGlobalRenderSystemGetInstance()->GetDeclarationID(L"XYZ_Tex1");
  // A new material has DeclarationID -1, so without ruling out -1 the next comparison could hold
  // with no declaration set at all.
  EXPECT_NE(declaration, -1);
  EXPECT_EQ(sub.Material.DeclarationID, declaration);
  const zelcore::SColorMaterial& colour = sub.Material.ColorMaterial;
  // A new material's diffuse alpha is 0, so 1 shows that creating the quad sets it.
  EXPECT_FLOAT_EQ(colour.Diffuse.a, 1.0f);
  EXPECT_FLOAT_EQ(colour.Ambient.a, 1.0f);
  EXPECT_FLOAT_EQ(colour.Diffuse.r, 0.0f);
  EXPECT_FLOAT_EQ(colour.Specular.a, 0.0f);
  ASSERT_EQ(sub.Material.GetCountTextures(), 1);
  const CTexture& held = sub.Material.Textures[0];
  EXPECT_EQ(held.GetLoad(), c.expectLoaded);
  EXPECT_EQ(TextureRecord(quad, 0)->ShortName, L"red.tga");
  if (c.byFile) {
    EXPECT_NE(TextureRecord(quad, 0)->Flags & 0x8, 0u) << "loaded with mip maps (0x100000)";
  } else {
    EXPECT_EQ(held.GetID(), texture.GetID()) << "a shared copy of the caller's texture";
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TexturedQuadTest,
                         ::testing::Values(SQuadCase{"HandleLoaded", false, 0x10000, true},
                                           SQuadCase{"HandleNotLoaded", false, 0, false},
                                           SQuadCase{"FileLoaded", true, 0x10000, true},
                                           SQuadCase{"FileNotLoaded", true, 0, false}),
                         [](const ::testing::TestParamInfo<SQuadCase>& info) { return info.param.name; });

TEST_F(MeshTextureTest, QuadFromAMissingTextureFileGoesOnWithAnEmptyTexture) {
  CMesh quad;
  ASSERT_EQ(m_manager.CreateMesh(quad, Rect2(0, 1, 1, 0), L"missing.tga", 0x10000), 0);
  EXPECT_TRUE(LogHas("Load texture for mesh 2d.")) << Log();
  EXPECT_FALSE(quad.TextureLoaded);
  SMeshInfo* record = Mesh(quad);
  // The slot exists although the file does not, so texture 0 can still be indexed.
  ASSERT_EQ(record->SubMeshes[0].Material.GetCountTextures(), 1);
  EXPECT_TRUE(record->SubMeshes[0].Material.Textures[0].Empty());
  EXPECT_EQ(record->SubMeshes[0].VertexBuffers.size(), 2u);
}

TEST_F(MeshTextureTest, SubMeshTextureAccessors) {
  CMesh mesh;
  ASSERT_EQ(m_manager.LoadMesh(m_file.c_str(), mesh, L"Crate", 0x1), 0);
  CMesh other(mesh);
  CTexture red;
  ASSERT_EQ(mesh.GetTexture(1, 0, red), 1);

  // Pushing onto the untextured sub-mesh, seen through the other handle of the record.
  EXPECT_EQ(mesh.PushTexture(0, red), 1);
  CTexture seen;
  ASSERT_EQ(other.GetTexture(0, 0, seen), 1);
  EXPECT_EQ(seen.GetID(), red.GetID());
  EXPECT_EQ(other.GetTexture(0, 1, seen), 0) << "index outside the list";
  // An empty handle is a valid value: the slot stays, and the get after it answers 1, because the
  // result speaks of the index and not of the content.
  EXPECT_EQ(mesh.SetTexture(0, 0, CTexture()), 1);
  EXPECT_EQ(mesh.GetTexture(0, 0, seen), 1);
  EXPECT_TRUE(seen.Empty());
  // Index 1 equals the list size, and setting replaces a slot but does not append one; growing the
  // list is left to PushTexture.
  EXPECT_EQ(mesh.SetTexture(0, 1, red), 0);
  EXPECT_TRUE(LogHas("Invalid number = 1 texture.")) << Log();
  EXPECT_EQ(mesh.PopTexture(0), 1);
  EXPECT_EQ(mesh.PopTexture(0), 1) << "popping an empty list does nothing";
  EXPECT_EQ(Mesh(mesh)->SubMeshes[0].Material.GetCountTextures(), 0);

  // Sub-mesh numbers outside the record.
  struct SBad {
    int result;
    const char* message;
  };
  // The calls run here, in order, while the array is filled, so their log lines are written before
  // the loop looks for them. Valid numbers are 0 and 1: 2 is the first past the end and -1 the
  // first below.
  const SBad bad[] = {
      {mesh.GetTexture(2, 0, seen), "GetTexture. Invalid Number submesh. ID = 0 Number = 2"},
      {mesh.SetTexture(-1, 0, red), "SetTexture. Invalid Number submesh. ID = 0 Number = -1"},
      {mesh.PushTexture(2, red), "PushTexture. Invalid Number submesh. ID = 0 Number = 2"},
      {mesh.PopTexture(5), "PopTexture. Invalid Number submesh. ID = 0 Number = 5"},
  };
  for (const SBad& b : bad) {
    EXPECT_EQ(b.result, 0) << b.message;
    EXPECT_TRUE(LogHas(b.message)) << b.message;
  }
  EXPECT_EQ(m_manager.GetTexture(7, 0, 0, seen), 0);
  EXPECT_TRUE(LogHas("GetTexture. Invalid ID Mesh. ID = 7"));

  // The setters make a record shared by name private first.
  Mesh(mesh)->LockFlags = 0;
  EXPECT_EQ(mesh.PushTexture(1, red), 1);
  EXPECT_EQ(Mesh(mesh)->LockFlags, 0x2ff00u);
  EXPECT_EQ(Mesh(mesh)->SubMeshes[1].Material.GetCountTextures(), 2);
}

}  // namespace
