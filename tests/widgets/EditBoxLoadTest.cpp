// The edit box's description on the recording render system: what it reads, the text states
// without a description, and the failures that end a load with a log line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "render/RenderSystemFixture.h"
#include "support/RenderSettingsFixture.h"
#include "widgets/GUIEditBox.h"

using namespace zelgame;

namespace {

// Builds edit boxes from XML strings and checks them through their getters, return codes and log
// lines. SetUp starts log capture, roots the file system in a scratch directory named after the
// running test, and opens a recording device. LoadSettings stays out of SetUp because one test
// needs a load to fail before the render settings exist. Load replaces m_box on each call, so
// nothing from an earlier box carries over, while the captured log keeps running through the test.
class EditBoxLoadTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    m_data = std::make_unique<moru_test::CScratchDir>(
        std::string("edit_load_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    zelfile::GlobalFileSystemDestroy();
    zelfile::CGlobalFileSystemGetInstance()->SetRootAppPath(moru_test::Wide(m_data->Path()).c_str());
    ASSERT_TRUE(InitRecording(320, 240));
  }
  void TearDown() override {
    // The box is released before the base teardown, while the render system it was loaded against
    // is still in place.
    m_box.reset();
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
  void LoadSettings() {
    ASSERT_FALSE(moru_test::WriteRenderSettingsFixture(*m_data / "Data/XML").empty());
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
  }
  // The parsed document lives just for this call, so what the getters return later must not depend
  // on its elements.
  HRESULT Load(const std::string& xml) {
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_box = std::make_unique<CGUIEditBox>();
    return m_box->Load(doc.RootElement(), 0x10001u);
  }

  std::unique_ptr<moru_test::CScratchDir> m_data;
  std::unique_ptr<CGUIEditBox> m_box;
};

// The values are picked to show conversions: a Password other than 0 or 1, two mask characters,
// and a six-letter text that breaks both the limit of 5 and the symbol sets.
const char kBox[] =
    "<EditBox><BaseProperty><Event><EEnter NameFunc=\"go\"/><ELostFocus NameFunc=\"left\"/></Event></BaseProperty>"
    "<Property Password=\"7\" CharPassword=\"%x\"><Text Value=\"secret\" MaxChar=\"5\" EnableSymbol=\"abc\""
    " DisableSymbol=\"z\"><Default Color=\"0xFF00FF00\" HOrientation=\"RIGHT\"><Rect left=\"0\" top=\"10\""
    " right=\"100\" bottom=\"-10\"/></Default><Focus Color=\"0xFFFF0000\"/></Text>"
    "<Cursor ColorEnable=\"0xFF0000FF\" TimeDisable=\"0.4\"/></Property></EditBox>";

TEST_F(EditBoxLoadTest, TheDescriptionFillsTheBox) {
  LoadSettings();
  ASSERT_EQ(Load(kBox), 0) << Log();
  // Password="7" reads back as 1, so the flag is reduced to on or off.
  EXPECT_EQ(m_box->GetPassword(), 1);
  // Of "%x" the first character alone becomes the mask.
  EXPECT_EQ(m_box->GetCharPassword(), L'%');
  EXPECT_EQ(m_box->GetMaxInputChar(), 5);
  EXPECT_STREQ(m_box->GetEnableSymbol(), L"abc");
  EXPECT_STREQ(m_box->GetDisableSymbol(), L"z");
  EXPECT_STREQ(m_box->GetText(), L"secret") << "neither the limit nor the sets apply to a given text";
  // One mask character stands for each letter of "secret", giving six although MaxChar is 5.
  EXPECT_EQ(m_box->GetDisplayText(), L"%%%%%%");
  EXPECT_EQ(m_box->GetEventCommand(CGUIEditBox::E_ENTER), L"go");
  EXPECT_EQ(m_box->GetEventCommand(CGUIEditBox::E_LOST_FOCUS), L"left");
  EXPECT_EQ(m_box->GetEventCommand(CGUIEditBox::E_KEY_DOWN), L"");
  // Attributes left out keep their defaults.
  EXPECT_EQ(m_box->GetCursorInfo().ColorEnable, 0xFF0000FFu);
  EXPECT_EQ(m_box->GetCursorInfo().ColorDisable, 0xFF000000u);
  EXPECT_FLOAT_EQ(m_box->GetCursorInfo().TimeEnable, 0.1f);
  EXPECT_FLOAT_EQ(m_box->GetCursorInfo().TimeDisable, 0.4f);

  // The focused state has its own colour but the default's rectangle; the disabled state, not
  // described, is a copy of the default.
  EXPECT_EQ(m_box->GetColorText(TXT_DEFAULT), 0xFF00FF00u);
  EXPECT_EQ(m_box->GetColorText(TXT_FOCUS), 0xFFFF0000u);
  EXPECT_EQ(m_box->GetColorText(TXT_DISABLE), 0xFF00FF00u);
  EXPECT_EQ(m_box->GetOrientationText(TXT_DISABLE), m_box->GetOrientationText(TXT_DEFAULT));
  // Focus has no Rect of its own, so its width is the default's 100 - 0 = 100.
  EXPECT_FLOAT_EQ(m_box->GetInitInfoText(TXT_FOCUS).Rect.width, 100.0f);
  // States without a description read 0 and take nothing.
  for (ETypeText state : {TXT_ACTIVE, TXT_DOWN}) {
    EXPECT_EQ(m_box->SetColorText(state, 0xFF123456u), 0);
    EXPECT_EQ(m_box->GetColorText(state), 0u);
    EXPECT_EQ(m_box->GetOrientationText(state), 0u);
  }
  // Checked last, so it covers the refused SetColorText calls as well as the load.
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(EditBoxLoadTest, FailuresEndTheLoadWithALogLine) {
  m_box = std::make_unique<CGUIEditBox>();
  EXPECT_EQ(m_box->Load(L"Data/none.xml", 0u), E_FAIL);
  EXPECT_EQ(LogCount("No load xml file Data/none.xml"), 1) << Log();
  // The render settings do not know the caret's set.
  EXPECT_EQ(Load(kBox), E_FAIL);
  // The same description loads in the test above; here LoadSettings has not run yet, and that
  // alone makes it fail.
  EXPECT_EQ(LogCount("No find render seting MT_DIFFUSE_ALPHA_3D_C"), 1) << Log();
  LoadSettings();
  // The settings are loaded by now, so the unknown font is what ends this load.
  EXPECT_EQ(Load("<EditBox><Property><Font Name=\"NoSuchFont\"/></Property></EditBox>"), E_FAIL);
  EXPECT_EQ(LogCount("Init font."), 1) << Log();
  EXPECT_EQ(Load("<EditBox/>"), 0) << "no Property: nothing more to read";
}

}  // namespace
