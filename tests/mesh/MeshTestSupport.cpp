// The mesh tests' model files.
#include "MeshTestSupport.h"

#include <cstring>

#include "core/BaseFileSystem.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"
#include "support/LampModel.h"
#include "support/TgaWriter.h"

namespace moru_test {

using namespace zelmodelfile;

std::vector<float> BufferFloats(zelcore::CVertexBuffer& buffer) {
  void* data = nullptr;
  std::vector<float> out;
  if (!buffer.Lock(&data, 0) || !data) return out;
  out.resize(buffer.GetLength() / 4);
  std::memcpy(out.data(), data, out.size() * 4);
  buffer.Unlock();
  return out;
}

bool CMeshTestBase::StartRender() {
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  // The recording device draws nowhere; any non-null window will do.
  HWND hwnd = reinterpret_cast<HWND>(this);
  zelcore::SDevInitParams params;
  params.Width = 64;
  params.Height = 64;
  params.Format = 1095;
  params.BackBufferCount = 1;
  m_renderStarted = true;
  return render && SUCCEEDED(render->Init(&hwnd, params)) && render->GetDevice();
}

std::wstring CMeshTestBase::WriteTexture(const std::string& name, uint32_t colour) {
  EXPECT_TRUE(WriteTgaFile(m_dir / name, 4, 4, [colour](int, int) { return colour; }));
  return Wide(m_dir / name);
}

void CMeshTestBase::FindResourcesHere() {
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  ASSERT_NE(fs, nullptr);
  fs->SetRootDataPath(Wide(m_dir.Path()).c_str());
}

void CMeshTestBase::StopRender() {
  // Also drops a render system that a load without one created on its own.
  zelcore::GlobalRenderSystemDestroy();
  if (m_renderStarted) zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::OpenGL);
  m_renderStarted = false;
}

// "Lamp": 15 vertices in sub-meshes of 2 triangles (untextured) and 3 (textured); "Post":
// three vertices without sub-mesh entries; "lamp": a lower-case twin with one vertex triangle.
SModelFile MeshFile() {
  SModelFile file;
  file.kind = MODEL_KIND_MESH;
  SModel lamp = LampModel();
  lamp.subMeshes[0].ambient = {0.1f, 0.1f, 0.1f, 0.25f};
  lamp.subMeshes[0].specular = {0.3f, 0.3f, 0.3f, 1};
  lamp.subMeshes[1].flags |= SUBMESH_SMOOTH | SUBMESH_DIFFUSE_ALPHA;
  const SModel post = PostModel();
  SModel twin = post;
  twin.name = "lamp";
  file.models = {lamp, post, twin};
  return file;
}

// "Hit": four points, triangles (0, 1, 2) and (0, 2, 65537), the last index used as 1; "Pad"
// and "Rim" one triangle each.
SModelFile TriangleFile() {
  SModelFile file;
  file.kind = MODEL_KIND_TRIANGLES;
  SModel hit;
  hit.name = "Hit";
  hit.points = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  hit.triangles = {{0, 1, 2}, {0, 2, 65537}};
  hit.transform[12] = 100;
  hit.box = std::array<float, 6>{0, 0, 0, 7, 8, 9};
  SModel pad;
  pad.name = "Pad";
  pad.points = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  pad.triangles = {{0, 1, 2}};
  SModel rim = pad;
  rim.name = "Rim";
  file.models = {hit, pad, rim};
  return file;
}

SModelFile PointFile() {
  SModelFile file;
  file.kind = MODEL_KIND_POINTS;
  SModel spots;
  spots.name = "Spots";
  for (int i = 0; i < 10; ++i) spots.points.push_back({float(i), float(2 * i), float(-i)});
  spots.transform[13] = 7;
  SModel one;
  one.name = "One";
  one.points = {{5, 5, 5}};
  SModel none;
  none.name = "None";
  file.models = {spots, one, none};
  return file;
}

}  // namespace moru_test
