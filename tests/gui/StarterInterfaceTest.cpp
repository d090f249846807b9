// The starter pack's button, label and background descriptions as the build made them: their
// models, pick volume and pictures from zelmodel and ImageMagick, their keyed texts from the
// default language; loaded on the OpenGL device without an error line.
#include <gtest/gtest.h>

#include <string>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIBackground.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUIScrollingLabel.h"
#include "gui/GUISlayder.h"
#include "gui/TextManager.h"
#include "render/RenderSystemFixture.h"
#include "scene/BaseTriggerObject.h"

namespace {

// Both tests load controls from the built data folder, so they depend on two process-wide objects,
// the file system and the text manager. SetUp replaces the file system and points it at the build
// output, and TearDown destroys both objects so that no paths or texts reach the next test. Each
// test then sets the screen sizes, render settings, font and texts before it loads a control.
class StarterInterfaceTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    // An instance left by earlier code is dropped first, so the root and texture paths below are
    // set on a new one.
    zelfile::GlobalFileSystemDestroy();
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    fs->SetRootAppPath(moru_test::Wide(MORU_DATA_OUT).c_str());
    fs->SetRootDataPath(L"Data");
    fs->InsertResourcesPath(L"Textures/", zelfile::RESOURCE_TEXTURE);
  }
  void TearDown() override {
    // The renderer's teardown runs while the file system still exists; the file system goes last.
    CRenderSystemTest::TearDown();
    zelgame::GlobalTextManagerDestroy();
    zelfile::GlobalFileSystemDestroy();
  }
};

TEST_F(StarterInterfaceTest, ThePacksButtonLabelAndBackgroundLoadWithTheirModelsAndTexts) {
  // The device is half the interface space in each direction: 683 by 450 pixels for 1366 by 900
  // units.
  MORU_REQUIRE_GL(683, 450);
  m_render->Set2DOrthoInfo(1366, 900);
  m_render->Set2DSizeInfo(1366, 900);
  m_render->SetSizeGraphicsInfo(683, 450);
  m_render->CalculateInterfaceKoef();
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
  ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK)
      << Log();
  // The phrases are loaded before the controls, whose GetText is expected to give the phrase and
  // not the key.
  ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(L"Data/Languages/en/Texts/texts.xml"), 1) << Log();

  zelgame::CGUIBackground background;
  zelgame::CGUIButton button;
  zelgame::CGUILabel label;
  // Success differs by call: the controls' Load and Render return 0, while the text manager's
  // Load, BeginRender and EndRender return 1.
  ASSERT_EQ(background.Load(L"Data/Interface/Background.xml", 0u), 0) << Log();
  ASSERT_EQ(button.Load(L"Data/Interface/Button.xml", 0u), 0) << Log();
  ASSERT_EQ(label.Load(L"Data/Interface/Label.xml", 0u), 0) << Log();
  EXPECT_NE(background.GetModel(zelgame::TT_DEFAULT), nullptr);
  for (zelgame::ETypeTexture state : {zelgame::TT_DEFAULT, zelgame::TT_ACTIVE, zelgame::TT_DOWN})
    EXPECT_NE(button.GetModel(state), nullptr) << state;
  ASSERT_NE(button.GetTrigger(), nullptr);
  EXPECT_FLOAT_EQ(button.GetTrigger()->GetRect(2, 0).width, 200.0f);
  EXPECT_STREQ(button.GetText(), L"OK");
  EXPECT_STREQ(label.GetText(), L"Lanternfall");
  // The value is alpha, red, green, blue from the high byte down: opaque, full red and green, no
  // blue, so yellow.
  EXPECT_EQ(button.GetColorText(zelgame::TXT_ACTIVE), 0xFFFFFF00u);

  // The scrolling label as a form loads it, with its parts: its keyed text is taller than it.
  class CScrollingLabel : public zelgame::CGUIScrollingLabel {
   public:
    // The parts are inherited members, reached through this subclass so that the test can inspect
    // them without changing them.
    zelgame::CGUILabel* Wide() const { return m_wideLabel; }
    zelgame::CGUISlayder* Slider() const { return m_slider; }
  };
  zelxml::TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile(L"Data/Interface/ScrollingLabel.xml")) << Log();
  CScrollingLabel scrolling;
  // The element belongs to doc, so doc has to stay alive while the label loads from it.
  ASSERT_EQ(scrolling.Load(doc.FirstChildElementUpper("ScrollingLabel"), L"", L"", L"", 0x10001u), 0) << Log();
  // Searching backwards from position 0 can match only at the start, so the result is 0 for a text
  // with this prefix and npos otherwise.
  EXPECT_EQ(std::wstring(scrolling.GetText()).rfind(L"The lanterns", 0), 0u);
  EXPECT_TRUE(scrolling.IsScrollableLabel());
  ASSERT_NE(scrolling.Wide(), nullptr);
  // The wide label's text has 300 units, the scrolling label's own text 280, so the two differ by
  // 20.
  EXPECT_FLOAT_EQ(scrolling.Wide()->GetTextRect(2, 0).width, 300.0f);
  EXPECT_FLOAT_EQ(scrolling.GetTextRect(2, 0).width, 280.0f);
  ASSERT_NE(scrolling.Slider(), nullptr);
  ASSERT_NE(scrolling.Slider()->GetBegunok(), nullptr);
  EXPECT_NE(scrolling.Slider()->GetModel(zelgame::TT_DEFAULT), nullptr);
  EXPECT_NE(scrolling.Slider()->GetBegunok()->GetModel(zelgame::TT_DEFAULT), nullptr);
  // The label starts at point 0, unlike the pack's separate slider, which loads at 0.5.
  EXPECT_FLOAT_EQ(scrolling.Slider()->GetPoint(), 0.0f);
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(scrolling.Render(), 0);
  EXPECT_EQ(m_render->EndRender(), 1);

  // Checked last, so that it also covers errors logged while drawing, which the return values may
  // not show.
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(StarterInterfaceTest, ThePacksCheckBoxLoadsItsBoxTickPickVolumeAndKeyedTitle) {
  MORU_REQUIRE_GL(160, 100);
  m_render->Set2DOrthoInfo(320, 200);
  m_render->Set2DSizeInfo(320, 200);
  m_render->SetSizeGraphicsInfo(160, 100);
  m_render->CalculateInterfaceKoef();
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
  ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK)
      << Log();
  ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(L"Data/Languages/en/Texts/texts.xml"), 1) << Log();

  zelgame::CGUICheckBox box;
  // The description is read from the file with flags 0, then the other overload is called with
  // 0x10001, the same value the font was added with.
  ASSERT_EQ(box.Load(L"Data/Interface/CheckBox.xml", 0u), 0) << Log();
  box.Load(0x10001u);
  EXPECT_NE(box.GetModel(zelgame::TT_DEFAULT), nullptr);
  ASSERT_NE(box.GetTrigger(), nullptr);
  EXPECT_FLOAT_EQ(box.GetTrigger()->GetRect(2, 0).width, 40.0f);
  // The cast gives null both for a missing child and for one of another type, so the assertion
  // below covers both.
  auto* title = dynamic_cast<zelgame::CGUILabel*>(box.GetChild(L"Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->GetText(), L"Sound");
  auto* tick = dynamic_cast<zelgame::CGUIBackground*>(box.GetChild(L"Check"));
  ASSERT_NE(tick, nullptr);
  EXPECT_NE(tick->GetModel(zelgame::TT_DEFAULT), nullptr);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

}  // namespace
