// Models from model files drawn on the real OpenGL device and read back: a textured and an
// untextured sub-mesh with the render settings and declarations the loader picks, a triangle
// list in a translucent colour, and the key-frame blend through the vertex-blending shader.
// Each test writes its frame under build/test-out/.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModelFileWriter.h"
#include "core/FileSystemWinPC.h"
#include "mesh/BaseMeshManager.h"
#include "mesh/Mesh.h"
#include "mesh/MeshTri.h"
#include "mesh/SubMesh.h"
#include "render/RenderSystemFixture.h"
#include "support/TgaWriter.h"
#include "support/RenderSettingsFixture.h"
#include "support/TestSupport.h"

using zelcore::CMesh;
using zelcore::SRGBColor;
using zelmodelfile::SModel;
using zelmodelfile::SModelFile;
using zelmodelfile::SModelSubMesh;
using zelmodelfile::SModelVertex;

namespace {

const int kWidth = 64;
const int kHeight = 48;

int R(uint32_t p) { return int((p >> 16) & 0xFF); }
int G(uint32_t p) { return int((p >> 8) & 0xFF); }
int B(uint32_t p) { return int(p & 0xFF); }

// Two triangles covering x0..x1, y0..y1 at depth 0, facing the viewer, with texture
// coordinates 0..1 across the square.
void PushSquare(SModel& model, float x0, float y0, float x1, float y1) {
  auto v = [](float x, float y, float u, float t) {
    SModelVertex vertex;
    vertex.x = x, vertex.y = y, vertex.z = 0;
    vertex.nz = -1;
    vertex.u = u, vertex.v = t;
    return vertex;
  };
  for (const SModelVertex& vertex : {v(x0, y1, 0, 0), v(x1, y1, 1, 0), v(x0, y0, 0, 1), v(x1, y1, 1, 0),
                                     v(x1, y0, 1, 1), v(x0, y0, 0, 1)})
    model.vertices.push_back(vertex);
}

class MeshDrawingTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    m_data = std::make_unique<moru_test::CScratchDir>("mesh_drawing_" + std::string(
        ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    zelfile::GlobalFileSystemDestroy();
    zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(moru_test::Wide(m_data->Path()).c_str());
  }
  void TearDown() override {
    moru_test::CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }

  // Starts the device with the settings fixture loaded, the world in pixels around the centre
  // (y up), and a frame begun on a black clear.
  bool Begin() {
    if (!InitOpenGL(kWidth, kHeight)) return false;
    const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
    EXPECT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0);
    zelmath::Mat4<float> identity;
    const zelmath::Mat4<float> projection = zelmath::Mat4<float>::Scaling(2.0f / kWidth, 2.0f / kHeight, 1.0f);
    m_render->SetTransform(zelcore::ZEL_TS_VIEW, &identity);
    m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, &projection);
    m_render->SetTransformIdentity(zelcore::ZEL_TS_WORLD);
    m_render->SetGlobalAmbient(SRGBColor(1, 1, 1, 1));
    m_render->SetColorClear(0xFF000000u);
    EXPECT_EQ(m_render->Clear(), 1);
    EXPECT_EQ(m_render->BeginRender(), 1);
    return true;
  }
  // A texture file in the data folder: the left half `left`, the right half `right` (0xRRGGBB).
  void WriteTexture(const std::string& name, uint32_t left, uint32_t right) {
    ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / name, 8, 8, [&](int x, int) {
      return (x < 4 ? left : right) | 0xFF000000u;
    }));
  }
  std::wstring WriteModel(const std::string& name, const SModelFile& file) {
    std::string error;
    EXPECT_TRUE(zelmodelfile::CModelFileWriter::Save(file, *m_data / name, error)) << error;
    return moru_test::Wide(*m_data / name);
  }
  std::wstring SettingsName(int id) {
    wchar_t name[128] = {};
    m_render->GetNameRenderSettings(id, name);
    return name;
  }
  std::wstring DeclarationName(int id) {
    wchar_t name[128] = {};
    m_render->GetNameDeclaration(id, name);
    return name;
  }
  // The frame as it stands, saved under `picture`, then presented.
  std::vector<uint8_t> Finish(const std::string& picture) {
    std::vector<uint8_t> pixels = ReadBack();
    SavePicture(picture, pixels);
    EXPECT_EQ(m_render->EndRender(), 1);
    return pixels;
  }
  // Pixel at world position (x, y) of the pixel-sized world.
  uint32_t At(const std::vector<uint8_t>& pixels, int x, int y) { return Pixel(pixels, kWidth / 2 + x, kHeight / 2 - y); }

  std::unique_ptr<moru_test::CScratchDir> m_data;
};

}  // namespace

TEST_F(MeshDrawingTest, ATexturedAndAnUntexturedSubMeshLoadWithTheirSettingsAndDraw) {
  WriteTexture("stripes.tga", 0x0000FF, 0x00FF00);
  SModelFile file;
  SModel model;
  model.name = "board";
  PushSquare(model, -28, -16, -4, 16);  // untextured, red
  PushSquare(model, 4, -16, 28, 16);    // textured
  SModelSubMesh plain;
  plain.triangleCount = 2;
  plain.diffuse = {1, 0, 0, 1};
  plain.ambient = {1, 0, 0, 1};
  SModelSubMesh textured;
  textured.triangleCount = 2;
  textured.texture = "stripes.tga";
  textured.flags = zelmodelfile::SUBMESH_SMOOTH | 0x6;  // smoothed; low bits not 1
  textured.alphaTexture = 0;
  model.subMeshes = {plain, textured};
  file.models.push_back(model);
  const std::wstring path = WriteModel("board.zelm", file);

  MORU_REQUIRE_GL(kWidth, kHeight);
  ASSERT_TRUE(Begin());
  CMesh mesh;
  ASSERT_EQ(m_render->LoadMesh(path.c_str(), mesh, L"board", 0x10005), 0) << Log();
  EXPECT_EQ(mesh.GetVertexCount(), 12);
  EXPECT_EQ(mesh.GetFacesCount(), 4);
  ASSERT_EQ(mesh.GetSubMeshCount(), 2);
  EXPECT_EQ(SettingsName(mesh.GetRenderSettings(0)), L"MT_DIFFUSE_SOLID");
  EXPECT_EQ(SettingsName(mesh.GetRenderSettings(1)), L"MT_TEXTURE_SOLID_SR_SMOOTH");
  zelcore::CSubMesh first, second;
  ASSERT_EQ(mesh.GetSubMesh(0, first), 0);
  ASSERT_EQ(mesh.GetSubMesh(1, second), 0);
  EXPECT_EQ(DeclarationName(first.Material.DeclarationID), L"XYZNormal");
  EXPECT_EQ(DeclarationName(second.Material.DeclarationID), L"XYZNormal_Tex1");
  EXPECT_EQ(first.VertexBuffers.size(), 1u);
  EXPECT_EQ(second.VertexBuffers.size(), 2u);

  EXPECT_EQ(m_render->RenderMesh(mesh, 0), 0);
  const std::vector<uint8_t> pixels = Finish("mesh_textured_board");
  // The untextured square in its ambient red; the textured one in the texture's two halves.
  const uint32_t plainPixel = At(pixels, -16, 0);
  EXPECT_GT(R(plainPixel), 200);
  EXPECT_LT(G(plainPixel) + B(plainPixel), 30);
  const uint32_t leftHalf = At(pixels, 8, 0), rightHalf = At(pixels, 24, 0);
  EXPECT_GT(B(leftHalf), 200) << "texture's left half is blue";
  EXPECT_LT(R(leftHalf) + G(leftHalf), 30);
  EXPECT_GT(G(rightHalf), 200) << "texture's right half is green";
  EXPECT_LT(R(rightHalf) + B(rightHalf), 30);
  EXPECT_EQ(At(pixels, 0, 0), 0u) << "the gap between the squares";
  EXPECT_EQ(At(pixels, 0, 20), 0u) << "above both squares";
  mesh.Release(1);
}

// A model whose vertex data is not loaded yet draws nothing, also right after another model
// left its buffers on the streams; once its handle loads it, it draws in its own place.
TEST_F(MeshDrawingTest, AModelWithoutItsVertexDataDrawsNothingUntilItsHandleLoadsIt) {
  WriteTexture("gold.tga", 0xFFD700, 0xFFD700);
  WriteTexture("red.tga", 0xFF0000, 0xFF0000);
  SModelFile file;
  SModel board;
  board.name = "board";
  PushSquare(board, -28, -16, 28, 16);
  SModelSubMesh red;
  red.triangleCount = 2;
  red.texture = "red.tga";
  board.subMeshes = {red};
  SModel buoy;
  buoy.name = "buoy";
  PushSquare(buoy, -6, 18, 6, 22);
  SModelSubMesh textured;
  textured.triangleCount = 2;
  textured.texture = "gold.tga";
  buoy.subMeshes = {textured};
  file.models = {board, buoy};
  const std::wstring path = WriteModel("sea.zelm", file);

  MORU_REQUIRE_GL(kWidth, kHeight);
  ASSERT_TRUE(Begin());
  CMesh sea, floating;
  ASSERT_EQ(m_render->LoadMesh(path.c_str(), sea, L"board", 0x10005), 0) << Log();
  ASSERT_EQ(m_render->LoadMesh(path.c_str(), floating, L"buoy", 0x10004), 0) << Log();
  EXPECT_EQ(m_render->RenderMesh(sea, 0), 0);
  EXPECT_EQ(m_render->RenderMesh(floating, 0), 0);
  std::vector<uint8_t> pixels = Finish("mesh_unloaded_over_board");
  EXPECT_GT(R(At(pixels, 0, 0)), 200) << "the board in its red, not in the buoy's gold";
  EXPECT_LT(G(At(pixels, 0, 0)), 30);
  EXPECT_EQ(At(pixels, 0, 20), 0u) << "no buoy yet";

  EXPECT_EQ(floating.Load(0x1), 1);
  EXPECT_EQ(m_render->Clear(), 1);
  EXPECT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(m_render->RenderMesh(sea, 0), 0);
  EXPECT_EQ(m_render->RenderMesh(floating, 0), 0);
  pixels = Finish("mesh_loaded_over_board");
  EXPECT_GT(R(At(pixels, 0, 0)), 200);
  EXPECT_LT(G(At(pixels, 0, 0)), 30);
  EXPECT_GT(R(At(pixels, 0, 20)), 200) << "the buoy in gold";
  EXPECT_GT(G(At(pixels, 0, 20)), 170);
  EXPECT_LT(B(At(pixels, 0, 20)), 60);
  sea.Release(1);
  floating.Release(1);
}

TEST_F(MeshDrawingTest, ATriangleListDrawsInATranslucentColour) {
  SModelFile file;
  file.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
  SModel list;
  list.name = "region";
  list.points = {{-20, 0, -12}, {20, 0, -12}, {20, 0, 12}, {-20, 0, 12}};
  // 65537 keeps its low 16 bits: point 1.
  list.triangles = {{0, 65537, 2}, {0, 2, 3}};
  file.models.push_back(list);
  const std::wstring path = WriteModel("region.zelt", file);

  MORU_REQUIRE_GL(kWidth, kHeight);
  ASSERT_TRUE(Begin());
  // Triangle lists lie in the ground plane (x, z): look at it from above.
  const zelmath::Mat4<float> fromAbove(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
  m_render->SetTransform(zelcore::ZEL_TS_VIEW, &fromAbove);
  zelcore::CMeshTri region;
  ASSERT_EQ(m_render->LoadMesh(path.c_str(), region, L"region", 0x1), 0) << Log();
  EXPECT_EQ(m_render->RenderColorEx(region, 0.5f, SRGBColor(0, 1, 0, 1), 1), 0);
  const std::vector<uint8_t> pixels = Finish("mesh_triangle_list");
  for (const auto& inside : std::vector<std::pair<int, int>>{{0, 0}, {-18, -10}, {18, 10}, {18, -10}}) {
    SCOPED_TRACE(testing::Message() << "inside " << inside.first << "," << inside.second);
    const uint32_t p = At(pixels, inside.first, inside.second);
    EXPECT_NEAR(G(p), 128, 3) << "half green over black";
    EXPECT_EQ(R(p) + B(p), 0);
  }
  EXPECT_EQ(At(pixels, 24, 0), 0u);
  EXPECT_EQ(At(pixels, 0, 16), 0u);
  region.Release(1);
}


TEST_F(MeshDrawingTest, KeyFramesBlendThroughTheShaderAndFallBackToTheFirstFrame) {
  WriteTexture("white.tga", 0xFFFFFF, 0xFFFFFF);
  auto frame = [&](const std::string& name, float x) {
    SModelFile file;
    SModel model;
    model.name = "frame";
    PushSquare(model, x - 6, -6, x + 6, 6);
    SModelSubMesh sub;
    sub.triangleCount = 2;
    sub.texture = "white.tga";
    sub.diffuse = {1, 0.5f, 0, 1};
    model.subMeshes = {sub};
    file.models.push_back(model);
    return WriteModel(name, file);
  };
  const std::wstring left = frame("left.zelm", -20), right = frame("right.zelm", 20);
  ASSERT_TRUE(moru_test::WriteFile(*m_data / "vertexblending.vsh", moru_test::kBlendingShader));

  MORU_REQUIRE_GL(kWidth, kHeight);
  ASSERT_TRUE(Begin());
  ASSERT_TRUE(m_render->IsHardwareTweenBlending()) << Log();
  CMesh a, b;
  ASSERT_EQ(m_render->LoadMesh(left.c_str(), a, 0, 0x10005), 0) << Log();
  ASSERT_EQ(m_render->LoadMesh(right.c_str(), b, 0, 0x10005), 0) << Log();
  EXPECT_EQ(m_render->RenderBlendingMesh(a, b, 0.5f), 0);
  std::vector<uint8_t> pixels = Finish("mesh_blend_half");
  // Halfway: the square in the middle, in the material's diffuse times the white texture.
  const uint32_t middle = At(pixels, 0, 0);
  EXPECT_GT(R(middle), 240);
  EXPECT_NEAR(G(middle), 128, 3);
  EXPECT_EQ(B(middle), 0);
  EXPECT_EQ(At(pixels, -20, 0), 0u);
  EXPECT_EQ(At(pixels, 20, 0), 0u);

  // A factor past the ends is held at the end: -2 draws the first frame, 7 the second.
  for (const auto& c : std::vector<std::pair<float, int>>{{-2.0f, -20}, {7.0f, 20}}) {
    SCOPED_TRACE(c.first);
    ASSERT_EQ(m_render->Clear(), 1);
    ASSERT_EQ(m_render->BeginRender(), 1);
    EXPECT_EQ(m_render->RenderBlendingMesh(a, b, c.first), 0);
    pixels = Finish("mesh_blend_clamped");
    EXPECT_GT(R(At(pixels, c.second, 0)), 240);
    EXPECT_EQ(At(pixels, -c.second, 0), 0u);
    EXPECT_EQ(At(pixels, 0, 0), 0u);
  }

  // The shader is taken off again: a mesh drawn next goes through the fixed-function path.
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(m_render->RenderBlendingMesh(a, b, 0.5f), 0);
  EXPECT_EQ(m_render->RenderMesh(b, 0), 0);
  pixels = Finish("mesh_blend_then_plain");
  EXPECT_NEAR(G(At(pixels, 0, 0)), 128, 3);
  EXPECT_EQ(At(pixels, 20, 0), 0xFFFFFFu) << "lit by the white ambient, white texture";

  // Frames of different structure are refused.
  CMesh quad;
  ASSERT_EQ(m_render->CreateMesh(quad), 0);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(m_render->RenderBlendingMesh(a, quad, 0.5f), E_FAIL);
  Finish("mesh_blend_refused");
  EXPECT_EQ(LogCount("CRenderSystemWinPC::RenderBlendingMesh. Invalid size sub mesh"), 1);
  a.Release(1);
  b.Release(1);
  quad.Release(1);
}

TEST_F(MeshDrawingTest, WithoutTheShaderTheBlendDrawsTheFirstFrame) {
  WriteTexture("white.tga", 0xFFFFFF, 0xFFFFFF);
  SModelFile file;
  SModel model;
  model.name = "frame";
  PushSquare(model, -26, -6, -14, 6);
  SModelSubMesh sub;
  sub.triangleCount = 2;
  sub.texture = "white.tga";
  model.subMeshes = {sub};
  file.models.push_back(model);
  const std::wstring path = WriteModel("frame.zelm", file);

  MORU_REQUIRE_GL(kWidth, kHeight);
  ASSERT_TRUE(Begin());
  EXPECT_FALSE(m_render->IsHardwareTweenBlending());
  CMesh a, b;
  ASSERT_EQ(m_render->LoadMesh(path.c_str(), a, 0, 0x10005), 0);
  ASSERT_EQ(m_render->CreateMesh(b), 0);
  EXPECT_EQ(m_render->RenderBlendingMesh(a, b, 1.0f), 0);
  const std::vector<uint8_t> pixels = Finish("mesh_blend_fallback");
  EXPECT_GT(R(At(pixels, -20, 0)) + G(At(pixels, -20, 0)) + B(At(pixels, -20, 0)), 600);
  a.Release(1);
  b.Release(1);
}
