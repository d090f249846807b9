// Feeds arbitrary bytes to the model loader as a model file of each kind (the kind is the
// file's first word, so the input picks it), loading by number and by name with and without
// vertex buffers, reading the data again, and walking the queries; then the same through the
// mesh manager and its point and triangle queries. Vertex buffers are made on the recording
// device. Faults it traps on: sanitizer reports, and a loaded triangle naming a point the
// record does not hold.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "mesh/BaseMeshLoader.h"
#include "mesh/BaseMeshManager.h"
#include "mesh/Mesh.h"
#include "mesh/MeshInfo.h"
#include "mesh/MeshTri.h"
#include "mesh/MeshTriInfo.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"
#include "support/FuzzInput.h"

namespace {

moru_fuzz::CInputFile g_input("meshload", ".bin");

void CheckTriangles(const zelcore::SMeshTriInfo& record) {
  for (const zelcore::STriIndex& t : record.Tris) {
    if (t.a >= record.Points.size() || t.b >= record.Points.size() || t.c >= record.Points.size()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  static int window = 0;
  HWND hwnd = reinterpret_cast<HWND>(&window);
  zelcore::SDevInitParams params;
  params.Width = 32;
  params.Height = 32;
  params.Format = 1095;
  params.BackBufferCount = 1;
  if (render) render->Init(&hwnd, params);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_input.Write(data, size)) return 0;
  const wchar_t* file = g_input.WidePath();
  {
    zelcore::CBaseMeshLoader loader;
    std::vector<std::wstring> names(4);
    uint32_t count = 0;
    loader.GetListNameModel(file, names, count);
    const std::wstring name = count ? names[0] : L"x";
    for (int number = -1; number < 3; ++number) {
      zelcore::SMeshInfo mesh;
      if (loader.LoadMesh(file, mesh, number, 0x1 | 0x10000, false) == 0) loader.LoadVertexMesh(file, mesh);
      zelcore::SMeshTriInfo tri;
      if (loader.LoadTriangle(file, tri, number, 0x1, false) == 0) {
        CheckTriangles(tri);
        loader.LoadTriangleMesh(file, tri);
        CheckTriangles(tri);
      }
      zelcore::SMeshPointInfo points;
      if (loader.LoadPoint(file, points, number, 0x1, false) == 0) loader.LoadPointMesh(file, points);
      zelmath::Mat4<float> m;
      zelmath::AABBox3<float> box;
      loader.GetMatrixTransform(m, file, number);
      loader.GetAABBox(box, file, number);
    }
    zelcore::SMeshInfo byName;
    loader.LoadMesh(file, byName, name.c_str(), 0x4, false);
    zelcore::SMeshTriInfo triByName;
    loader.LoadTriangle(file, triByName, name.c_str(), 0x1, false);
    loader.GetCountModel(file);
    loader.IsFileModel(file, name.c_str());
    loader.CloseOpenFiles();
  }
  {
    zelcore::CBaseMeshManager manager;
    zelcore::CMeshTri tri;
    if (manager.LoadMesh(file, tri, 0, 0x1) == 0) {
      std::vector<zelmath::Triangle3<float>> list(8);
      unsigned n = 100;
      tri.GetListTri(list, n, true);
      tri.GetTri(1, false);
      tri.GetPoint(3, true);
      manager.GetMeshTriPointForRender(tri.ID_Mesh);
      tri.UnLoad(0x1);
      tri.Load(0x1);
    }
    zelcore::CMesh mesh;
    if (manager.LoadMesh(file, mesh, 0, 0x1) == 0) {
      zelcore::CMesh copy;
      copy.Clone(mesh, 0x100);
      mesh.UnLoad(0x1);
      mesh.Load(0x1);
    }
    manager.CloseOpenFiles();
  }
  // Buffers let go this run are really freed, so memory stays flat over runs.
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) render->FreeNullMemory();
  return 0;
}
