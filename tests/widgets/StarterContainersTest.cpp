// The starter pack's scrollable area and scroll view as the build made them: loaded from the
// built pack on the OpenGL device without an error line; the scroll view drawn mid-glide with
// its edges covering the pages at the view's borders (a picture in the test output folder).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIBackground.h"
#include "render/RenderSystemFixture.h"
#include "support/TestSupport.h"
#include "widgets/GUIScrollView.h"
#include "widgets/GUIScrollableArea.h"

namespace {

class StarterContainersTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(moru_test::UseStarterPack());
  }
  template <class T>
  HRESULT LoadFile(T& control, const char* file, const char* root) {
    zelxml::TiXmlDocument doc;
    if (!doc.LoadFile(file)) return E_FAIL;
    return control.Load(doc.FirstChildElementUpper(root), 0x10001u);
  }
};

TEST_F(StarterContainersTest, ThePacksScrollViewGlidesUnderItsEdges) {
  MORU_REQUIRE_GL(640, 480);
  m_render->Set2DOrthoInfo(640, 480);
  m_render->Set2DSizeInfo(640, 480);
  m_render->SetSizeGraphicsInfo(640, 480);
  m_render->CalculateInterfaceKoef();
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();

  zelgame::CGUIScrollableArea area;
  ASSERT_EQ(LoadFile(area, "Data/Interface/ScrollableArea.xml", "ScrollableArea"), 0) << Log();
  EXPECT_FALSE(area.IsAlphaModelMissing());
  EXPECT_FLOAT_EQ(area.GetClientWidth(), 300.0f);
  EXPECT_FLOAT_EQ(area.GetContentRect().width, 600.0f);

  zelgame::CGUIScrollView view;
  ASSERT_EQ(LoadFile(view, "Data/Interface/ScrollView.xml", "ScrollView"), 0) << Log();
  view.SetDistanceBetweenElements(100.0f);
  view.SetMaxChildOnPage(1);
  const std::string page =
      "<Background LoadName=\"Page\"><BaseProperty Default_FileName_Model=\"Data/Models/Containers.ZELM\"/>"
      "</Background>";
  for (int i = 0; i < 5; ++i) {
    zelxml::TiXmlDocument doc;
    doc.Parse(page.c_str());
    auto* child = new zelgame::CGUIBackground(&view);
    ASSERT_EQ(child->Load(doc.RootElement(), 0x10001u), 0);
    child->SetName((L"P" + std::to_wstring(i)).c_str());
    child->SetPosition3D(zelmath::Vec3<float>(-100.0f + 100.0f * float(i), 0, 0));
    view.AddChild(child);
  }
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  // Half-way through the glide to page 1.
  view.SetPage(1, true);
  for (int i = 0; i < 9; ++i) view.Update(1.0f / 60.0f, nullptr);
  EXPECT_FALSE(view.IsNotMoving());

  LookDownOrthographic(m_render->GetOrthoFovX(), m_render->GetOrthoFovY(), 0xFF000000u);
  m_render->SetColorClear(0xFF000000u);
  m_render->Clear();
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(view.Render(), 0);
  std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(m_render->EndRender(), 1);
  SavePicture("starter_scroll_view_gliding", pixels);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  auto rgb = [&](float x, float z) {
    const zelmath::Vec3<float> p = m_render->Convert3DTo2D(zelmath::Vec3<float>(x, 0, z), 0);
    return Pixel(pixels, int(p.x), int(p.y)) & 0xFFFFFFu;
  };
  // A page in the middle of the view shows its colours; under the left edge's opaque border a
  // page is covered by the edge's colour.
  const float first = view.GetChild(L"P0")->GetPosition3D().x;
  EXPECT_EQ(rgb(first + 100.0f - 35.0f, 0), 0xC08040u);
  EXPECT_EQ(rgb(-148, 0), 0x181C24u);
}

}  // namespace
