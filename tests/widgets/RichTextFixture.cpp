#include "widgets/RichTextFixture.h"

#include <sstream>

#include "FontGenCommand.h"
#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "font/BaseFontManager.h"
#include "support/RenderSettingsFixture.h"

namespace moru_test {

const SMonoFont& MonoFont() {
  static const CScratchDir dir("mono_font");
  static const SMonoFont font = [] {
    SMonoFont f;
    std::ostringstream out, err;
    const int rc = zelfontgen::CFontGenCommand::Run(
        {"--font", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "--size", "16", "--out",
         dir.Path() + "/mono16", "--name", "Mono16", "--ranges", "0020-007E,00A0-00FF", "--interval-x", "0",
         "--interval-y", "0"},
        out, err);
    if (rc != 0) {
      ADD_FAILURE() << "zelfont failed: " << err.str();
      return f;
    }
    f.xml = dir.Path() + "/mono16.xml";
    f.tga = dir.Path() + "/mono16.tga";
    return f;
  }();
  return font;
}

void CRichTextTest::SetUp() {
  CaptureLog();
  m_data = std::make_unique<CScratchDir>("richtext");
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
  ASSERT_EQ(m_render->GetFontManager()->CreateFontW(m_font, L"Mono16", 1, 400, 1), S_OK) << Log();
  const int fontSettings = m_render->GetRenderSettingsID(L"RS_FONTRENDER");
  m_font.SetRenderSettingsID(fontSettings);
  m_font.SetEffectRenderSettingsID(fontSettings);
  m_font.SetShadowRenderSettingsID(fontSettings);
  m_font.SetIntervalX(0);
  m_font.SetIntervalY(0);
  float h = 0.0f;
  m_font.GetTextLength(0, 2, L"a", m_advance, h);
  m_lineHeight = h + m_font.GetIntervalY(0, 2, L'a');
  ASSERT_GT(m_advance, 0.0f);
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
  m_font.Release(0);
  CRenderSystemTest::TearDown();
  zelfile::GlobalFileSystemDestroy();
}

}  // namespace moru_test
