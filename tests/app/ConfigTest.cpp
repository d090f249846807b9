// The configuration files: what two files merge to, the fonts, languages and text files, the
// logo defaults, the folder registration order and the developer mode.
#include <gtest/gtest.h>

#include "app/AppConfig.h"
#include "app/PathText.h"
#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "support/TestSupport.h"

namespace {

using moru_test::CScratchDir;
using moru_test::Wide;

// Gives each test an empty configuration and a scratch folder that serves as both application root
// and data root. The file system is global, so TearDown destroys it to keep these roots out of the
// next test.
class ConfigTest : public ::testing::Test {
 protected:
  ConfigTest() : m_dir("config") {}
  void SetUp() override {
    zelfile::CGlobalFileSystemGetInstance()->SetRootAppPath(Wide(m_dir.Path()).c_str());
    zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(Wide(m_dir.Path() + "/").c_str());
  }
  void TearDown() override { zelfile::GlobalFileSystemDestroy(); }
  // Returns the full path in wide characters, ready for LoadConfigFile.
  std::wstring Write(const std::string& name, const std::string& xml) {
    moru_test::WriteFile(m_dir / name, xml);
    return Wide(m_dir / name);
  }
  CScratchDir m_dir;
  CAppConfig m_config;
};

TEST_F(ConfigTest, TwoFilesMerge) {
  const std::wstring first = Write("config.xml", R"(<Config><SaveDir Value="One"/>
    <Path><Textures><Path Value="tex1"/></Textures></Path>
    <Data><File Name="a.zip"/></Data><Guide URL="g1"/><GuideOn/></Config>)");
  // The element and attribute names differ in case from the first file's on purpose: both
  // spellings must reach the same settings.
  const std::wstring second = Write("config_pc.xml", R"(<config><savedir value="Two"/>
    <PATH><textures><path value="tex2"/></textures></PATH><Data><File Name="b.zip"/></Data></config>)");
  ASSERT_TRUE(m_config.LoadConfigFile(first.c_str(), true));
  EXPECT_TRUE(m_config.IsGuideOn());
  ASSERT_TRUE(m_config.LoadConfigFile(second.c_str(), false));
  EXPECT_EQ(m_config.GetSaveDir(), L"Two");
  // Lists grow in load order, whereas a single value such as the save folder is replaced. The
  // guide address is missing from the second file and so keeps the first one's value.
  EXPECT_EQ(m_config.GetFolders(2), (std::vector<std::wstring>{L"tex1", L"tex2"}));
  EXPECT_EQ(m_config.GetPacks(), (std::vector<std::wstring>{L"a.zip", L"b.zip"}));
  EXPECT_EQ(m_config.GetGuideUrl(), L"g1");
  EXPECT_FALSE(m_config.IsGuideOn()) << "guide shown reflects the last file";
  EXPECT_FALSE(m_config.LoadConfigFile(Wide(m_dir / "missing.xml").c_str(), false));
  // A readable file is refused too when its root element is not Config.
  EXPECT_FALSE(m_config.LoadConfigFile(Write("bad.xml", "<Other/>").c_str(), false));
  EXPECT_EQ(m_config.GetSaveDir(), L"Two") << "a failed file keeps what was loaded";
}

TEST_F(ConfigTest, FontsLanguagesTextsAndLogo) {
  // The raw string keeps every backslash as written, so the added text file's path really holds
  // runs of two and four of them. The entries that must be dropped stand between good ones, which
  // shows that a bad font does not end the reading.
  const std::wstring file = Write("fonts.xml", R"(<Config>
    <DefFonts>
      <Font FileFont="early.tga" FileMetrik="early.xml"/>
      <Path Value="Fonts"/>
      <Font FileFont="a.tga" FileMetrik="a.xml" Scale="2"/>
      <Font FontName="Comp">
        <SubFont FileFont="s1.tga" FileEffect="s1e.tga" FileMetrik="s1.xml"/>
        <SubFont FileFont="s2.tga" FileMetrik="s2.xml"/>
      </Font>
      <Font FileFont="nometric.tga"/>
      <Font FontName="Broken"><SubFont FileFont="x.tga"/></Font>
    </DefFonts>
    <Localisation><DefPath Value="Lang"><FontPath Value="F"/><TextFile Value="t.xml"/>
      <AddTextFile Value="  Menu\\Extra\\\\Texts.XML "/>
      <TexturesPath Value="tx"><Texture name="logo.jpg"/></TexturesPath></DefPath></Localisation>
    <Languages><Language name="de"><Path Value="de"/><Text><File Name="de.xml"/></Text></Language>
      <Language name="xx"/></Languages>
  </Config>)");
  ASSERT_TRUE(m_config.LoadConfigFile(file.c_str(), true));
  const auto& fonts = m_config.GetDefaultFonts();
  ASSERT_EQ(fonts.size(), 2u) << "a Font before Path, one without its metric and a broken composite are not read";
  // The folder from Path is put before the file names of the fonts that follow it, and before
  // those of the sub-fonts as well.
  EXPECT_EQ(fonts.at(L"").FileFont, L"Fonts/a.tga");
  EXPECT_EQ(fonts.at(L"").Scale, 2.0f);
  const SFontInfo& comp = fonts.at(L"Comp");
  ASSERT_EQ(comp.SubFonts.size(), 2u);
  EXPECT_EQ(comp.SubFonts[0].FileEffect, L"Fonts/s1e.tga");
  EXPECT_TRUE(comp.SubFonts[1].FileEffect.empty()) << "a SubFont without FileEffect has no effect";
  // The path is trimmed, lower-cased, and each run of backslashes becomes one slash.
  EXPECT_EQ(m_config.GetAddedTextFiles(), (std::set<std::wstring>{L"menu/extra/texts.xml"}));
  EXPECT_EQ(m_config.GetLocalisedTextures().at(L"logo.jpg").TexturesPath, L"tx");
  ASSERT_TRUE(m_config.HasLanguage(L"de"));
  EXPECT_FALSE(m_config.HasLanguage(L"xx")) << "a language without a folder name is not stored";
  EXPECT_EQ(m_config.GetLanguages().at(L"de").TextFiles, (std::vector<std::wstring>{L"de.xml"}));
  // The file says nothing about the logo, so these four values are the defaults.
  EXPECT_EQ(m_config.GetLogoTimePlus(), 0.5f);
  EXPECT_EQ(m_config.GetLogoTimeVisible(), 2.0f);
  EXPECT_EQ(m_config.GetLogoTimeMinus(), 0.5f);
  EXPECT_EQ(m_config.GetLogoSkip(), 0);
  // With a single language stored, the next one after it is itself.
  EXPECT_EQ(m_config.GetNextLanguage(L"de"), L"de");
}

// Each language covers one case: "de" is listed and has a folder, "EN" has only a folder and is
// added, "it" is listed without a folder and is dropped, and "fr" has a folder but is under
// embargo. The default "ru" has no folder and must be replaced.
TEST_F(ConfigTest, LanguagesAreReconciledWithTheFoldersAndTheEmbargo) {
  for (const char* folder : {"Lang/de", "Lang/EN", "Lang/fr", "Lang/DefFont"}) moru_test::MakeDirs(m_dir / folder);
  const std::wstring file = Write("lang.xml", R"(<Config><DefaultLanguage Name="ru"/>
    <EmbargoLanguages><Language Name="fr"/></EmbargoLanguages>
    <Localisation><DefPath Value="Lang"/></Localisation>
    <Languages><Language name="de"><Path Value="de"/></Language><Language name="it"><Path Value="it"/></Language></Languages>
  </Config>)");
  ASSERT_TRUE(m_config.LoadConfigFile(file.c_str(), true));
  ASSERT_TRUE(m_config.InitFileSystem(nullptr));
  // Capitals come before small letters in code units, so "EN" precedes "de". "DefFont" would come
  // before both, so this also shows that it is not taken for a language.
  EXPECT_EQ(m_config.GetDefaultLanguage(), L"EN") << "replaced by the first folder in code-unit order";
  std::vector<std::wstring> names;
  for (const auto& language : m_config.GetLanguages()) names.push_back(language.first);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"EN", L"de"}));
  // Null asks for the default language's folder.
  EXPECT_EQ(m_config.GetLanguageFolder(nullptr), L"Lang/EN");
}

// Records the order in which the configuration registers its folders.
class CRecordingFileSystem : public zelfile::CFileSystemWinPC {
 public:
  // Notes the type and then calls the base, so the folders are still registered as usual.
  void InsertResourcesPath(const wchar_t* folder, DWORD type) override {
    order.push_back(type);
    zelfile::CFileSystemWinPC::InsertResourcesPath(folder, type);
  }
  // Packs are noted as 0, a value no folder type in this test has. The base is not called, since
  // the test names p.zip without ever writing it.
  void InsertResourcesPack(const wchar_t*) override { order.push_back(0); }
  std::vector<DWORD> order;
};

// The file lists the kinds in another order than the expected one. Textures, type 2 as in
// TwoFilesMerge, stand fifth among the folders there but must be registered second, so the order
// comes from the code and not from the file.
TEST(ConfigOrderTest, FoldersAreRegisteredPacksFirstThenByKind) {
  CAppConfig config;
  CScratchDir dir("config-order");
  moru_test::WriteFile(dir / "c.xml", R"(<Config><Data><File Name="p.zip"/></Data><Path>
    <Animations><Path Value="an"/></Animations><Videos><Path Value="v"/></Videos><Xml><Path Value="x"/></Xml>
    <Sounds><Path Value="s"/></Sounds><Textures><Path Value="t"/></Textures><Models><Path Value="m"/></Models>
  </Path></Config>)");
  ASSERT_TRUE(config.LoadConfigFile(Wide(dir / "c.xml").c_str(), true));
  // The object is handed to the global pointer and not deleted here; its record has to be read
  // before GlobalFileSystemDestroy.
  CRecordingFileSystem* fs = new CRecordingFileSystem();
  zelfile::SetGlobalFileSystemForTest(fs);
  config.InitFileSystem(nullptr);
  EXPECT_EQ(fs->order, (std::vector<DWORD>{0, 4, 2, 8, 32, 16, 64}));
  zelfile::GlobalFileSystemDestroy();
}

TEST(ConfigCheatTest, SetCheatOnLeavesDeveloperModeOff) {
  CAppConfig config;
  config.SetCheatOn(1);
  EXPECT_FALSE(config.IsCheatOn());
}

}  // namespace
