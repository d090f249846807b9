// The story scene on a recording video object: the film's name from the scene's name, its size
// and place for the view's shape, the fit after a change of view, the story state asked, the
// video deleted on leaving, a failed clip, and the film's end switching to the world map.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/Game.h"
#include "render/RenderSystemFixture.h"
#include "scenes/AnimatedStory.h"
#include "scenes/SceneManager.h"
#include "video/VideoObject3D.h"
#include "windows/StoryPanel.h"

namespace {

struct SVideoRecord {
  int width = -1, height = -1;
  std::wstring clipName, file, sound;
  bool alpha = false;
  int plays = 0, stops = 0, updates = 0, renders = 0;
  // Starts below zero so that a recorded fade of 0 proves Play was called.
  float playFade = -1.0f;
  bool deleted = false;
};

// Keeps a reference to its record, so the record must stay at the same address for as long as the
// video lives.
class CRecordingVideo : public zelgame::CVideoObject3D {
 public:
  CRecordingVideo(SVideoRecord& record, bool succeed) : m_record(record), m_succeed(succeed) {}
  ~CRecordingVideo() override { m_record.deleted = true; }
  bool CreateClip(int width, int height, const wchar_t* name, const wchar_t* file, const wchar_t* alphaFile) override {
    m_record.width = width;
    m_record.height = height;
    // A std::wstring must not be built from a null pointer, so a null name is stored as an empty
    // string.
    m_record.clipName = name ? name : L"";
    m_record.file = file ? file : L"";
    m_record.alpha = alphaFile != nullptr;
    // The arguments are recorded before this answer, so a refused clip still leaves its size and
    // names in the record.
    return m_succeed;
  }
  void SetSound(const wchar_t* name) override { m_record.sound = name ? name : L""; }
  void Play(float fade) override {
    ++m_record.plays;
    m_record.playFade = fade;
  }
  // Only counts the call; IsStopped changes only when a test sets the stopped flag.
  void Stop(int) override { ++m_record.stops; }
  HRESULT Update(float, zelgame::CMouseCursor*) override {
    ++m_record.updates;
    return 0;
  }
  HRESULT Render() override {
    ++m_record.renders;
    return 0;
  }
  bool IsStopped() override { return stopped; }
  bool stopped = false;

 private:
  SVideoRecord& m_record;
  bool m_succeed;
};

class AnimatedStoryTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(InitRecording(1366, 900)) << m_why;
    // The lambda reads m_succeed when a video is requested, so a test can change it any time
    // before entering the scene.
    CAnimatedStory::SetVideoFactory([this]() {
      m_records.emplace_back();
      m_last = new CRecordingVideo(m_records.back(), m_succeed);
      return m_last;
    });
    // Videos hold references into this vector, and growing past its capacity would move the
    // records and leave those references dangling. Eight covers the longest test, which enters the
    // scene seven times.
    m_records.reserve(8);
    CSceneManager* scenes = CSceneManager::GetInstance();
    scenes->SetScene(0, new CMovableScene());
    m_story = new CAnimatedStory();
    scenes->SetScene(1001, m_story);
  }
  void TearDown() override {
    // The factory captures this fixture, so it is cleared before the fixture goes away.
    CAnimatedStory::SetVideoFactory(nullptr);
    CSceneManager::DestroyInstance();
    Interface::CStoryPanel::DestroyInstance();
    moru_test::CRenderSystemTest::TearDown();
  }
  void Enter(const std::wstring& name, float viewWidth, float viewHeight) {
    m_render->Set2DOrthoInfo(viewWidth, viewHeight);
    m_story->SetName(name);
    m_story->OnEnter();
  }

  std::vector<SVideoRecord> m_records;
  CRecordingVideo* m_last = nullptr;
  bool m_succeed = true;
  CAnimatedStory* m_story = nullptr;
};

// One view and the film expected for it. The story name is the scene name up to its first '.',
// plus "_Video". At 1024 by 768 the film is 768 high and 768 / 900 x 1366 = 1165.65 wide, expected
// as 1165 with the fraction dropped.
struct SFitCase {
  const wchar_t* sceneName;
  float viewWidth, viewHeight;
  const wchar_t* storyName;
  int videoWidth, videoHeight;
  float shift;  // the video's Z
};

TEST_F(AnimatedStoryTest, EntryMakesTheFilmOfTheSceneNameFittedToTheView) {
  const SFitCase cases[] = {
      // The design view: exactly 1366 by 900.
      {L"Story_Opening.xml", 1366.0f, 900.0f, L"Story_Opening_Video", 1366, 900, 0.0f},
      // No '.': the whole name; only the first '.' ends it.
      {L"Intro", 1366.0f, 900.0f, L"Intro_Video", 1366, 900, 0.0f},
      {L"Story.Final.xml", 1366.0f, 900.0f, L"Story_Video", 1366, 900, 0.0f},
      // 16:9: as wide as the view, taller, its top edge (450 - 66) on the view's (384).
      {L"Story_Opening.xml", 1366.0f, 768.0f, L"Story_Opening_Video", 1366, 900, -66.0f},
      // 5:4: as high as the view, wider, centred.
      {L"Story_Opening.xml", 1125.0f, 900.0f, L"Story_Opening_Video", 1366, 900, 0.0f},
      // 4:3 at the smallest view: as high, centred.
      {L"Story_Opening.xml", 1024.0f, 768.0f, L"Story_Opening_Video", 1165, 768, 0.0f},
      // A view beyond the design size counts as the design size.
      {L"Story_Opening.xml", 1920.0f, 1080.0f, L"Story_Opening_Video", 1366, 900, 0.0f},
  };
  for (const SFitCase& c : cases) {
    SCOPED_TRACE(std::to_wstring(c.viewWidth) + L"x" + std::to_wstring(c.viewHeight) + L" " + c.sceneName);
    // Reset in every round, otherwise the story state left by the previous case would satisfy the
    // check below.
    gRequestedGameState = kGameStateStartScreen;
    Enter(c.sceneName, c.viewWidth, c.viewHeight);
    ASSERT_NE(m_story->GetVideo(), nullptr);
    const SVideoRecord& r = m_records.back();
    EXPECT_EQ(m_story->GetStoryName(), c.storyName);
    EXPECT_EQ(r.clipName, c.storyName);
    EXPECT_EQ(r.file, std::wstring(c.storyName) + L".ogv");
    EXPECT_FALSE(r.alpha);
    EXPECT_EQ(r.sound, c.storyName);
    EXPECT_EQ(r.width, c.videoWidth);
    EXPECT_EQ(r.height, c.videoHeight);
    EXPECT_FLOAT_EQ(m_story->GetVideo()->GetPosition3D().z, c.shift);
    EXPECT_EQ(m_story->GetVideo()->GetRender2D(), 0);
    EXPECT_EQ(m_story->GetVideo()->GetScaleX(), 1.0f);
    EXPECT_EQ(r.plays, 1);
    EXPECT_EQ(r.playFade, 0.0f);
    EXPECT_EQ(gRequestedGameState, kGameStateStory);
    EXPECT_EQ(m_story->GetDesignWidth(), 1366.0f);
    EXPECT_EQ(m_story->GetDesignHeight(), 900.0f);
    m_story->OnLeave();
    // The destructor sets this flag through its reference, and r stays valid because the fixture
    // owns the record.
    EXPECT_TRUE(r.deleted) << "leaving keeps the video";
    EXPECT_EQ(m_story->GetVideo(), nullptr);
  }
}

TEST_F(AnimatedStoryTest, AChangeOfViewFillsTheHeightAtTheDesignProportions) {
  Enter(L"Story_Opening.xml", 1125.0f, 900.0f);
  ASSERT_NE(m_story->GetVideo(), nullptr);
  m_render->Set2DOrthoInfo(1366.0f, 768.0f);
  EXPECT_TRUE(m_story->ReInitChangeFov());
  // 768 / 900 x 1366 wide over the 1366 it was made with; 768 high over 900.
  EXPECT_NEAR(m_story->GetVideo()->GetScaleX(), 768.0f / 900.0f, 1e-5);
  EXPECT_NEAR(m_story->GetVideo()->GetScaleZ(), 768.0f / 900.0f, 1e-5);
  EXPECT_FLOAT_EQ(m_story->GetVideo()->GetPosition3D().z, 0.0f) << "the shift made with the video stays";
  // Going back to the first view must give exactly 1, which shows that the scale is worked out
  // from the size the film was made with and does not build up over successive changes.
  m_render->Set2DOrthoInfo(1125.0f, 900.0f);
  m_story->ReInitChangeFov();
  EXPECT_FLOAT_EQ(m_story->GetVideo()->GetScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(m_story->GetVideo()->GetScaleZ(), 1.0f);
}

TEST_F(AnimatedStoryTest, TheStoryStartsOnThePanelAndTheFilmsEndSwitchesToTheWorldMap) {
  Interface::CStoryPanel* panel = Interface::CStoryPanel::GetInstance();
  ASSERT_NE(panel, nullptr);
  Enter(L"Story_Final.xml", 1366.0f, 900.0f);
  // Taken after entry, so the comparison after the first Update shows that a running film requests
  // no switch.
  const int32_t next = CSceneManager::Instance()->GetNextId();
  EXPECT_EQ(panel->GetStoryName(), L"Story_Final_Video");
  m_story->Update(0.02f, nullptr);
  EXPECT_EQ(m_records.back().updates, 1);
  EXPECT_EQ(CSceneManager::Instance()->GetNextId(), next);
  m_story->Render();
  EXPECT_EQ(m_records.back().renders, 1);
  // Stands for the film reaching its end; the next Update sees it and requests scene 0, the id
  // SetUp registered.
  m_last->stopped = true;
  m_story->Update(0.02f, nullptr);
  EXPECT_EQ(CSceneManager::Instance()->GetNextId(), 0);
  m_story->StopVideo();
  EXPECT_EQ(m_records.back().stops, 1);
}

TEST_F(AnimatedStoryTest, AFailedClipIsDeletedAndLoggedAndNothingIsDrawn) {
  // Must come before Enter, since the video receives this value when it is constructed during
  // entry.
  m_succeed = false;
  Enter(L"Story_Opening.xml", 1366.0f, 900.0f);
  EXPECT_EQ(m_story->GetVideo(), nullptr);
  EXPECT_TRUE(m_records.back().deleted);
  EXPECT_EQ(LogCount("CutSceneBug: CAnimatedStory - zelSafeDelete(Video)"), 1) << Log();
  // The story state is requested even when the clip could not be made.
  EXPECT_EQ(gRequestedGameState, kGameStateStory);
  // From here the scene has no video, so each of these calls must cope with a null one, and
  // refitting still reports success.
  m_story->Render();
  m_story->Update(0.02f, nullptr);
  m_story->StopVideo();
  EXPECT_TRUE(m_story->ReInitChangeFov());
  EXPECT_EQ(m_records.back().renders, 0);
  EXPECT_EQ(m_records.back().plays, 0);
}

}  // namespace
