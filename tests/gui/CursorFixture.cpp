// The cursor tests' fixture.
#include "gui/CursorFixture.h"

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlElement.h"
#include "support/RenderSettingsFixture.h"
#include "support/TgaWriter.h"

namespace moru_test {

// Opaque red, green, blue and yellow, so a test can tell from a colour which frame was drawn.
const uint32_t CCursorTest::kFrameColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

void CCursorTest::SetUp() {
  CaptureLog();
  m_data = std::make_unique<CScratchDir>(std::string("cursor_") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // An instance left from before is dropped, so the roots set below go to a new one.
  zelfile::GlobalFileSystemDestroy();
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  ASSERT_NE(fs, nullptr);
  fs->SetRootAppPath(Wide(m_data->Path()).c_str());
  fs->SetRootDataPath(L"Data");
  // The sizes and settings below need the render system, so SetUp stops here if it could not be
  // made.
  if (!InitRecording(640, 480)) return;
  m_render->Set2DOrthoInfo(640, 480);
  m_render->Set2DSizeInfo(640, 480);
  m_render->SetSizeGraphicsInfo(640, 480);
  m_render->CalculateInterfaceKoef();
  ASSERT_FALSE(WriteRenderSettingsFixture(*m_data / "Data/XML").empty());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
}

// The render system goes first, while the mouse and the file system still exist.
void CCursorTest::TearDown() {
  m_doc.Clear();
  CRenderSystemTest::TearDown();
  zelcore::GlobalMouseDestroy();
  zelfile::GlobalFileSystemDestroy();
}

// Column 40 lies in frame 40 / 32 = 1 and is green. The colours repeat after four frames, so frame
// 4 is red again.
std::string CCursorTest::Strip(const std::string& name, int frames) {
  const std::string path = *m_data / name;
  EXPECT_TRUE(WriteTgaFile(path, frames * 32, 32, [](int x, int) { return kFrameColours[(x / 32) % 4]; }));
  return path;
}

// The element belongs to m_doc, so pointers from an earlier call end with the Clear.
zelxml::TiXmlElement* CCursorTest::Parse(const std::string& xml) {
  m_doc.Clear();
  m_doc.Parse(xml.c_str());
  return m_doc.RootElement();
}

}  // namespace moru_test
