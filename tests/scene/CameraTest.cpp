// The camera: projections with and without the wide coefficients, rebuilding only what a setter
// flagged, the view, and the conversions between the world and screen pixels of a 1366 by 900
// render system.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "core/xml/XmlElement.h"
#include "render/RenderSystemFixture.h"
#include "scene/Camera.h"

using scene_test::Mat4;
using scene_test::Near;
using scene_test::Vec3;
using zelgame::CCamera;
typedef zelmath::Vec2<float> Vec2;

namespace {

// Reaches the stored fields without a setter, so that a rebuild shows in the matrices.
class CCameraProbe : public CCamera {
 public:
  void ChangeFovYQuietly(float fov) { m_fovY = fov; }
  void ChangePositionQuietly(const Vec3& position) { m_position = position; }
};

void SetOrthographic(CCamera& camera, float x, float y) {
  camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  camera.SetFovX(x);
  camera.SetFovY(y);
  camera.SetNearDist(1);
  camera.SetFarDist(100);
}

}  // namespace

TEST(CameraTest, OrthographicWithAndWithoutTheWideCoefficients) {
  CCamera camera;
  SetOrthographic(camera, 1366, 900);
  camera.SetWideKoef(2, 1);
  camera.UpdateMatrix();
  const Mat4& wide = *camera.GetProjectionMatrix(1);
  const Mat4& plain = *camera.GetProjectionMatrix(0);
  EXPECT_FLOAT_EQ(wide.m00, 2.0f / 2732);
  EXPECT_FLOAT_EQ(wide.m11, 2.0f / 900);
  EXPECT_FLOAT_EQ(plain.m00, 2.0f / 1366);
  EXPECT_FLOAT_EQ(plain.m11, 2.0f / 900);
  for (const Mat4* m : {&wide, &plain}) {
    EXPECT_FLOAT_EQ(m->m22, 1.0f / 99);
    EXPECT_FLOAT_EQ(m->m32, -1.0f / 99);
    EXPECT_EQ(m->m23, 0.0f);
    EXPECT_EQ(m->m33, 1.0f);
    EXPECT_EQ(m->m01, 0.0f);
  }
}

TEST(CameraTest, PerspectiveKeepsTheLastElement) {
  CCamera camera;
  camera.SetProjectionType(zelgame::PROJECTION_PERSPECTIVE);
  camera.SetFovY(90);
  camera.SetFovX(60);
  camera.SetNearDist(2);
  camera.SetFarDist(10);
  camera.UpdateMatrix();
  const Mat4& m = *camera.GetProjectionMatrix(1);
  EXPECT_NEAR(m.m11, 1.0f, 1e-6f);
  EXPECT_NEAR(m.m00, 1.0f / std::tan(30.0 * 3.14159265358979 / 180), 1e-5f);
  EXPECT_FLOAT_EQ(m.m22, 10.0f / 8);
  EXPECT_FLOAT_EQ(m.m32, -20.0f / 8);
  EXPECT_EQ(m.m23, 1.0f);
  EXPECT_EQ(m.m33, 1.0f);
  // Another type builds nothing.
  camera.SetProjectionType(static_cast<zelgame::EProjectionType>(2));
  camera.SetFovY(30);
  camera.UpdateMatrix();
  EXPECT_EQ(*camera.GetProjectionMatrix(1), m);
}

TEST(CameraTest, OnlyFlaggedGroupsAreRebuiltAndOnlyAtTheUpdate) {
  CCameraProbe camera;
  camera.UpdateMatrix();
  EXPECT_EQ(*camera.GetViewMatrix(), Mat4());
  EXPECT_EQ(*camera.GetProjectionMatrix(1), Mat4());
  EXPECT_EQ(*camera.GetProjectionMatrix(0), Mat4());
  EXPECT_EQ(camera.GetProjectionType(), zelgame::PROJECTION_ORTHOGRAPHIC);
  EXPECT_EQ(camera.GetOrientationScreen(), 0u);

  SetOrthographic(camera, 200, 100);
  EXPECT_EQ(*camera.GetProjectionMatrix(1), Mat4()) << "not before the update";
  camera.Update(0.016f, nullptr);
  EXPECT_FLOAT_EQ(camera.GetProjectionMatrix(1)->m11, 0.02f);

  // The same screen orientation flags nothing; another one rebuilds both projections.
  camera.ChangeFovYQuietly(50);
  camera.SetOrientationScreen(0);
  camera.UpdateMatrix();
  EXPECT_FLOAT_EQ(camera.GetProjectionMatrix(1)->m11, 0.02f);
  camera.SetOrientationScreen(2);
  EXPECT_EQ(camera.GetOrientationScreen(), 2u);
  camera.UpdateMatrix();
  EXPECT_FLOAT_EQ(camera.GetProjectionMatrix(1)->m11, 0.04f);
  EXPECT_FLOAT_EQ(camera.GetProjectionMatrix(0)->m11, 0.04f);

  // Projection setters leave the view; null pointers flag nothing.
  camera.ChangePositionQuietly(Vec3(0, 0, -5));
  camera.SetPosition(nullptr);
  camera.SetDirection(nullptr, nullptr);
  camera.UpdateMatrix();
  EXPECT_EQ(*camera.GetViewMatrix(), Mat4());
  const Vec3 up(0, 1, 1);
  camera.SetDirection(nullptr, &up);
  EXPECT_EQ(camera.GetUp(), up);
  EXPECT_EQ(camera.GetDirection(), Vec3(0, 0, 1));
  EXPECT_EQ(camera.GetPosition(), Vec3(0, 0, -5));
  camera.UpdateMatrix();
  EXPECT_NE(*camera.GetViewMatrix(), Mat4());
  EXPECT_EQ(camera.GetRight(), Vec3(1, 0, 0)) << "right is never changed";
}

TEST(CameraTest, ViewLooksAlongTheDirection) {
  CCamera camera;
  const Vec3 eye(0, 50, 0), down(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&down, &up);
  camera.UpdateMatrix();
  // Right, up and direction in columns 0 to 2; the eye taken out in row 3.
  EXPECT_TRUE(Near(*camera.GetViewMatrix(), Mat4(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 50, 1)));
  EXPECT_TRUE(Near(camera.GetViewMatrix()->TransformPoint(Vec3(3, 10, 4)), Vec3(3, 4, 40)));
  // Unnormalised inputs give the same view.
  CCamera scaled;
  const Vec3 longDown(0, -7, 0), longUp(0, 0.5f, 3);
  scaled.SetPosition(&eye);
  scaled.SetDirection(&longDown, &longUp);
  scaled.UpdateMatrix();
  EXPECT_TRUE(Near(*scaled.GetViewMatrix(), *camera.GetViewMatrix(), 1e-6f));
}

TEST(CameraTest, LoadReadsNothingButThePathFormReadsTheCommonAttributes) {
  CCamera camera;
  zelxml::TiXmlElement element("Camera");
  element.SetAttribute("Name", "main");
  EXPECT_EQ(camera.Load(&element, 0u), 0);
  EXPECT_STREQ(camera.GetName(), L"");
  EXPECT_EQ(camera.Load(&element, L"", 0u), 0);
  EXPECT_STREQ(camera.GetName(), L"main");
  EXPECT_EQ(camera.Render(), 0);
  EXPECT_EQ(camera.Release(0), 0);
}

class CameraScreenTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override { ASSERT_TRUE(InitRecording(1366, 900)); }
};

TEST_F(CameraScreenTest, ConversionsUseTheChosenProjection) {
  CCamera camera;
  SetOrthographic(camera, 683, 450);
  camera.SetWideKoef(2, 1);
  camera.UpdateMatrix();
  // Identity view: the centre of the screen is the origin at any depth, and back at the near
  // plane.
  for (float z : {0.0f, 5.0f, 60.0f}) EXPECT_TRUE(Near(camera.WorldToScreen(Vec3(0, 0, z), 0), Vec2(683, 450)));
  EXPECT_TRUE(Near(camera.ScreenToWorld(Vec2(683, 450), 0), Vec3(0, 0, 1)));
  EXPECT_TRUE(Near(camera.ScreenToWorld(Vec2(683, 450), 1), Vec3(0, 0, 1)));

  // The int 0 is the wide projection, GetProjectionMatrix(1); nonzero the plain one.
  const Vec3 p(100, 50, 3);
  const Vec3 wide = camera.GetProjectionMatrix(1)->TransformPoint(p);
  const Vec3 plain = camera.GetProjectionMatrix(0)->TransformPoint(p);
  EXPECT_TRUE(Near(camera.WorldToScreen(p, 0), Vec2(683 * (wide.x + 1), 450 * (1 - wide.y)), 1e-3f));
  EXPECT_TRUE(Near(camera.WorldToScreen(p, 1), Vec2(683 * (plain.x + 1), 450 * (1 - plain.y)), 1e-3f));
  EXPECT_TRUE(Near(camera.WorldToScreen(p, 0), Vec2(683 + 100, 450 - 100), 1e-3f));
  EXPECT_TRUE(Near(camera.WorldToScreen(p, 1), Vec2(683 + 200, 450 - 100), 1e-3f));
  // Screen to world inverts it (at the near plane).
  EXPECT_TRUE(Near(camera.ScreenToWorld(Vec2(783, 350), 0), Vec3(100, 50, 1), 1e-3f));
  EXPECT_TRUE(Near(camera.ScreenToWorld(Vec2(883, 350), 1), Vec3(100, 50, 1), 1e-3f));
}

TEST_F(CameraScreenTest, OrthographicConversionsUseTheRenderSystemsFieldOfView) {
  m_render->Set2DOrthoInfo(683, 450);
  CCamera camera;
  const Vec3 eye(0, 50, 0), down(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&down, &up);
  camera.SetWideKoef(2, 1);
  camera.UpdateMatrix();  // the projection is never used here
  const Vec3 p(100, 10, -50);
  EXPECT_TRUE(Near(camera.WorldToOrthoScreen(p, 1), Vec2(683 + 200, 450 + 100), 1e-3f));
  EXPECT_TRUE(Near(camera.WorldToOrthoScreen(p, 0), Vec2(683 + 100, 450 + 100), 1e-3f));
  EXPECT_TRUE(Near(camera.WorldToOrthoScreen(1366, 900, p, 1), Vec2(683 + 100, 450 + 50), 1e-3f));
  // Back to the world on the near plane: one unit in front of the eye.
  EXPECT_TRUE(Near(camera.OrthoScreenToWorld(Vec2(883, 550), 1), Vec3(100, 49, -50), 1e-3f));
  EXPECT_TRUE(Near(camera.OrthoScreenToWorld(Vec2(783, 550), 0), Vec3(100, 49, -50), 1e-3f));
  EXPECT_TRUE(Near(camera.OrthoScreenToWorld(1366, 900, Vec2(783, 500), 1), Vec3(100, 49, -50), 1e-3f));
}
