// The start screen loaded from the starter pack: its parts, the label's growth and pulse, the
// replay delays, the move to the edges of taller views, the click that enters the opening story,
// and one frame drawn on the OpenGL device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "core/InputMouseWinPC.h"
#include "effects/MaxAnim.h"
#include "gui/GUILabel.h"
#include "gui/TextManager.h"
#include "interface/ViewOffsets.h"
#include "render/RenderSystemFixture.h"
#include "scene/StaticObject3D.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneManager.h"
#include "windows/AfterLoadProgress.h"

namespace {

using Interface::CAfterLoadProgress;

// A scene that counts how often it was entered.
class CCountingScene : public CMovableScene {
 public:
  // The counter stays the test's own, a local on its stack, so this scene must not be entered
  // after that local is gone.
  explicit CCountingScene(int* entered) : m_entered(entered) {}
  void OnEnter() override { ++*m_entered; }

 private:
  int* m_entered;
};

// The screen works through process-wide state: singletons, the current directory and gViewOffsetY.
// This fixture sets up what each test needs and puts it back afterwards, so the tests can run in
// any order.
class AfterLoadProgressTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    // Saved before UseStarterPack runs, because TearDown must return to the directory the test
    // began in.
    m_start = zel::GetCurrentDirectoryW();
    gViewOffsetY = 0.0f;
    CaptureLog();
    ASSERT_TRUE(moru_test::UseStarterPack());
  }
  void TearDown() override {
    // The screen, the scenes and the texts go before the base fixture's teardown, the mouse and
    // the file system after it. Keep this order when adding another singleton.
    CAfterLoadProgress::DestroyInstance();
    CSceneManager::DestroyInstance();
    gViewOffsetY = 0.0f;
    zelgame::GlobalTextManagerDestroy();
    moru_test::CRenderSystemTest::TearDown();
    zelcore::GlobalMouseDestroy();
    zelfile::GlobalFileSystemDestroy();
    // The current directory belongs to the whole process; left unrestored, it would change what
    // relative paths mean in later tests.
    zel::SetCurrentDirectoryW(m_start.c_str(), false);
  }
  // The render settings, the label's font and the texts, then the screen as the controller
  // loads it.
  CAfterLoadProgress* Load() {
    // The design space stays 1366 by 900 while m_width and m_height give the real target, which
    // may be smaller: the drawing test uses 683 by 450. The sizes are set before
    // CalculateInterfaceKoef is called.
    m_render->Set2DOrthoInfo(1366, 900);
    m_render->Set2DSizeInfo(1366, 900);
    m_render->SetSizeGraphicsInfo(m_width, m_height);
    m_render->CalculateInterfaceKoef();
    // Success looks different from call to call: 0 here and for the screen, S_OK for the font, 1
    // for the texts. The checks are EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
    EXPECT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK)
        << Log();
    EXPECT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(L"Data/Languages/en/Texts/texts.xml"), 1) << Log();
    CAfterLoadProgress* screen = CAfterLoadProgress::GetInstance();
    EXPECT_EQ(screen->Load(L"Data/Interface/AfterLoadProgress.xml", 9), 0) << Log();
    return screen;
  }

  std::wstring m_start;
};

TEST_F(AfterLoadProgressTest, LoadsItsPartsFromThePack) {
  ASSERT_TRUE(InitRecording(1366, 900)) << m_why;
  CAfterLoadProgress* screen = Load();
  EXPECT_EQ(CAfterLoadProgress::Instance(), screen);
  EXPECT_EQ(CAfterLoadProgress::GetInstance(), screen);
  EXPECT_EQ(screen->GetLayer(), 1);
  // State 0 is one in which the screen shows and 30 one in which it does not, so both answers are
  // covered.
  EXPECT_TRUE(screen->IsShownInState(0));
  EXPECT_FALSE(screen->IsShownInState(30));
  // The title plays its animation once from the start, and stays drawn when it ends.
  ASSERT_NE(screen->GetTitle(), nullptr);
  EXPECT_EQ(screen->GetTitle()->GetState(), CMaxAnim::STATE_PLAY_ONCE);
  ASSERT_NE(screen->GetTitle()->GetModel(), nullptr);
  EXPECT_FLOAT_EQ(screen->GetTitle()->GetSpeed(), 1.2f);
  ASSERT_NE(screen->GetGlint(), nullptr);
  // The order matters to the view test below: index 0 is the logo, which moves up, and 1 and 2 are
  // the bars, which move down.
  ASSERT_EQ(screen->GetEdgeModels().size(), 3u);
  for (zelgame::CStaticObject3D* model : screen->GetEdgeModels()) EXPECT_NE(model, nullptr);
  ASSERT_NE(screen->GetLabel(), nullptr);
  EXPECT_STREQ(screen->GetLabel()->GetText(), L"Click anywhere to start");
  // The label starts at scale 0 and is invisible until Update makes it grow, so a test that draws
  // it must update first.
  EXPECT_FLOAT_EQ(screen->GetLabel()->GetScaleX(), 0.0f);
  EXPECT_FLOAT_EQ(screen->GetLabel()->GetScaleZ(), 0.0f);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(AfterLoadProgressTest, TheLabelGrowsInAThirdOfASecondThenPulses) {
  ASSERT_TRUE(InitRecording(1366, 900)) << m_why;
  CAfterLoadProgress* screen = Load();
  zelgame::CGUILabel* label = screen->GetLabel();
  ASSERT_NE(label, nullptr);
  // The growth is 3 a second: 1/6 s gives 0.5, and the second 1/6 s reaches 1.0, where the pulse
  // takes over.
  screen->Update(1.0f / 6.0f, nullptr);
  EXPECT_NEAR(label->GetScaleX(), 0.5f, 1e-5f);
  screen->Update(1.0f / 6.0f, nullptr);
  EXPECT_FLOAT_EQ(label->GetScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(label->GetScaleZ(), 1.0f);
  // The expected scales fit 1 + 0.1 sin(2 pi t), with t counted from the end of the growth. The
  // steps reach t = 0.25, 0.75, 1, 2 and 2.25, giving 1.1, 0.9, 1, 1 and 1.1. The full second in
  // the fourth step shows that the period is one second.
  const struct {
    float step;
    float scale;
  } pulse[] = {{0.25f, 1.1f}, {0.5f, 0.9f}, {0.25f, 1.0f}, {1.0f, 1.0f}, {0.25f, 1.1f}};
  for (const auto& p : pulse) {
    screen->Update(p.step, nullptr);
    EXPECT_NEAR(label->GetScaleX(), p.scale, 1e-4f);
    EXPECT_NEAR(label->GetScaleZ(), p.scale, 1e-4f);
  }
}

TEST_F(AfterLoadProgressTest, ReplayDelaysLieBetweenThreeAndFiveSeconds) {
  ASSERT_TRUE(InitRecording(1366, 900)) << m_why;
  // Scripted before Load, which already draws the first delay. A draw r gives 3 + 2 r / 32767
  // seconds: 0 gives 3, 32767 gives 5 and 8191 about 3.5.
  moru_test::CScriptedRandom random({0, 32767, 16383, 8191});
  CAfterLoadProgress* screen = Load();
  EXPECT_FLOAT_EQ(screen->GetReplayDelay(), 3.0f);
  const float expected[] = {5.0f, 3.0f + 2.0f * 16383.0f / 32767.0f, 3.0f + 2.0f * 8191.0f / 32767.0f};
  for (float next : expected) {
    const float delay = screen->GetReplayDelay();
    float waited = 0.0f;
    // Stops one step short of passing the delay. Reaching it exactly does not count as passing,
    // hence the <= here; the Update after the loop is the one that resets the timer and draws the
    // next delay.
    while (screen->GetReplayTimer() + 0.1f <= delay) {
      screen->Update(0.1f, nullptr);
      waited += 0.1f;
    }
    EXPECT_FLOAT_EQ(screen->GetReplayDelay(), delay) << "not yet past the delay";
    screen->Update(0.1f, nullptr);
    EXPECT_FLOAT_EQ(screen->GetReplayTimer(), 0.0f);
    EXPECT_NEAR(screen->GetReplayDelay(), next, 1e-5f);
    EXPECT_GE(screen->GetReplayDelay(), 3.0f);
    EXPECT_LE(screen->GetReplayDelay(), 5.0f);
    // The steps are 0.1 s long, so the total may miss the delay by up to one step, plus a little
    // for rounding.
    EXPECT_NEAR(waited + 0.1f, delay, 0.11f);
  }
}

TEST_F(AfterLoadProgressTest, TallerViewsPushTheEdgesOutTheLabelDownAndTheGlintUp) {
  ASSERT_TRUE(InitRecording(1366, 900)) << m_why;
  CAfterLoadProgress* screen = Load();
  ASSERT_EQ(screen->GetEdgeModels().size(), 3u);
  ASSERT_NE(screen->GetGlint(), nullptr);
  ASSERT_NE(screen->GetLabel(), nullptr);
  // Where the pack's form and model file put them, at the design height.
  const float logo = 300.0f, bar = -350.0f, label = -240.0f, glint = 300.0f;
  // Checked at offset 0 first, so a changed pack fails here and not in the sums below.
  EXPECT_FLOAT_EQ(screen->GetEdgeModels()[0]->GetPosition3D().z, logo);
  EXPECT_FLOAT_EQ(screen->GetLabel()->GetPosition3D().z, label);
  // The full design height of 900 against the minimum window's 768: (900 - 768) / 2.
  gViewOffsetY = 66.0f;
  for (int pass = 0; pass < 2; ++pass) {  // from the saved places: a second call moves nothing more
    // With the offset 66 the logo goes from 300 to 366, the bars from -350 to -416 and the label
    // from -240 to -306. Adding to the current place instead of the saved one would give 432 for
    // the logo in the second pass.
    EXPECT_EQ(screen->ReInitChangeFov(), 1);
    EXPECT_FLOAT_EQ(screen->GetEdgeModels()[0]->GetPosition3D().z, logo + 66.0f);
    EXPECT_FLOAT_EQ(screen->GetEdgeModels()[1]->GetPosition3D().z, bar - 66.0f);
    EXPECT_FLOAT_EQ(screen->GetEdgeModels()[2]->GetPosition3D().z, bar - 66.0f);
    EXPECT_FLOAT_EQ(screen->GetLabel()->GetPosition3D().z, label - 66.0f);
    EXPECT_FLOAT_EQ(screen->GetGlint()->GetPosition3D().z, glint + 66.0f);
    EXPECT_FLOAT_EQ(screen->GetEdgeModels()[0]->GetPosition3D().x, 0.0f) << "nothing moves along X";
  }
  // Back at offset 0 the parts return to their saved places without loading the form again.
  gViewOffsetY = 0.0f;
  screen->ReInitChangeFov();
  EXPECT_FLOAT_EQ(screen->GetEdgeModels()[1]->GetPosition3D().z, bar);
  EXPECT_FLOAT_EQ(screen->GetGlint()->GetPosition3D().z, glint);
}

TEST_F(AfterLoadProgressTest, AClickEntersTheOpeningStoryOnce) {
  ASSERT_TRUE(InitRecording(1366, 900)) << m_why;
  CAfterLoadProgress* screen = Load();
  int entered = 0;
  // The scene must be registered before the click, since the screen enters it by this id, 1001 as
  // checked below.
  CSceneManager::GetInstance()->SetScene(CAfterLoadProgress::kFirstScene, new CCountingScene(&entered));
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  screen->Update(0.02f, nullptr);
  EXPECT_EQ(entered, 0) << "no click yet";
  // Marks button 0 as pressed in this frame; the screen sees it in its next Update.
  mouse->SetStateButton(0, 1, true);
  screen->Update(0.02f, nullptr);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(CSceneManager::GetInstance()->GetCurrentId(), 1001);
  EXPECT_FALSE(CSceneManager::GetInstance()->IsSwitching()) << "no fade";
  // The next frame the button is held, not just pressed.
  mouse->PreCallbacksUpdate();
  mouse->Update();
  // A screen that looked at the held state instead of the fresh press would enter the scene a
  // second time here.
  screen->Update(0.02f, nullptr);
  EXPECT_EQ(entered, 1);
}

TEST_F(AfterLoadProgressTest, AFormWithoutItsPartsOrNoFormAtAllStillWaitsForTheClick) {
  ASSERT_TRUE(InitRecording(1366, 900)) << m_why;
  moru_test::CScratchDir dir("start_screen");
  // "Logo" is a label here, not a background: it is no edge model.
  moru_test::WriteFile(dir / "bare.xml",
                       "<Form Name=\"S\"><BaseProperty/><Component><Label Name=\"Logo\"><Text NameText=\"x\"/></Label>"
                       "</Component></Form>");
  CAfterLoadProgress* screen = CAfterLoadProgress::GetInstance();
  // Both files go into the same screen object, so the second load also shows that a failed load
  // leaves no parts behind.
  for (const std::string& file : {dir / "bare.xml", dir / "missing.xml"}) {
    SCOPED_TRACE(file);
    screen->Load(moru_test::Wide(file).c_str(), 9);
    EXPECT_TRUE(screen->GetEdgeModels().empty());
    EXPECT_EQ(screen->GetLabel(), nullptr);
    gViewOffsetY = 66.0f;
    // The move to the edges has to cope with a null label and no edge models, and still reports 1.
    EXPECT_EQ(screen->ReInitChangeFov(), 1);
    int entered = 0;
    // Each pass needs a new scene, because the earlier one points at a counter that has gone out
    // of scope. In the second pass this id is already the current one, and the click must enter it
    // all the same.
    CSceneManager::GetInstance()->SetScene(CAfterLoadProgress::kFirstScene, new CCountingScene(&entered));
    zelcore::CGlobalMouseGetInstance()->SetStateButton(0, 1, true);
    screen->Update(0.02f, nullptr);
    EXPECT_EQ(entered, 1);
    screen->Render();
  }
  // Just the missing file logs this; the bare form loads, although it lacks the parts.
  EXPECT_EQ(LogCount("No load file xml"), 1) << Log();
}

TEST_F(AfterLoadProgressTest, DrawsItsFormLabelAndGlint) {
  // Half the design size each way, so one pixel covers two design units.
  MORU_REQUIRE_GL(683, 450);
  CAfterLoadProgress* screen = Load();
  LookDownOrthographic(1366, 900, 0xFF000000u);
  screen->Show(nullptr);
  screen->Update(1.0f, nullptr);  // the label at full size
  m_render->Clear();
  m_render->BeginRender();
  EXPECT_EQ(screen->Render(), 0);
  // Read back before EndRender closes the frame.
  std::vector<uint8_t> frame = ReadBack();
  m_render->EndRender();
  SavePicture("start_screen", frame);
  // Half-size pixels: the logo's gold rim at the top (its left edge at x 191, its centre at y 60),
  // the bar's gold at the bottom (y 400), the backdrop's blue beside them.
  auto gold = [](uint32_t pixel) { return ((pixel >> 16) & 0xFF) > 0xC0 && (pixel & 0xFF) < 0x80; };
  EXPECT_TRUE(gold(Pixel(frame, 194, 60))) << std::hex << Pixel(frame, 194, 60);
  // The bar lies at z -350 and the view's top at 450, so it is 800 units down, which is pixel row
  // 400. Column 341 is the middle of the 683.
  EXPECT_TRUE(gold(Pixel(frame, 341, 400))) << std::hex << Pixel(frame, 341, 400);
  const uint32_t backdrop = Pixel(frame, 20, 225);
  // Compares blue with red instead of naming an exact colour, so small differences between drivers
  // do not matter.
  EXPECT_GT(backdrop & 0xFF, (backdrop >> 16) & 0xFF) << std::hex << backdrop;
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

}  // namespace
