// The font fixture.
#include "font/FontFixture.h"

#include <sstream>
#include <string>
#include <vector>

#include "FontGenCommand.h"
#include "core/FileSystemWinPC.h"
#include "core/BaseFileSystem.h"
#include "support/TgaWriter.h"

namespace moru_test {

const DWORD kToolLoadNow = 0x10000;

const char* const kHandGlyphs =
    "<Symbol Char=\"a\" x=\"0\" y=\"0\" w=\"4\" h=\"9\"/>\n"
    "<Symbol Char=\"b\" x=\"8\" y=\"0\" w=\"6\" h=\"9\"/>\n"
    "<Symbol Char=\" \" x=\"16\" y=\"0\" w=\"2\" h=\"9\"/>\n"
    "<Symbol Char=\"(\" x=\"20\" y=\"0\" w=\"2\" h=\"9\"/>\n"
    "<Symbol Char=\")\" x=\"24\" y=\"0\" w=\"2\" h=\"9\"/>\n"
    "<Symbol Char=\"&#x25A1;\" x=\"28\" y=\"0\" w=\"5\" h=\"9\"/>\n"
    "<Symbol Char=\"&#x5D0;\" x=\"0\" y=\"16\" w=\"4\" h=\"9\"/>\n"
    "<Symbol Char=\"&#x5D1;\" x=\"8\" y=\"16\" w=\"4\" h=\"9\"/>\n"
    "<Symbol Char=\"&#x5D2;\" x=\"16\" y=\"16\" w=\"4\" h=\"9\"/>\n";



std::string ToolFontDir() {
  // CTest runs the font tests side by side, each in its own process: each makes its fonts in
  // a scratch folder of its own, so no test reads a font file another is still writing, and
  // the folder goes when the process ends.
  static const CScratchDir dir("font_tool");
  return dir.Path();
}

const SToolFont& ToolFont() {
  static const SToolFont font = [] {
    SToolFont f;
    const std::string dir = ToolFontDir();
    MakeDirs(dir);
    std::ostringstream out, err;
    const int rc = zelfontgen::CFontGenCommand::Run(
        {"--size", "16", "--out", dir + "/sans16", "--name", "Sans16", "--ranges", "0020-007E,00A0-00FF,0400-04FF,05D0-05EA,2010-2015,25A1"},
        out, err);
    if (rc != 0) {
      ADD_FAILURE() << "zelfont failed: " << err.str();
      return f;
    }
    f.xml = dir + "/sans16.xml";
    f.tga = dir + "/sans16.tga";
    f.name = "Sans16";
    return f;
  }();
  return font;
}

void CFontTest::SetUp() {
  CaptureLog();
  ASSERT_TRUE(InitRecording(64, 48));
  m_files = std::make_unique<CScratchDir>(std::string("font_") +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(Wide(m_files->Path()).c_str());
  ASSERT_NE(m_render->GetFontManager(), nullptr);
}

void CFontTest::TearDown() {
  CRenderSystemTest::TearDown();
  zelfile::GlobalFileSystemDestroy();
}

std::wstring CFontTest::Tga(const std::string& name, int width, int height, uint8_t seed) {
  // White in blue and green, `seed` in red, an alpha ramp along x.
  const auto pixel = [seed](int x, int) {
    return 0xFFu | 0xFFu << 8 | uint32_t(seed) << 16 | uint32_t((x * 16) & 0xFF) << 24;
  };
  STgaLayout layout;
  layout.topDown = true;
  EXPECT_TRUE(WriteTgaFile(*m_files / name, width, height, pixel, layout));
  return Wide(*m_files / name);
}

std::wstring CFontTest::Xml(const std::string& name, const std::string& attributes, const std::string& body) {
  const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Font " + attributes + ">\n" + body + "</Font>\n";
  EXPECT_TRUE(WriteFile(*m_files / name, text));
  return Wide(*m_files / name);
}

HRESULT CFontTest::AddToolFont(const wchar_t* language) {
  const SToolFont& f = ToolFont();
  if (f.xml.empty()) return E_FAIL;
  return Fonts().AddResourceFont(Wide(f.tga).c_str(), Wide(f.xml).c_str(), language, 1.0f, kToolLoadNow);
}

}  // namespace moru_test
