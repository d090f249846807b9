/*
 * Builds the data these animation tests run on and reads mesh vertices back for them. The frame
 * formulas are linear in the frame number and shared with the tests, so an expected tween can be
 * computed from the same functions that filled the file. The animation stores are global, so
 * set-up and tear-down drop them around each test. Files go into the base fixture's data folder,
 * which must exist before either writer is called.
 */
#include "ModelAnimationFixture.h"

#include "mesh/SubMesh.h"
#include "scene/SkinnedAnimationManager.h"
#include "support/TgaWriter.h"

namespace scene_test {

// Centres run -6, -2, 2, 6 and half sizes 1, 1.5, 2, 2.5, so frame 1 spans x from -3.5 to -0.5.
float FrameCentre(int k) { return -6.0f + 4.0f * float(k); }
float FrameHalf(int k) { return 1.0f + 0.5f * float(k); }
float FrameNormalZ(int k) { return 0.25f * float(k); }

void CModelAnimationTest::SetUp() {
  CSceneModelTest::SetUp();
  zelgame::GlobalModelAnimationManagerDestroy();
}

void CModelAnimationTest::TearDown() {
  zelgame::GlobalModelAnimationManagerDestroy();
  zelgame::GlobalSkinnedAnimationManagerDestroy();
  CSceneModelTest::TearDown();
}

std::wstring CModelAnimationTest::WriteFrames(bool textured) {
  if (textured) {
    EXPECT_TRUE(moru_test::WriteTgaFile(*m_data / "white.tga", 4, 4, [](int, int) { return 0xFFFFFFFFu; }));
  }
  zelmodelfile::SModelFile file;
  for (int k = 0; k < 4; ++k) {
    zelmodelfile::SModel model;
    model.name = "f" + std::to_string(k);
    const float c = FrameCentre(k), h = FrameHalf(k), n = FrameNormalZ(k);
    auto v = [&](float x, float z, float u, float t) {
      zelmodelfile::SModelVertex vertex;
      vertex.x = x, vertex.y = 0, vertex.z = z;
      // The normal is left unnormalised: its y stays 1 while z grows from 0 to 0.75, so normals
      // blend as linearly as positions do.
      vertex.nx = 0, vertex.ny = 1, vertex.nz = n;
      vertex.u = u, vertex.v = t;
      return vertex;
    };
    model.vertices = {v(c - h, h, 0, 0), v(c + h, h, 1, 0), v(c - h, -h, 0, 1),
                      v(c + h, h, 1, 0), v(c + h, -h, 1, 1), v(c - h, -h, 0, 1)};
    zelmodelfile::SModelSubMesh sub;
    sub.triangleCount = 2;
    sub.diffuse = {1.0f, 0.5f - 0.1f * float(k), 0.0f, 1.0f};
    if (textured) sub.texture = "white.tga";
    model.subMeshes = {sub};
    file.models.push_back(model);
  }
  return WriteModel("frames.zelm", file);
}

std::wstring CModelAnimationTest::WriteAnimations(const std::string& name, const std::string& xml) {
  EXPECT_TRUE(moru_test::WriteFile(*m_data / name, xml));
  return moru_test::Wide(*m_data / name);
}

std::vector<float> CModelAnimationTest::Vertices(zelcore::CMesh& mesh) {
  std::vector<float> out;
  zelcore::CSubMesh sub;
  if (FAILED(mesh.GetSubMesh(0, sub)) || sub.VertexBuffers.empty()) return out;
  void* bytes = nullptr;
  zelcore::CVertexBuffer& buffer = sub.VertexBuffers[0];
  if (!buffer.Lock(&bytes, 0) || !bytes) return out;
  for (int v = 0; v < sub.CountVertexSub; ++v) {
    // Steps by the buffer's own element size, since a vertex also carries data after the six
    // floats read here.
    const float* at = reinterpret_cast<const float*>(static_cast<uint8_t*>(bytes) + size_t(v) * buffer.GetSizeElement());
    out.insert(out.end(), at, at + 6);
  }
  buffer.Unlock();
  return out;
}

}  // namespace scene_test
