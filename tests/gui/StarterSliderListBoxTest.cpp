// The starter pack's slider and list box descriptions as the build made them: their models and
// pictures from zelmodel and ImageMagick, loaded from the built pack on the OpenGL device without
// an error line, and drawn (a picture in the test output folder).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GUIListBox.h"
#include "gui/GUISlayder.h"
#include "render/RenderSystemFixture.h"
#include "scene/Camera.h"
#include "scene/StaticObject3D.h"
#include "support/TestSupport.h"

namespace {

class StarterSliderListBoxTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(moru_test::UseStarterPack());
  }
};

TEST_F(StarterSliderListBoxTest, ThePacksSliderAndListBoxLoadWithTheirPartsAndDraw) {
  MORU_REQUIRE_GL(320, 240);
  m_render->Set2DOrthoInfo(640, 480);
  m_render->Set2DSizeInfo(640, 480);
  m_render->SetSizeGraphicsInfo(320, 240);
  m_render->CalculateInterfaceKoef();
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
  ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK)
      << Log();

  zelgame::CGUISlayder slider;
  zelgame::CGUIListBox list;
  ASSERT_EQ(slider.Load(L"Data/Interface/Slider.xml", 0x10001u), 0) << Log();
  ASSERT_EQ(list.Load(L"Data/Interface/ListBox.xml", 0x10001u), 0) << Log();
  EXPECT_NE(slider.GetModel(zelgame::TT_DEFAULT), nullptr);
  ASSERT_NE(slider.GetBegunok(), nullptr);
  EXPECT_NE(slider.GetBegunok()->GetModel(zelgame::TT_DEFAULT), nullptr);
  for (const wchar_t* name : {L"BPlus", L"BMinus"}) {
    auto* button = dynamic_cast<zelgame::CGUIBackground*>(slider.GetChild(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_NE(button->GetModel(zelgame::TT_DEFAULT), nullptr) << name;
  }
  EXPECT_FLOAT_EQ(slider.GetPoint(), 0.5f);
  EXPECT_FLOAT_EQ(slider.GetBegunok()->GetPosition3D().x, 0.0f);

  EXPECT_EQ(list.GetVisibleLines(), 8);
  EXPECT_EQ(list.GetImageOrientation(), 2u);
  EXPECT_NE(list.GetModel(zelgame::TT_DEFAULT), nullptr);
  ASSERT_NE(list.GetSelectModel(), nullptr);
  auto* scroll = dynamic_cast<zelgame::CGUISlayder*>(list.GetChild(L"Slayder"));
  ASSERT_NE(scroll, nullptr);
  ASSERT_NE(scroll->GetBegunok(), nullptr);
  EXPECT_NE(scroll->GetChild(L"BPlus"), nullptr);
  EXPECT_EQ(list.FindIndexImage(L"ListImage"), 0);
  for (int i = 0; i < 12; ++i) list.AddLine((L"Lantern " + std::to_wstring(i + 1)).c_str(), i % 3 == 0 ? 0 : -1);
  list.SetSelIndex(2, true);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();

  // Drawn from an orthographic camera looking down on the X/Z plane, white ambient: the list
  // box above, the slider below.
  zelgame::CCamera camera;
  camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  camera.SetFovX(m_render->GetOrthoFovX());
  camera.SetFovY(m_render->GetOrthoFovY());
  const zelmath::Vec3<float> eye(0, 50, 0), look(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&look, &up);
  camera.UpdateMatrix();
  m_render->SetTransform(zelcore::ZEL_TS_VIEW, camera.GetViewMatrix());
  m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, camera.GetProjectionMatrix(1));
  m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
  list.SetPosition3D(zelmath::Vec3<float>(0, 0, 90));
  slider.SetPosition3D(zelmath::Vec3<float>(0, 0, -170));
  m_render->SetColorClear(0xFF000000u);
  m_render->Clear();
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(list.Render(), 0);
  EXPECT_EQ(slider.Render(), 0);
  const std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(m_render->EndRender(), 1);
  SavePicture("starter_slider_listbox", pixels);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();

  // The panel, the selection bar on line 2 and the slider's thumb have their colours.
  auto rgb = [&](float x, float z) {
    const zelmath::Vec3<float> p = m_render->Convert3DTo2D(zelmath::Vec3<float>(x, 0, z), 0);
    return Pixel(pixels, int(p.x), int(p.y)) & 0xFFFFFFu;
  };
  EXPECT_EQ(rgb(-170, 90 - 90), 0x303848u);
  EXPECT_EQ(rgb(-158, 90 + 96 - 2 * 24 - 10), 0x506890u);
  EXPECT_EQ(rgb(0, -170), 0xE0C060u);
  EXPECT_EQ(rgb(-100, -170), 0x282828u);
  // Every visible line has its text: the selected one in the active colour (yellow), the others
  // in the default one (light grey), lines after an image included. Text edges are blended, so
  // bright pixels count by kind.
  enum { GREY, YELLOW };
  auto count = [&](int line, int kind) {
    const float top = 90 + 96 - 24.0f * line;
    const zelmath::Vec3<float> a = m_render->Convert3DTo2D(zelmath::Vec3<float>(-156, 0, top), 0);
    const zelmath::Vec3<float> b = m_render->Convert3DTo2D(zelmath::Vec3<float>(112, 0, top - 20), 0);
    int n = 0;
    for (int y = int(a.y); y < int(b.y); ++y)
      for (int x = int(a.x); x < int(b.x); ++x) {
        const uint32_t p = Pixel(pixels, x, y);
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
        if (r > 0x90 && g > 0x90) n += kind == YELLOW ? bl < 0x70 : bl > 0x90;
      }
    return n;
  };
  for (int line = 0; line < 8; ++line) {
    EXPECT_GT(count(line, line == 2 ? YELLOW : GREY), 5) << line;
    EXPECT_EQ(count(line, line == 2 ? GREY : YELLOW), 0) << line;
  }
}

}  // namespace
