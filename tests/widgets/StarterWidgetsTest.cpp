// The starter pack's name field, progress bar and circular timer as the build made them: their
// models, pick volumes and pictures from zelmodel and ImageMagick, loaded on the OpenGL device
// from the built pack without an error line and drawn together.
#include <gtest/gtest.h>

#include <string>

#include "core/FileSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "render/RenderSystemFixture.h"
#include "scene/Camera.h"
#include "gui/GUISlayder.h"
#include "widgets/GUIEditBox.h"
#include "widgets/GUIEditMemo.h"
#include "widgets/GUIProgressBar.h"
#include "widgets/GUIProgressTimer.h"

namespace {

// Each test mounts the pack itself through UseStarterPack, so this fixture adds only the cleanup
// that leaves no file system behind for the next test.
class StarterWidgetsTest : public moru_test::CRenderSystemTest {
 protected:
  // The base teardown runs first, while the global file system still exists; the file system goes
  // last.
  void TearDown() override {
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
};

// Loads the three controls one after another, gives each a state whose result can be worked out by
// hand, draws them into one frame and samples single pixels of it.
TEST_F(StarterWidgetsTest, TheNameFieldProgressBarAndTimerLoadFromThePackAndDraw) {
  CaptureLog();
  ASSERT_TRUE(moru_test::UseStarterPack());
  MORU_REQUIRE_GL(400, 300);
  // All three sizes equal the 400 by 300 device, so one world unit is one pixel: world (x, z)
  // lands on column 200 + x and row 150 - z. The pixel checks below rest on this.
  m_render->Set2DOrthoInfo(400, 300);
  m_render->Set2DSizeInfo(400, 300);
  m_render->SetSizeGraphicsInfo(400, 300);
  m_render->CalculateInterfaceKoef();
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
  ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK)
      << Log();
  LookDownOrthographic(m_render->GetOrthoFovX(), m_render->GetOrthoFovY(), 0xFF000000u);

  zelgame::CGUIEditBox name;
  ASSERT_EQ(name.Load(L"Data/Interface/EditBox.xml", 0x10001u), 0) << Log();
  EXPECT_NE(name.GetModel(zelgame::TT_DEFAULT), nullptr);
  EXPECT_NE(name.GetTrigger(), nullptr);
  EXPECT_FLOAT_EQ(name.GetInitInfoText(zelgame::TXT_DEFAULT).Rect.width, 240.0f);
  name.SetText(L"Mira");
  name.SetFocus(1);
  name.UpdateCursor(0.0f);

  zelgame::CGUIProgressBar bar;
  ASSERT_EQ(bar.Load(L"Data/Interface/ProgressBar.xml", 0x10001u), 0) << Log();
  ASSERT_NE(bar.GetAlphaModel(), nullptr);
  EXPECT_EQ(bar.GetFillingCount(), 1);
  bar.SetProgress(0.6f);
  // The alpha model covers the part not yet filled, so its scale is the remainder: 1 - 0.6 = 0.4.
  EXPECT_FLOAT_EQ(bar.GetAlphaModel()->GetScaleX(), 0.4f);
  // z -60 lands on row 150 + 60 = 210, the row sampled for the bar below.
  bar.SetPosition3D(zelmath::Vec3<float>(100, 0, -60));

  zelxml::TiXmlDocument doc;
  // The timer loads from an XML element, not from a path as the other two do, so its document is
  // parsed here first.
  ASSERT_TRUE(doc.LoadFile(L"Data/Interface/ProgressTimer.xml"));
  zelgame::CGUIProgressTimer timer;
  ASSERT_EQ(timer.Load(doc.FirstChildElementUpper("ProgressTimer"), 0x10001u), 0) << Log();
  EXPECT_NE(timer.GetBackground(), nullptr);
  // The circle reaches 32 units from its centre. The samples taken 15 across and 15 up are about
  // 21 units out, well inside it.
  EXPECT_FLOAT_EQ(timer.GetTemplateVertex(0)[2], 32.0f) << "the circle measures Timer_T";
  // A quarter is 90 degrees clockwise from twelve o'clock, which takes in the upper right sample
  // but not the upper left one.
  timer.SetPercent(0.25f);
  timer.SetPosition3D(zelmath::Vec3<float>(0, 0, 80));

  m_render->SetColorClear(0xFF000000u);
  m_render->Clear();
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(name.Render(), 0);
  EXPECT_EQ(bar.Render(), 0);
  EXPECT_EQ(timer.Render(), 0);
  // The pixels are read while the frame is still open, after all three controls have drawn.
  const std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(m_render->EndRender(), 1);
  SavePicture("starter_widgets", pixels);
  // The timer's circle (amber) right of twelve o'clock is cleared, left of it drawn.
  EXPECT_EQ(Pixel(pixels, 200 + 15, 150 - 80 - 15), 0x303030u);
  // Only a difference from the cleared colour is asked for, so the exact amber does not matter
  // here.
  EXPECT_NE(Pixel(pixels, 200 - 15, 150 - 80 - 15), 0x303030u);
  // The bar (pixels 100 to 300) filled to 60 %: the filling, then the mask in the back's colour.
  EXPECT_EQ(Pixel(pixels, 110, 210), 0x40C060u);
  // 60 % of 200 pixels is 120, so the filling ends at column 220; columns 210 and 230 lie ten
  // pixels to either side of that edge.
  EXPECT_EQ(Pixel(pixels, 210, 210), 0x40C060u);
  EXPECT_EQ(Pixel(pixels, 230, 210), 0x283038u);
  EXPECT_EQ(Pixel(pixels, 290, 210), 0x283038u);
  // The capture began before the pack was mounted, so this count covers loading as well as
  // drawing.
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

// Fills the memo with more rows than fit, scrolls it by three and checks that the slider follows.
TEST_F(StarterWidgetsTest, ThePacksMemoLoadsWithItsSliderAndDrawsItsRows) {
  CaptureLog();
  ASSERT_TRUE(moru_test::UseStarterPack());
  MORU_REQUIRE_GL(400, 300);
  m_render->Set2DOrthoInfo(400, 300);
  m_render->Set2DSizeInfo(400, 300);
  m_render->SetSizeGraphicsInfo(400, 300);
  m_render->CalculateInterfaceKoef();
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
  ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK)
      << Log();
  LookDownOrthographic(m_render->GetOrthoFovX(), m_render->GetOrthoFovY(), 0xFF000000u);

  zelgame::CGUIEditMemo memo;
  ASSERT_EQ(memo.Load(L"Data/Interface/EditMemo.xml", 0x10001u), 0) << Log();
  ASSERT_NE(memo.GetSlider(), nullptr);
  EXPECT_NE(memo.GetPlusButton(), nullptr);
  EXPECT_NE(memo.GetMinusButton(), nullptr);
  EXPECT_EQ(memo.GetMemo().GetUnlimited(), 1) << "a memo with a slider holds more rows than it shows";
  const int visible = memo.GetMemo().GetCountVisibleLine();
  EXPECT_GE(visible, 5);
  std::wstring text;
  for (int i = 0; i < visible + 3; ++i) text += L"Row " + std::to_wstring(i) + L" of the starter memo\r\n";
  memo.SetText(text.c_str());
  EXPECT_EQ(std::wstring(memo.GetText()), text);
  memo.CorectMemoFirstLine(3);
  memo.UpdateMemo();
  // The slider stands at the first line divided by the lines that do not fit. The count is asked
  // of the memo instead of assumed: were it visible + 4, the point would be 3 / 4.
  EXPECT_FLOAT_EQ(memo.GetSlider()->GetPoint(), 3.0f / float(memo.GetMemo().GetCountLine() - visible));

  m_render->SetColorClear(0xFF000000u);
  m_render->Clear();
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(memo.Render(), 0);
  const std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(m_render->EndRender(), 1);
  SavePicture("starter_memo", pixels);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

}  // namespace
