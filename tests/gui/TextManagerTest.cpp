// The text manager: text files merged into groups (nested groups flattened, the "PC" overlay and
// registered roots), lookups by group and key, and links followed up to their depth limit.
#include <gtest/gtest.h>

#include <string>

#include "core/DebugLog.h"
#include "gui/TextManager.h"
#include "support/TestSupport.h"
#include "widgets/InitInfoText.h"

namespace {

using zelgame::CTextManager;

class TextManagerTest : public ::testing::Test {
 protected:
  TextManagerTest() : m_dir("text_manager") {
    zelcore::InitDebugSystem("", moru_test::Wide(m_dir.Path()).c_str(), L"log.html");
  }
  // Writes a text file and loads it; the result of Load.
  int LoadXml(const std::string& xml, const std::string& name = "texts.xml") {
    EXPECT_TRUE(moru_test::WriteFile(m_dir / name, xml));
    return m_texts.Load(moru_test::Wide(m_dir / name).c_str());
  }
  std::wstring Text(const wchar_t* group, const wchar_t* key) { return m_texts.GetText(group, key); }
  std::string Log() const { return moru_test::ReadFile(m_dir / "log.html"); }

  moru_test::CScratchDir m_dir;
  CTextManager m_texts;
};

TEST_F(TextManagerTest, GroupsFlattenOverlaysApplyInPlaceAndRootsLast) {
  m_texts.AddGroupRoot(L"Steam");
  ASSERT_EQ(LoadXml(R"(<texts><group>
      <group Name="Steam"><group Name="menu"><phrase Name="play" text="root play"/></group></group>
      <group Name="menu">
        <group Name="inner"><group><phrase Name="ok" text="nested ok"/><phrase Name="deep" text="deep"/></group></group>
        <phrase Name="ok" text="own ok"/>
        <phrase Name="play" text="menu play"/>
        <phrase Name="pc" text="menu pc"/>
        <phrase Name="" text="dropped"/>
      </group>
      <group Name="pc"><group Name="menu"><phrase Name="pc" text="overlay pc"/><phrase Name="quit" text="overlay quit"/></group>
        <phrase Name="" text="empty key"/></group>
      <group Name="MENU"><phrase Name="quit" text="after overlay"/></group>
      <group Name="empty"><phrase Name="x"/><phrase Name="y" LinkGroup="menu"/></group>
      <phrase Name="hello" text="Hello"/>
      <phrase Name="hello_link" LinkName="hello"/>
    </group><group><phrase Name="second" text="not read"/></group></texts>)"), 1);

  EXPECT_EQ(Text(L"menu", L"ok"), L"own ok");         // the group's own phrase wins
  EXPECT_EQ(Text(L"menu", L"deep"), L"deep");         // nested names play no part
  EXPECT_EQ(Text(L"inner", L"deep"), L"");
  EXPECT_EQ(Text(L"menu", L"pc"), L"overlay pc");     // the overlay at its place
  EXPECT_EQ(Text(L"menu", L"quit"), L"after overlay");  // a later group overrides it
  EXPECT_EQ(Text(L"menu", L"play"), L"root play");    // the root after all else
  EXPECT_EQ(Text(L"MENU", L"ok"), L"own ok");         // groups without ASCII case
  EXPECT_EQ(Text(L"menu", L"OK"), L"");               // keys exactly
  EXPECT_EQ(Text(L"steam", L"play"), L"");            // a root is no group
  EXPECT_EQ(Text(L"empty", L"x"), L"");
  EXPECT_EQ(m_texts.GetGroups().size(), 2u);          // "empty" was never made
  EXPECT_EQ(Text(L"default", L""), L"empty key");     // empty key only directly in a container
  EXPECT_EQ(Text(nullptr, L"hello"), L"Hello");
  EXPECT_EQ(Text(L"", L"hello_link"), L"Hello");
  EXPECT_EQ(std::wstring(m_texts.GetText(L"ok")), L"");  // the key alone: only "default"
  EXPECT_EQ(Text(L"default", L"second"), L"");

  zelgame::SInitInfoKeyText ref;
  wcscpy(ref.KeyText, L"Menu");
  wcscpy(ref.NameText, L"deep");
  EXPECT_EQ(std::wstring(m_texts.GetText(ref)), L"deep");
}

TEST_F(TextManagerTest, GroupNamesFoldOnlyAsciiLetters) {
  ASSERT_EQ(LoadXml(R"(<TEXTS><GROUP><group Name="Меню"><PHRASE NAME="a" TEXT="б"/></group></GROUP></TEXTS>)"), 1);
  EXPECT_EQ(Text(L"Меню", L"a"), L"б");
  EXPECT_EQ(Text(L"меню", L"a"), L"");
}

TEST_F(TextManagerTest, TapKeysHoldOnlyTheirTapText) {
  ASSERT_EQ(LoadXml(R"(<texts><group><phrase Name="go" text="Click"/><phrase Name="go+tap" text="Tap"/>
      <phrase Name="+tap" text="plain"/><phrase Name="l+tap" text="t" LinkName="go"/></group></texts>)"), 1);
  EXPECT_EQ(Text(L"default", L"go"), L"Click");
  EXPECT_EQ(Text(L"default", L"go+tap"), L"");
  EXPECT_EQ(m_texts.GetGroups()[0].phrases.at(L"go+tap").tapText, L"Tap");
  EXPECT_EQ(Text(L"default", L"+tap"), L"plain");
  EXPECT_EQ(Text(L"default", L"l+tap"), L"Click");
}

// A chain of `links` same-group links from "k0" to the plain phrase "k<links>".
std::string Chain(int links, const char* linkGroup) {
  std::string xml = "<texts><group><group Name=\"g\">";
  for (int i = 0; i < links; ++i)
    xml += "<phrase Name=\"k" + std::to_string(i) + "\" text=\"t" + std::to_string(i) + "\" " + linkGroup +
           " LinkName=\"k" + std::to_string(i + 1) + "\"/>";
  xml += "<phrase Name=\"k" + std::to_string(links) + "\" text=\"last\"/></group></group></texts>";
  return xml;
}

TEST_F(TextManagerTest, LinksFollowUpToTheDepthLimit) {
  struct Case {
    int links;
    const char* linkGroup;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {10, "", L"last"}, {11, "", L""}, {5, "LinkGroup=\"G\"", L"last"}, {6, "LinkGroup=\"g\"", L""},
  };
  for (const Case& c : cases) {
    m_texts.Release();
    ASSERT_EQ(LoadXml(Chain(c.links, c.linkGroup)), 1);
    EXPECT_EQ(Text(L"g", L"k0"), c.expected) << c.links << " " << c.linkGroup;
  }
  // The phrase one hop too far is the plain one: its link fields are empty.
  EXPECT_NE(Log().find("TextManager. GetLinkText recursive link. Last LinkGroup =  LinkName = <"), std::string::npos);

  m_texts.Release();
  ASSERT_EQ(LoadXml(R"(<texts><group><group Name="g"><phrase Name="a" LinkName="b"/><phrase Name="b" LinkName="a"/>
      <phrase Name="c" text="own" LinkGroup="nowhere" LinkName="a"/><phrase Name="d" LinkName="missing"/></group></group></texts>)"), 1);
  EXPECT_EQ(Text(L"g", L"a"), L"");      // a cycle ends at the limit
  EXPECT_EQ(Text(L"g", L"c"), L"own");   // no such group: the phrase's own text
  EXPECT_EQ(Text(L"g", L"d"), L"");      // no such key, no own text
}

TEST_F(TextManagerTest, LaterFilesReplaceKeysAndDropLinks) {
  ASSERT_EQ(LoadXml(R"(<texts><group><group Name="g"><phrase Name="a" text="one" LinkName="b"/>
      <phrase Name="b" text="bee"/><phrase Name="keep" text="kept"/></group></group></texts>)", "first.xml"), 1);
  EXPECT_EQ(Text(L"g", L"a"), L"bee");
  ASSERT_EQ(LoadXml(R"(<texts><group><group Name="G"><phrase Name="a" text="two"/></group></group></texts>)", "second.xml"), 1);
  EXPECT_EQ(Text(L"g", L"a"), L"two");
  EXPECT_EQ(Text(L"g", L"keep"), L"kept");
}

TEST_F(TextManagerTest, BadFilesLeaveTheStoreAndReleaseForgetsAll) {
  ASSERT_EQ(LoadXml(R"(<texts><group><phrase Name="a" text="A"/></group></texts>)"), 1);
  m_texts.AddGroupRoot(L"Root");
  m_texts.AddGroupRoot(L"ROOT");
  m_texts.AddGroupRoot(L"Other");
  EXPECT_EQ(m_texts.GetGroupRoots().size(), 2u);
  m_texts.DelGroupRoot(L"root");
  ASSERT_EQ(m_texts.GetGroupRoots().size(), 1u);
  EXPECT_EQ(m_texts.GetGroupRoots()[0], L"Other");

  EXPECT_EQ(m_texts.Load(moru_test::Wide(m_dir / "missing.xml").c_str()), 0);
  EXPECT_NE(Log().find("TextManager Load. No open file"), std::string::npos);
  EXPECT_EQ(LoadXml("<texts><group>", "broken.xml"), 0);
  EXPECT_EQ(LoadXml("<other><phrase Name=\"a\" text=\"B\"/></other>", "other.xml"), 0);
  EXPECT_EQ(m_texts.Load(static_cast<const zelxml::TiXmlElement*>(nullptr)), 0);
  EXPECT_EQ(Text(L"default", L"a"), L"A");

  m_texts.Release();
  EXPECT_EQ(Text(L"default", L"a"), L"");
  EXPECT_TRUE(m_texts.GetGroupRoots().empty());
  ASSERT_EQ(m_texts.GetGroups().size(), 1u);
  EXPECT_EQ(m_texts.GetGroups()[0].name, L"default");
}

TEST(TextManagerGlobal, DestroyGivesAFreshStore) {
  CTextManager* first = zelgame::CGlobalTextManagerGetInstance();
  ASSERT_NE(first, nullptr);
  first->AddGroupRoot(L"r");
  EXPECT_EQ(zelgame::CGlobalTextManagerGetInstance(), first);
  zelgame::GlobalTextManagerDestroy();
  EXPECT_TRUE(zelgame::CGlobalTextManagerGetInstance()->GetGroupRoots().empty());
  zelgame::GlobalTextManagerDestroy();
}

}  // namespace
