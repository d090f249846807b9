// The settings file: the default document, keys in the order first written, a section of
// another letter case updated in place, and a foreign root never rewritten.
#include <gtest/gtest.h>

#include "app/SettingsFile.h"
#include "core/FileSystemWinPC.h"
#include "support/TestSupport.h"

namespace {

using moru_test::ReadFile;

// Checks how the settings file is created, read and updated, using a real file in a scratch
// folder. The path is static state shared by every settings object, so the fixture sets it before
// a test opens one and replaces it afterwards. The tests write through one object, then check the
// result through a second object or the raw text.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() : m_dir("settings") { CSettingsFile::SetPath(moru_test::Wide(m_dir / "gameini.xml")); }
  ~SettingsFileTest() override {
    CSettingsFile::SetPath(L"");
    zelfile::GlobalFileSystemDestroy();
  }
  moru_test::CScratchDir m_dir;
};

TEST_F(SettingsFileTest, MissingFileStartsFromTheDefaultDocument) {
  EXPECT_STREQ(CSettingsFile::kDefaultDocument, "<?xml version = \"1.0\" encoding = \"utf-8\"?>\n<Config>\n</Config>");
  {
    // The inner scope destroys this object before the file is opened again, so the values below
    // come from disk and not from its memory.
    CSettingsFile settings;
    EXPECT_TRUE(settings.IsOpened());
    EXPECT_EQ(settings.GetInt(L"Video", L"FullScreen", 7), 7);
    settings.SetInt(L"Video", L"FullScreen", 0);
    settings.SetInt(L"Video", L"Width", 1366);
    settings.SetString(L"Video", L"Orientation", L"Portrait");
  }
  CSettingsFile again;
  // The default of 7 differs from the stored 0, which tells a saved zero from a missing key. The
  // lower-case names must find the same entry.
  EXPECT_EQ(again.GetInt(L"video", L"fullscreen", 7), 0);
  EXPECT_EQ(again.GetInt(L"Video", L"Width", 0), 1366);
  std::wstring orientation;
  again.GetString(L"Video", L"Orientation", orientation, L"Landscape");
  EXPECT_EQ(orientation, L"Portrait");
  const std::string text = ReadFile(m_dir / "gameini.xml");
  // Comparing positions in the raw text proves the order, which reading by key could not show.
  EXPECT_LT(text.find("FullScreen"), text.find("Width"));
  EXPECT_LT(text.find("Width"), text.find("Orientation"));
}

TEST_F(SettingsFileTest, SectionOfAnotherCaseIsUpdatedInPlace) {
  moru_test::WriteFile(m_dir / "gameini.xml", "<Config><video><width Value=\"5\"/><Empty Value=\"\"/></video></Config>");
  {
    CSettingsFile settings;
    EXPECT_EQ(settings.GetInt(L"Video", L"Empty", 9), 9) << "an empty value reads as the default";
    settings.SetInt(L"Video", L"Width", 800);
  }
  const std::string text = ReadFile(m_dir / "gameini.xml");
  EXPECT_NE(text.find("<video>"), std::string::npos);
  // The value goes from 5 to 800 while the tag keeps the file's own spelling, "width", though the
  // caller asked for "Width".
  EXPECT_NE(text.find("<width Value=\"800\""), std::string::npos);
  EXPECT_EQ(text.find("<Video>"), std::string::npos);
}

TEST_F(SettingsFileTest, ForeignRootIsNeverRewritten) {
  // The root differs from the expected one only in its first letter, so unlike section names, the
  // root is matched with case.
  const std::string original = "<config><Video><Width Value=\"5\"/></Video></config>";
  moru_test::WriteFile(m_dir / "gameini.xml", original);
  CSettingsFile settings;
  EXPECT_FALSE(settings.IsOpened());
  // The default 3 comes back although the file holds 5: nothing is read from a document that was
  // not accepted.
  EXPECT_EQ(settings.GetInt(L"Video", L"Width", 3), 3);
  settings.SetInt(L"Video", L"Width", 800);
  EXPECT_EQ(ReadFile(m_dir / "gameini.xml"), original);
}

}  // namespace
