// Geometry objects on the real OpenGL device at 1366 by 900, seen through an orthographic
// camera that looks down the world's depth axis: quads placed in screen pixels, in design
// units and in world units through the 2D path (SetTransform3DWorld2D), and a scaled world
// quad through the plain world transform. Each quad must cover exactly the pixels that
// GetPosition(0) and the camera's WorldToScreen give. The frame is written to
// build/test-out/scene_quads.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "core/FileSystemWinPC.h"
#include "mesh/MeshTri.h"
#include "render/RenderSystemFixture.h"
#include "scene/Camera.h"
#include "support/RenderSettingsFixture.h"

using scene_test::Vec3;
using zelcore::SRGBColor;

namespace {

const int kWidth = 1366;
const int kHeight = 900;

// A rectangle of the ground plane (x across, z up) in one colour, drawn with its draw matrix.
class CQuadObject : public zelgame::CBaseGeometryObject {
 public:
  CQuadObject(int object2D, const zelmath::Rect2<float>& rect, const SRGBColor& colour)
      : CBaseGeometryObject(object2D), m_colour(colour) {
    zelmath::Rect2<float> r = rect;
    m_created = zelcore::CGlobalRenderSystemGetInstance()->CreateMesh(m_mesh, r);
  }
  ~CQuadObject() override { CQuadObject::Release(0); }

  HRESULT Render() override {
    zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
    const HRESULT placed = GetRender2D() ? render->SetTransform3DWorld2D(&GetDrawMatrix(), 0)
                                         : render->SetTransform(zelcore::ZEL_TS_WORLD, &GetDrawMatrix());
    if (FAILED(placed)) return placed;
    return render->RenderColorEx(m_mesh, m_colour, 1);
  }
  HRESULT Update(float, zelgame::CMouseCursor*) override { return 0; }
  HRESULT Release(int mode) override {
    m_mesh.Release(1);
    return CBaseGeometryObject::Release(mode);
  }
  HRESULT Created() const { return m_created; }

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override { return m_mesh.GetBox(); }

 private:
  zelcore::CMeshTri m_mesh;
  SRGBColor m_colour;
  HRESULT m_created = E_FAIL;
};

class SceneDrawingTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    m_data = std::make_unique<moru_test::CScratchDir>("scene_drawing");
    zelfile::GlobalFileSystemDestroy();
    zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(moru_test::Wide(m_data->Path()).c_str());
  }
  void TearDown() override {
    moru_test::CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }

  std::unique_ptr<moru_test::CScratchDir> m_data;
};

}  // namespace

TEST_F(SceneDrawingTest, QuadsLandOnThePixelsTheirPositionsGive) {
  MORU_REQUIRE_GL(kWidth, kHeight);
  const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0);
  // Design units of 683 by 450: two pixels a unit; a 2D size smaller than the field of view,
  // so design units and world units have different origins.
  m_render->Set2DOrthoInfo(683.0f, 450.0f);
  m_render->Set2DSizeInfo(600.0f, 400.0f);
  m_render->CalculateInterfaceKoef();

  // The camera sees the whole field of view, looking down the depth axis with z up.
  zelgame::CCamera camera;
  camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  camera.SetFovX(m_render->GetOrthoFovX());
  camera.SetFovY(m_render->GetOrthoFovY());
  camera.SetNearDist(1);
  camera.SetFarDist(100);
  const Vec3 eye(0, 50, 0), look(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&look, &up);
  camera.Update(0.0f, nullptr);
  ASSERT_EQ(m_render->SetTransform(zelcore::ZEL_TS_VIEW, camera.GetViewMatrix()), 0);
  ASSERT_EQ(m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, camera.GetProjectionMatrix(1)), 0);
  m_render->SetGlobalAmbient(SRGBColor(1, 1, 1, 1));
  m_render->SetColorClear(0xFF000000u);

  // 30 by 20 world units from the object's origin to the right and down the screen.
  const zelmath::Rect2<float> rect(0, 0, 30, -20);
  struct SQuad {
    const char* name;
    std::unique_ptr<CQuadObject> object;
    int width, height;  // in pixels
    uint32_t rgb;       // as the read-back pixels hold it
  };
  std::vector<SQuad> quads;
  auto add = [&](const char* name, int object2D, const SRGBColor& colour, int width, int height) -> CQuadObject& {
    const uint32_t rgb = uint32_t(colour.r * 255) << 16 | uint32_t(colour.g * 255) << 8 | uint32_t(colour.b * 255);
    quads.push_back({name, std::make_unique<CQuadObject>(object2D, rect, colour), width, height, rgb});
    EXPECT_EQ(quads.back().object->Created(), 0) << name;
    return *quads.back().object;
  };
  CQuadObject& pixels = add("screen pixels", 1, SRGBColor(1, 0, 0, 1), 60, 40);
  pixels.SetRender2D(1);
  pixels.SetPosition(Vec3(100, 80, 10), 0);
  CQuadObject& design = add("design units", 1, SRGBColor(0, 1, 0, 1), 60, 40);
  design.SetRender2D(1);
  design.SetPosition(Vec3(300, 100, 10), 1);
  CQuadObject& world2D = add("world units, 2D path", 1, SRGBColor(0, 0, 1, 1), 60, 40);
  world2D.SetRender2D(1);
  world2D.SetPosition(Vec3(-200, 10, -100), 2);
  CQuadObject& world = add("world quad", 0, SRGBColor(1, 1, 0, 1), 120, 40);
  world.SetPosition3D(Vec3(150, 20, -150));
  world.SetScaleX(2);

  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  for (const SQuad& quad : quads) EXPECT_EQ(quad.object->Render(), 0) << quad.name << "\n" << Log();
  const std::vector<uint8_t> frame = ReadBack();
  SavePicture("scene_quads", frame);
  EXPECT_EQ(m_render->EndRender(), 1);

  for (const SQuad& quad : quads) {
    SCOPED_TRACE(quad.name);
    const CQuadObject& object = *quad.object;
    // Where the object's origin lands: its own 2D position, and the camera's answer.
    const Vec3 position = object.GetPosition(0);
    const zelmath::Vec2<float> seen = camera.WorldToScreen(object.GetPosition3D(), 0);
    EXPECT_TRUE(scene_test::Near(seen, zelmath::Vec2<float>(position.x, position.y), 1e-3f));
    const int x0 = int(position.x), y0 = int(position.y);
    EXPECT_EQ(float(x0), position.x) << "placed on whole pixels";
    EXPECT_EQ(float(y0), position.y);
    const int x1 = x0 + quad.width - 1, y1 = y0 + quad.height - 1;
    const uint32_t colour = quad.rgb;
    for (const auto& in : std::vector<std::pair<int, int>>{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}, {(x0 + x1) / 2, (y0 + y1) / 2}}) {
      SCOPED_TRACE(testing::Message() << "inside " << in.first << "," << in.second);
      EXPECT_EQ(Pixel(frame, in.first, in.second), colour);
    }
    for (const auto& out : std::vector<std::pair<int, int>>{
             {x0 - 1, y0}, {x0, y0 - 1}, {x1 + 1, y0}, {x1, y0 - 1}, {x0 - 1, y1}, {x0, y1 + 1}, {x1 + 1, y1}, {x1, y1 + 1}}) {
      SCOPED_TRACE(testing::Message() << "outside " << out.first << "," << out.second);
      EXPECT_EQ(Pixel(frame, out.first, out.second), 0u);
    }
  }
  // The four quads where the conversions put them.
  EXPECT_EQ(quads[0].object->GetPosition(0), Vec3(100, 80, 10));
  EXPECT_EQ(quads[1].object->GetPosition(0), Vec3(683 + 2 * (300 - 300), 450 - 2 * (200 - 100), 10));
  EXPECT_EQ(quads[2].object->GetPosition(0), Vec3(683 - 400, 450 + 200, 10));
  EXPECT_EQ(quads[3].object->GetPosition(0), Vec3(683 + 300, 450 + 300, 20));
}
