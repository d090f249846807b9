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
  LookDownOrthographic(m_render->GetOrthoFovX(), m_render->GetOrthoFovY(), 0xFF000000u);
  list.SetPosition3D(zelmath::Vec3<float>(0, 0, 90));
  slider.SetPosition3D(zelmath::Vec3<float>(0, 0, -170));
  std::vector<uint8_t> pixels;
  auto draw = [&](const std::string& picture) {
    m_render->SetColorClear(0xFF000000u);
    m_render->Clear();
    ASSERT_EQ(m_render->BeginRender(), 1);
    EXPECT_EQ(list.Render(), 0);
    EXPECT_EQ(slider.Render(), 0);
    pixels = ReadBack();
    EXPECT_EQ(m_render->EndRender(), 1);
    SavePicture(picture, pixels);
  };
  draw("starter_slider_listbox");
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
  // only clear pixels count, by hue.
  enum { GREY, YELLOW, CYAN, RED, KINDS };
  auto count = [&](int line, int kind) {
    const float top = 90 + 96 - 24.0f * line;
    const zelmath::Vec3<float> a = m_render->Convert3DTo2D(zelmath::Vec3<float>(-156, 0, top), 0);
    const zelmath::Vec3<float> b = m_render->Convert3DTo2D(zelmath::Vec3<float>(112, 0, top - 20), 0);
    int n = 0;
    for (int y = int(a.y); y < int(b.y); ++y)
      for (int x = int(a.x); x < int(b.x); ++x) {
        const uint32_t p = Pixel(pixels, x, y);
        // Each channel bright (2), dark (0) or in between (1).
        auto level = [](uint32_t c) { return c > 0x90 ? 2 : c < 0x50 ? 0 : 1; };
        const int r = level((p >> 16) & 0xFF), g = level((p >> 8) & 0xFF), bl = level(p & 0xFF);
        int hue = KINDS;
        if (r == 2 && g == 2 && bl == 2) hue = GREY;
        else if (r == 2 && g == 2 && bl == 0) hue = YELLOW;
        else if (r == 0 && g == 2 && bl == 2) hue = CYAN;
        else if (r == 2 && g == 0 && bl == 0) hue = RED;
        n += hue == kind;
      }
    return n;
  };
  auto expectLines = [&](int others, const char* what) {
    for (int line = 0; line < 8; ++line) {
      const int kind = line == 2 ? YELLOW : others;
      for (int k = GREY; k < KINDS; ++k) {
        if (k == kind) EXPECT_GT(count(line, k), 5) << what << " line " << line;
        else EXPECT_EQ(count(line, k), 0) << what << " line " << line << " hue " << k;
      }
    }
  };
  expectLines(GREY, "unfocused");

  // The lines that are not selected: Focus with the focus, Disable when disabled too; without
  // the focus Default, whether enabled or not.
  list.SetColorText(zelgame::TXT_FOCUS, 0xFF00E0E0u);
  list.SetColorText(zelgame::TXT_DISABLE, 0xFFE00000u);
  const struct {
    int focus, enable, kind;
    const char* what;
  } states[] = {{0, 0, GREY, "unfocused and disabled"}, {1, 1, CYAN, "focused"}, {1, 0, RED, "focused and disabled"}};
  for (const auto& st : states) {
    list.SetEnable(1);  // the focus is taken only while enabled
    list.SetFocus(st.focus);
    list.SetEnable(st.enable);
    draw(std::string("starter_listbox_") + (st.focus ? "focus" : "nofocus") + (st.enable ? "" : "_disabled"));
    expectLines(st.kind, st.what);
  }
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

}  // namespace
