// The story panel: the story list and story files read at load (a table of files), the subtitles'
// opening and closing on the story clock seen through a recording bubble, and the labels kept at
// their screen edges on a wider view.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "interface/ViewOffsets.h"
#include "widgets/Mislya.h"
#include "game-windows/PackWindowFixture.h"
#include "windows/StoryPanel.h"

namespace {

using Interface::CStoryPanel;

// Records what the panel asks of the bubble: "stop", "dock 290 1024 768", "gen TEXT",
// "start", "end".
class CRecordingBubble : public zelgame::CMislya {
 public:
  explicit CRecordingBubble(std::vector<std::wstring>& calls) : m_calls(calls) {}
  void Stop() override { m_calls.push_back(L"stop"); }
  void SetDock(uint32_t flags, int w, int h) override {
    m_calls.push_back(L"dock " + std::to_wstring(flags) + L" " + std::to_wstring(w) + L" " + std::to_wstring(h));
  }
  void GenMislya(int, const wchar_t* text, uint32_t, uint32_t, int, const wchar_t*, float width, float) override {
    m_calls.push_back(L"gen " + std::wstring(text ? text : L"") + L" " + std::to_wstring(int(width)));
  }
  void StartMislya(float time, float, float, float, float, float, float) override {
    m_calls.push_back(L"start " + std::to_wstring(int(time * 100 + 0.5f)));
  }
  void EndMislya(float time, float, float, float) override { m_calls.push_back(L"end " + std::to_wstring(int(time * 10 + 0.5f))); }
  HRESULT Update(float, zelgame::CMouseCursor*) override { return 0; }
  HRESULT Render() override { return 0; }

 private:
  std::vector<std::wstring>& m_calls;
};

class StoryPanelTest : public windows_test::CPackWindowTest {
 protected:
  void TearDown() override {
    CStoryPanel::DestroyInstance();
    gScreenMarginX = gScreenMarginY = 0.0f;
    windows_test::CPackWindowTest::TearDown();
  }
  // A scratch game folder holding the files, as the file system's root.
  void UseFolder(const std::vector<std::pair<std::string, std::string>>& files) {
    m_scratch.reset(new moru_test::CScratchDir("story_panel"));
    for (const auto& f : files) {
      moru_test::MakeDirs((*m_scratch / f.first).substr(0, (*m_scratch / f.first).rfind('/')));
      moru_test::WriteFile(*m_scratch / f.first, f.second);
    }
    zelfile::GlobalFileSystemDestroy();
    const std::wstring root = moru_test::Wide(m_scratch->Path());
    zel::SetCurrentDirectoryW(root.c_str(), false);
    zelfile::CGlobalFileSystemGetInstance()->SetRootAppPath(root.c_str());
  }
  // The story's subtitles as "key shown done" words.
  static std::vector<std::wstring> States(CStoryPanel* panel, const std::wstring& story) {
    std::vector<std::wstring> out;
    const auto found = panel->GetStories().find(story);
    if (found == panel->GetStories().end()) return out;
    for (const auto& t : found->second) out.push_back(t.key + (t.shown ? L" shown" : L"") + (t.done ? L" done" : L""));
    return out;
  }
  std::unique_ptr<moru_test::CScratchDir> m_scratch;
};

const char kList[] =
    "<Roliki>\n"
    "  <Rolik Name=\"A_Video\" File=\"Data/Roliki/A.xml\"/>\n"
    "  <rolik name=\"B_Video\" file=\"Data/Roliki/Missing.xml\"/>\n"
    "  <Rolik Name=\"C_Video\" File=\"Data/Roliki/C.xml\"/>\n"
    "  <Rolik Name=\"A_Video\" File=\"Data/Roliki/A2.xml\"/>\n"
    "  <Rolik Name=\"D_Video\"/>\n"
    "</Roliki>\n";
const char kA[] =
    "<Rolik>\n"
    "  <Text Key=\"one\" Group=\"k_story\" Time1=\"1.0\" Time2=\"4.5\"/>\n"
    "  <Text Key=\"overlap\" Group=\"k_story\" Time1=\"2.0\" Time2=\"6.0\"/>\n"
    "  <Text Key=\"never\" Group=\"k_story\" Time1=\"0.5\"/>\n"
    "</Rolik>\n";
const char kA2[] = "<Rolik><TEXT KEY=\"later\" GROUP=\"k_story\" TIME1=\"7\" TIME2=\"8\"/></Rolik>\n";
const char kC[] = "<Rolik><Text Key=\"opening_1\" Group=\"k_story\" Time2=\"0.5\"/></Rolik>\n";

TEST_F(StoryPanelTest, TheListAndItsFilesAreReadWithAMissingFileLoggedAndTheOthersKept) {
  UseFolder({{"Data/Roliki/Roliki.xml", kList}, {"Data/Roliki/A.xml", kA}, {"Data/Roliki/A2.xml", kA2},
             {"Data/Roliki/C.xml", kC}});
  CStoryPanel* panel = CStoryPanel::GetInstance();
  EXPECT_TRUE(panel->LoadStories());
  // Two entries of one name add up in list order; the missing and the empty file are logged.
  EXPECT_EQ(States(panel, L"A_Video"), (std::vector<std::wstring>{L"one", L"overlap", L"never", L"later"}));
  EXPECT_EQ(panel->GetStories().count(L"B_Video"), 0u);
  EXPECT_EQ(States(panel, L"C_Video"), (std::vector<std::wstring>{L"opening_1"}));
  EXPECT_EQ(LogCount("Story didn't load!!! Name = Data/Roliki/Missing.xml"), 1) << Log();
  EXPECT_EQ(LogCount("Story didn't load!!! Name = "), 2) << Log();
  const auto& a = panel->GetStories().at(L"A_Video");
  EXPECT_EQ(a[0].group, L"k_story");
  EXPECT_FLOAT_EQ(a[0].time1, 1.0f);
  EXPECT_FLOAT_EQ(a[0].time2, 4.5f);
  EXPECT_FLOAT_EQ(a[2].time2, -1.0f);
  EXPECT_FLOAT_EQ(a[3].time1, 7.0f);
}

TEST_F(StoryPanelTest, WithoutTheStoryListThereAreNoStoriesAndOneWarningNamesIt) {
  UseFolder({});
  CStoryPanel* panel = CStoryPanel::GetInstance();
  EXPECT_FALSE(panel->LoadStories());
  EXPECT_TRUE(panel->GetStories().empty());
  EXPECT_EQ(LogCount("Data/Roliki/Roliki.xml"), 1) << Log();
  panel->StartStory(L"A_Video");
  EXPECT_EQ(panel->Update(0.5f, nullptr), 0);
}

TEST_F(StoryPanelTest, SubtitlesOpenAndCloseOnTheStoryClockTheFirstInFileOrderFirst) {
  UseFolder({{"Data/Roliki/Roliki.xml", kList}, {"Data/Roliki/A.xml", kA}, {"Data/Roliki/A2.xml", kA2},
             {"Data/Roliki/C.xml", kC}});
  CStoryPanel* panel = CStoryPanel::GetInstance();
  ASSERT_TRUE(panel->LoadStories());
  std::vector<std::wstring> calls;
  panel->SetBubble(new CRecordingBubble(calls));
  panel->StartStory(L"A_Video");
  EXPECT_EQ(calls, std::vector<std::wstring>{L"stop"});
  calls.clear();
  struct {
    float dt;
    std::vector<std::wstring> states;
    std::vector<std::wstring> calls;
  } steps[] = {
      // Keys the texts lack lay out an empty text.
      // 0.5: "never" (no Time2) waits behind "one".
      {0.5f, {L"one", L"overlap", L"never", L"later"}, {}},
      // 0.9: not yet.
      {0.4f, {L"one", L"overlap", L"never", L"later"}, {}},
      // 1.0: the first update at or after Time1 opens it.
      {0.1f, {L"one shown", L"overlap", L"never", L"later"},
       {L"stop", L"dock 290 1024 768", L"gen  1020", L"start 5"}},
      // 2.5: the overlapping one waits while "one" lasts.
      {1.5f, {L"one shown", L"overlap", L"never", L"later"}, {}},
      // 4.5: "one" closes from its Time2 and "overlap" opens in the same update.
      {2.0f, {L"one shown done", L"overlap shown", L"never", L"later"},
       {L"end 5", L"stop", L"dock 290 1024 768", L"gen  1020", L"start 5"}},
      // 6.0: "overlap" closes; "never" is never shown.
      {1.5f, {L"one shown done", L"overlap shown done", L"never", L"later"}, {L"end 5"}},
      // 7.0: the second entry's subtitle.
      {1.0f, {L"one shown done", L"overlap shown done", L"never", L"later shown"},
       {L"stop", L"dock 290 1024 768", L"gen  1020", L"start 5"}},
  };
  for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
    SCOPED_TRACE(i);
    calls.clear();
    panel->Update(steps[i].dt, nullptr);
    EXPECT_EQ(States(panel, L"A_Video"), steps[i].states);
    EXPECT_EQ(calls, steps[i].calls);
  }
  // The story starts again from its beginning; one without Time1 opens on the first update,
  // with its text in the current language.
  panel->StartStory(L"A_Video");
  EXPECT_EQ(States(panel, L"A_Video"), (std::vector<std::wstring>{L"one", L"overlap", L"never", L"later"}));
  EXPECT_FLOAT_EQ(panel->GetStoryClock(), 0.0f);
  panel->StartStory(L"C_Video");
  calls.clear();
  panel->Update(0.016f, nullptr);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2], L"gen The lanterns of the islands went dark one night. 1020");
  // A story the list lacks shows nothing.
  panel->StartStory(L"Z_Video");
  calls.clear();
  panel->Update(1.0f, nullptr);
  EXPECT_EQ(calls, std::vector<std::wstring>{});
}

TEST_F(StoryPanelTest, ThePacksFormLoadsItsLabelsAndBubbleAndTheLabelsFollowTheirEdges) {
  CStoryPanel* panel = CStoryPanel::GetInstance();
  ASSERT_GE(panel->Load(L"Data/Interface/StoryPanel.xml", 0x10009), 0) << Log();
  ASSERT_NE(panel->GetBubble(), nullptr) << Log();
  EXPECT_EQ(panel->GetStories().at(L"Story_Opening_Video").size(), 2u);
  zelgame::CGUIBaseObject* skip = panel->GetChild(L"LblSkip");
  zelgame::CGUIBaseObject* text = panel->GetChild(L"LblText");
  ASSERT_NE(skip, nullptr);
  ASSERT_NE(text, nullptr);
  const auto skip0 = skip->GetPosition3D(), text0 = text->GetPosition3D();
  // A view of 1920 by 1080 units: margins of 277 and 90.
  gScreenMarginX = (1920.0f - 1366.0f) / 2;
  gScreenMarginY = (1080.0f - 900.0f) / 2;
  EXPECT_EQ(panel->ReInitChangeFov(), 1);
  EXPECT_FLOAT_EQ(skip->GetPosition3D().x, skip0.x + 277.0f);
  EXPECT_FLOAT_EQ(skip->GetPosition3D().z, skip0.z + 90.0f);
  EXPECT_FLOAT_EQ(text->GetPosition3D().x, text0.x);
  EXPECT_FLOAT_EQ(text->GetPosition3D().z, text0.z - 90.0f);
  // Back to the design view: back to the places loaded.
  gScreenMarginX = gScreenMarginY = 0.0f;
  panel->ReInitChangeFov();
  EXPECT_FLOAT_EQ(skip->GetPosition3D().x, skip0.x);
  EXPECT_FLOAT_EQ(text->GetPosition3D().z, text0.z);
}

TEST_F(StoryPanelTest, AFormWithoutComponentTracksSubtitlesWithoutABubble) {
  UseFolder({{"Data/Roliki/Roliki.xml", kList}, {"Data/Roliki/C.xml", kC},
             {"Form.xml", "<Form Name=\"StoryPanel\"><BaseProperty/></Form>"}});
  CStoryPanel* panel = CStoryPanel::GetInstance();
  EXPECT_EQ(panel->Load(L"Form.xml", 0), 1) << Log();
  EXPECT_EQ(panel->GetBubble(), nullptr);
  panel->StartStory(L"C_Video");
  panel->Update(0.1f, nullptr);
  EXPECT_EQ(States(panel, L"C_Video"), std::vector<std::wstring>{L"opening_1 shown"});
  panel->Update(0.5f, nullptr);
  EXPECT_EQ(States(panel, L"C_Video"), std::vector<std::wstring>{L"opening_1 shown done"});
  EXPECT_EQ(panel->Render(), 0);
}

}  // namespace
