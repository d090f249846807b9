// The floating model on the OpenGL device: a "PLAVAET" object on a flat-coloured 20 by 20 quad
// made by the model tool, seen through an orthographic camera of one world unit a pixel that
// looks down the world's depth axis (x across, z up). The centroid of the quad's pixels must
// sit at the model file's placement plus the object's offset, after one update and after a
// further one. The frames are written to build/test-out/effects_floating_model_*.png.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ObjectTypes.h"
#include "effects/ROPlavaet.h"
#include "scene/Camera.h"

using Vec3 = zelmath::Vec3<float>;

namespace {

const int kWidth = 200;
const int kHeight = 120;

class FloatingModelDrawingTest : public effects_test::CEffectsTest {
 protected:
  FloatingModelDrawingTest() : CEffectsTest(false) {}

  struct SCentroid {
    int pixels = 0;
    float x = 0, y = 0;
  };
  // The centre of the pixels that are not the black background. As on Direct3D 9, pixel x
  // has its centre at x (not x + 0.5), so the centre of the covered pixels' numbers is the
  // centre of the drawn quad within half a pixel.
  SCentroid Centroid(const std::vector<uint8_t>& frame) const {
    SCentroid c;
    double sx = 0, sy = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (Pixel(frame, x, y) == 0) continue;
        ++c.pixels;
        sx += x;
        sy += y;
      }
    }
    if (c.pixels) c.x = float(sx / c.pixels), c.y = float(sy / c.pixels);
    return c;
  }

  std::vector<uint8_t> Draw(CROPlavaet& object, const std::string& picture) {
    EXPECT_EQ(m_render->Clear(), 1);
    EXPECT_EQ(m_render->BeginRender(), 1);
    EXPECT_EQ(object.Render(), 0);
    std::vector<uint8_t> frame = ReadBack();
    SavePicture(picture, frame);
    EXPECT_EQ(m_render->EndRender(), 1);
    return frame;
  }
};

}  // namespace

TEST_F(FloatingModelDrawingTest, TheQuadFloatsByTheOffset) {
  MORU_REQUIRE_GL(kWidth, kHeight);
  ASSERT_TRUE(LoadSettings()) << Log();
  const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
  zelgame::CCamera camera;
  camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  camera.SetFovX(kWidth);
  camera.SetFovY(kHeight);
  camera.SetNearDist(1);
  camera.SetFarDist(100);
  const Vec3 eye(0, 50, 0), look(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&look, &up);
  camera.UpdateMatrix();
  ASSERT_EQ(m_render->SetTransform(zelcore::ZEL_TS_VIEW, camera.GetViewMatrix()), 0);
  ASSERT_EQ(m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, camera.GetProjectionMatrix(1)), 0);
  m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
  m_render->SetColorClear(0xFF000000u);

  CSceneObjectTypes registry;
  RegisterSceneObjectTypes(&registry);
  std::unique_ptr<zelgame::CBaseObject> made(registry.CreateObject(L"PLAVAET"));
  CROPlavaet* object = dynamic_cast<CROPlavaet*>(made.get());
  ASSERT_NE(object, nullptr);
  zelxml::TiXmlDocument document;
  document.Parse(
      "<Properties NameModel=\"Float\">"
      "<PropertiesX Amplituda=\"40\" Chastota=\"2\" dAlpha=\"0\"/><PropertiesZ Amplituda=\"0\"/>"
      "</Properties>");
  // As a scene loads it: the object's own load with no flags (the model placed, no vertex
  // buffers yet), then the scene's flags, which make the buffers.
  ASSERT_EQ(object->Load(document.RootElement(), file.c_str(), 0u), 0);
  ASSERT_NE(object->GetModel(), nullptr) << Log();
  EXPECT_GE(object->Load(1u), 0);
  object->SetWorldMatrix3D(zelmath::Mat4<float>());

  // The quad's centre in the model file is (-30.5, 0, 20.5): on the screen, 100 - 30.5 across
  // and 60 - 20.5 down.
  auto expected = [&](const Vec3& offset) { return std::make_pair(69.5f + offset.x, 39.5f - offset.z); };
  struct SStep {
    float time;
    const char* picture;
  } steps[] = {{0.25f, "effects_floating_model_1"}, {0.5f, "effects_floating_model_2"}};
  std::vector<SCentroid> seen;
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.picture);
    ASSERT_EQ(object->Update(step.time, nullptr), 0);
    const std::vector<uint8_t> frame = Draw(*object, step.picture);
    const SCentroid c = Centroid(frame);
    EXPECT_EQ(c.pixels, 400) << Log();
    const auto at = expected(object->GetCurrentOffset());
    EXPECT_NEAR(c.x, at.first, 0.5f);
    EXPECT_NEAR(c.y, at.second, 0.5f);
    // Flat colour: every pixel of the quad is the one at its centre, the default white diffuse
    // (the file's colours are kept only when asked for) under white light.
    const uint32_t centre = Pixel(frame, int(at.first), int(at.second));
    int same = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) same += Pixel(frame, x, y) == centre;
    EXPECT_EQ(same, 400);
    EXPECT_EQ(centre, 0xFFFFFFu) << std::hex << centre;
    seen.push_back(c);
  }
  EXPECT_NEAR(object->GetCurrentOffset().x, 40 * std::sin(1.5f), 1e-4f);
  EXPECT_NEAR(seen[1].x - seen[0].x, 40 * (std::sin(1.5f) - std::sin(0.5f)), 0.5f);
  EXPECT_NEAR(seen[1].x - seen[0].x, 20.72f, 0.5f);
  EXPECT_NEAR(seen[1].y - seen[0].y, 0.0f, 0.5f);
}
