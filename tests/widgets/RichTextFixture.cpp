/*
 * Gives each test a file system rooted in its own scratch directory, then a font whose measured
 * sizes the expectations are built from. SetUp only prepares the files' side; a test starts its
 * device and then calls Prepare, which fills m_font, m_advance and m_lineHeight. Style copies
 * m_font, so it is of use only after that.
 */
#include "widgets/RichTextFixture.h"

#include <string>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "font/BaseFontManager.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "support/RenderSettingsFixture.h"
#include "widgets/GUIRichTextBox.h"

namespace moru_test {

void CRichTextTest::SetUp() {
  CaptureLog();
  m_data = std::make_unique<CScratchDir>("richtext");
  // Drops any instance left by an earlier test, so the roots below are set on a new one.
  zelfile::GlobalFileSystemDestroy();
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  ASSERT_NE(fs, nullptr);
  fs->SetRootAppPath(Wide(m_data->Path()).c_str());
  fs->SetRootDataPath(L"Data");
}

void CRichTextTest::Prepare() {
  ASSERT_FALSE(WriteRenderSettingsFixture(*m_data / "Data/XML").empty());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
  const SMonoFont& mono = MonoFont();
  ASSERT_FALSE(mono.xml.empty());
  ASSERT_EQ(m_render->AddResourceFont(Wide(mono.tga).c_str(), Wide(mono.xml).c_str(), L"en", 1.0f, 0x10000), S_OK)
      << Log();
  // Needs the font resource added just above.
  ASSERT_TRUE(MakeMonoFont(*m_render, m_font)) << Log();
  float h = 0.0f;
  // One letter's width is the advance; its height plus the vertical interval is the line height.
  m_font.GetTextLength(0, 2, L"a", m_advance, h);
  m_lineHeight = h + m_font.GetIntervalY(0, 2, L'a');
  ASSERT_GT(m_advance, 0.0f);
}

void CRichTextTest::LoadControlRect(zelgame::CGUIRichTextBox& box, const zelmath::Rect2<float>& rect) {
  const std::string xml = "<RichTextBox><BaseProperty><TriggerMouse><Rect left=\"" + std::to_string(rect.left) +
                          "\" top=\"" + std::to_string(rect.top) + "\" right=\"" + std::to_string(rect.right) +
                          "\" bottom=\"" + std::to_string(rect.bottom) + "\"/></TriggerMouse></BaseProperty></RichTextBox>";
  zelxml::TiXmlDocument doc;
  doc.Parse(xml.c_str());
  ASSERT_EQ(box.Load(doc.RootElement(), 0u), 0) << Log();
}

zelgame::CBaseTextBlockStyle CRichTextTest::Style(const wchar_t* name, uint32_t colour) {
  zelgame::CBaseTextBlockStyle style;
  style.name = name;
  style.defFont = new zelcore::CFont(m_font);
  style.defColor = colour;
  style.selColor = colour;
  return style;
}

void CRichTextTest::TearDown() {
  // The font is released while the render system still exists, and the file system goes last.
  m_font.Release(0);
  CRenderSystemTest::TearDown();
  zelfile::GlobalFileSystemDestroy();
}

}  // namespace moru_test
