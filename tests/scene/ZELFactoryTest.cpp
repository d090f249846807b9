// The clone factory's scene forms: a copied static object and its source draw separate model
// records (the source's handle is the one that moved), point and triangle copies, particle
// effects copied by their own Clone, null for every null source, one instance.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SceneModelFixture.h"
#include "SceneTestSupport.h"
#include "particles/ParticleEffect.h"
#include "scene/PointObject3D.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scene/ZELFactory.h"

using scene_test::Vec3;
using zelgame::ZELFactory;

namespace {

class ZELFactoryTest : public scene_test::CSceneModelTest {
 protected:
  void SetUp() override {
    scene_test::CSceneModelTest::SetUp();
    zelmodelfile::SModelFile meshes;
    zelmodelfile::SModel quad;
    quad.name = "quad";
    for (const auto& c : {Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(4, 0, 2), Vec3(0, 0, 0), Vec3(4, 0, 2), Vec3(0, 0, 2)}) {
      zelmodelfile::SModelVertex v;
      v.x = c.x, v.y = c.y, v.z = c.z;
      v.ny = 1;
      quad.vertices.push_back(v);
    }
    zelmodelfile::SModelSubMesh sub;
    sub.triangleCount = 2;
    quad.subMeshes = {sub};
    meshes.models = {quad};
    m_meshes = WriteModel("quad.zelm", meshes);
    zelmodelfile::SModelFile points;
    points.kind = zelmodelfile::MODEL_KIND_POINTS;
    zelmodelfile::SModel marks;
    marks.name = "marks";
    marks.points = {{1, 2, 3}, {4, 5, 6}};
    points.models = {marks};
    m_points = WriteModel("marks.zelp", points);
    zelmodelfile::SModelFile triangles;
    triangles.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
    triangles.models = {Triangles("pad", {Vec3(0, 1, 0), Vec3(4, 1, 0), Vec3(0, 1, 4)})};
    m_triangles = WriteModel("pad.zelt", triangles);
  }
  std::wstring m_meshes, m_points, m_triangles;
};

// An effect whose own copy is a fixed object, to show the factory answers it unchanged.
class CMarkedEffect : public ParticleEngine::CParticleEffect {
 public:
  ParticleEngine::CParticleEffect* answer = nullptr;
  ParticleEngine::CParticleEffect* Clone() override { return answer; }
};

TEST_F(ZELFactoryTest, ACopiedStaticObjectAndItsSourceDrawSeparateRecords) {
  ZELFactory* factory = ZELFactory::GetInst();
  EXPECT_EQ(factory, ZELFactory::GetInst());
  auto source = std::make_unique<zelgame::CStaticObject3D>();
  ASSERT_EQ(source->LoadModel(m_meshes.c_str(), L"quad", 0x1), 1) << Log();
  source->GetMesh().SetAlphaAll(0.25f);
  source->SetPosition3D(Vec3(1, 2, 3));
  const int shared = source->GetMesh().ID_Mesh;
  ASSERT_GE(shared, 0);

  std::unique_ptr<zelgame::CStaticObject3D> copy(factory->Clone(source.get()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetMesh().ID_Mesh, shared);
  EXPECT_NE(source->GetMesh().ID_Mesh, shared);
  EXPECT_GE(source->GetMesh().ID_Mesh, 0);
  // Same content, and the source's handle kept its overall alpha.
  EXPECT_EQ(source->GetMesh().GetVertexCount(), copy->GetMesh().GetVertexCount());
  EXPECT_EQ(source->GetMesh().GetSubMeshCount(), copy->GetMesh().GetSubMeshCount());
  EXPECT_FLOAT_EQ(source->GetMesh().GetAlphaAll(), 0.25f);
  EXPECT_EQ(copy->GetPosition3D(), Vec3(1, 2, 3));

  // Each works without the other.
  source.reset();
  EXPECT_FALSE(copy->GetMesh().Empty());
  EXPECT_EQ(copy->GetAABBox(1).max, Vec3(5, 2, 5));

  // An object without a model copies to one without a model.
  zelgame::CStaticObject3D bare;
  std::unique_ptr<zelgame::CStaticObject3D> bareCopy(factory->Clone(&bare));
  ASSERT_NE(bareCopy, nullptr);
  EXPECT_TRUE(bareCopy->GetMesh().Empty());
  EXPECT_TRUE(bare.GetMesh().Empty());
}

TEST_F(ZELFactoryTest, PointTriangleAndEffectCopiesAndNullSources) {
  ZELFactory* factory = ZELFactory::GetInst();
  auto points = std::make_unique<zelgame::CPointObject3D>();
  ASSERT_EQ(points->LoadModel(m_points.c_str(), L"marks", 0x1), 1) << Log();
  std::unique_ptr<zelgame::CPointObject3D> pointsCopy(factory->Clone(points.get()));
  points.reset();
  ASSERT_NE(pointsCopy, nullptr);
  ASSERT_EQ(pointsCopy->GetCountPoint(), 2);
  EXPECT_EQ(pointsCopy->GetPoint(1, false), Vec3(4, 5, 6));

  auto pad = std::make_unique<zelgame::CTriangleObject3D>();
  ASSERT_EQ(pad->LoadModel(m_triangles.c_str(), L"pad", 0x1), 1) << Log();
  std::unique_ptr<zelgame::CTriangleObject3D> padCopy(factory->Clone(pad.get()));
  pad.reset();
  ASSERT_NE(padCopy, nullptr);
  EXPECT_EQ(padCopy->GetAABBox(0).max, Vec3(4, 1, 4));

  // An effect's copy is whatever its own Clone answers.
  CMarkedEffect marked;
  auto* answer = new ParticleEngine::CParticleEffect();
  marked.answer = answer;
  std::unique_ptr<ParticleEngine::CParticleEffect> effectCopy(factory->Clone(&marked));
  EXPECT_EQ(effectCopy.get(), answer);
  marked.answer = nullptr;
  EXPECT_EQ(factory->Clone(static_cast<const ParticleEngine::CParticleEffect*>(&marked)), nullptr);

  EXPECT_EQ(factory->Clone(static_cast<const zelgame::CStaticObject3D*>(nullptr)), nullptr);
  EXPECT_EQ(factory->Clone(static_cast<const zelgame::CPointObject3D*>(nullptr)), nullptr);
  EXPECT_EQ(factory->Clone(static_cast<const zelgame::CTriangleObject3D*>(nullptr)), nullptr);
  EXPECT_EQ(factory->Clone(static_cast<const zelgame::CTriggerMouse3D*>(nullptr)), nullptr);
  EXPECT_EQ(factory->Clone(static_cast<const ParticleEngine::CParticleEffect*>(nullptr)), nullptr);
}

}  // namespace
