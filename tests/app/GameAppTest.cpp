// The game's application class on the recording render system: the vertex-buffer pools it
// hands over, and how losing the focus pauses the game or, with the scene manager's keep-running
// flag in a window, does not.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "app/AppSettings.h"
#include "app/FrameLimiter.h"
#include "app/GameApp.h"
#include "app/SettingsFile.h"
#include "play/Game.h"
#include "render/RenderSystemFixture.h"
#include "render/VertexBufferManagerWinPC.h"
#include "scene/StaticObject3D.h"
#include "scenes/SceneManager.h"
#include "support/TestSupport.h"
#include "windows/OptionsMenu.h"

namespace {

// Stands in for the render system's vertex-buffer manager: it notes the arguments of each pool
// request, in call order, for the test to compare.
class CRecordingPools : public zelcore::CVertexBufferManagerWinPC {
 public:
  void AddInfoBuffer(DWORD usage, DWORD fvf, unsigned heapBytes) override {
    pools.emplace_back(usage, fvf, heapBytes);
    // The request still goes to the real manager, so the render system that owns this object keeps
    // working pools.
    CVertexBufferManagerWinPC::AddInfoBuffer(usage, fvf, heapBytes);
  }
  std::vector<std::tuple<DWORD, DWORD, unsigned>> pools;
};

// A back model that counts its draws.
class CCountingBack : public zelgame::CStaticObject3D {
 public:
  // The counter stays the caller's, so it has to live as long as Render can still be called.
  explicit CCountingBack(int* draws) : m_draws(draws) {}
  HRESULT Render() override {
    ++*m_draws;
    return 0;
  }

 private:
  int* m_draws;
};

// Plays a focus change without a window or a message. Activate takes no argument, so SetFocus has
// to set the members before calling it.
class CFocusApp : public CGameApp {
 public:
  CFocusApp() { TheFrameLimiter().Stop(); }
  void SetFocus(bool focus) {
    m_starting = 0;
    m_windowActive = focus ? 1 : 0;
    Activate();
  }
};

// The render system's start parameters (a protected member of its base).
struct CParamsAccess : zelcore::CBaseRenderSystem {
  // Naming the member through the derived struct passes the protected-access check, yet the
  // pointer's type belongs to the base class, so it applies to a render system of another class
  // without a cast.
  static zelcore::SDevInitParams& Of(zelcore::CBaseRenderSystem& render) { return render.*(&CParamsAccess::m_params); }
};

class GameAppTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(InitRecording(64, 48));
  }
  // The scene manager and the pause back are globals, so they go before the fixture's own
  // teardown. Nulling the pointer matters because the focus test deletes gPauseBack before setting
  // its own.
  void TearDown() override {
    CSceneManager::DestroyInstance();
    delete gPauseBack;
    gPauseBack = nullptr;
    CRenderSystemTest::TearDown();
  }
};

}  // namespace

TEST_F(GameAppTest, TheNinePoolSizesReachTheVertexBufferManager) {
  // A reference to the pointer inside the render system: assigning to it swaps the manager in
  // place, and the new one then belongs to the render system.
  zelcore::CBaseVertexBufferManager*& slot = moru_test::VertexBufferSlot(*m_render);
  delete slot;
  CRecordingPools* pools = new CRecordingPools();
  slot = pools;
  CGameApp::AddVertexPools();
  // Each row is usage, vertex format and heap bytes. Format 0x102 comes twice, with usage 0 and 2,
  // so only the pair tells pools apart.
  const std::vector<std::tuple<DWORD, DWORD, unsigned>> expected = {
      {0, 0x12, 1300000}, {0, 0x102, 2500000}, {2, 0x102, 1700000}, {0, 0x142, 1000}, {2, 0x142, 96},
      {0, 0x100, 430000}, {2, 0x100, 96},      {2, 0x42, 128},      {2, 0x40, 550000}};
  // Comparing whole vectors also fixes the order and the number of pools.
  EXPECT_EQ(pools->pools, expected);
}

TEST_F(GameAppTest, LosingTheFocusPausesUnlessTheGameKeepsRunningInAWindow) {
  const struct {
    bool keepRunning;
    bool fullScreen;
    bool active;
    int pauseBackDraws;
  } cases[] = {
      {true, false, true, 0},  // windowed, keep running: stays active, no pause back
      {true, true, false, 1},  // full screen: paused, the pause frame shows the pause back
      {false, false, false, 1},
  };
  CFocusApp app;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.keepRunning) + " " + std::to_string(c.fullScreen));
    CParamsAccess::Of(*m_render).FullScreen = c.fullScreen ? 1 : 0;
    CSceneManager::GetInstance()->SetKeepRunning(c.keepRunning);
    int draws = 0;
    delete gPauseBack;
    gPauseBack = new CCountingBack(&draws);
    app.SetFocus(false);
    EXPECT_EQ(app.IsActive() != 0, c.active);
    EXPECT_EQ(draws, c.pauseBackDraws);
    app.RenderGame(0.0f);
    // A paused case has drawn once on losing the focus and once here, 2 in all; the active case
    // stays at 0 * 2 = 0.
    EXPECT_EQ(draws, c.pauseBackDraws * 2) << "every frame while paused shows the pause back";
    // The cases share one application, so the focus returns before the next one takes it away.
    app.SetFocus(true);
    CParamsAccess::Of(*m_render).FullScreen = 0;
  }
}

TEST_F(GameAppTest, TheOptionsWindowStoresItsSettingsInTheSettingsFile) {
  moru_test::CScratchDir dir("game_app_settings");
  CSettingsFile::SetPath(moru_test::Wide(dir / "gameini.xml"));
  {
    CFocusApp app;
    auto store = Interface::COptionsMenu::Host().setSetting;
    ASSERT_NE(store, nullptr);
    store(L"Steam", L"EnabledCloud", 0);
  }
  // Read through a new object after the application is gone. The default of -1 tells a missing
  // entry from the stored 0.
  EXPECT_EQ(CSettingsFile().GetInt(L"Steam", L"EnabledCloud", -1), 0);
  EXPECT_NE(moru_test::ReadFile(dir / "gameini.xml").find("<Steam>"), std::string::npos);
  CSettingsFile::SetPath(L"");
}

TEST_F(GameAppTest, ARenderReInitialisationThatFailsEndsTheLoopWithUpdateGame) {
  struct CFailingApp : CFocusApp {
    // Returning 0 reports the failure. The first recorded value is 1 only if the call passed the
    // global gRequestedParams itself and not a copy.
    int ReInitRender(zelcore::SDevInitParams* params, int recreate, int desktopChanged, int retry, int save) override {
      calls.push_back({params == &gRequestedParams, recreate, desktopChanged, retry, save});
      return 0;
    }
    std::vector<std::vector<int>> calls;
  } app;
  CGameAppWinPC::SetCurrent(&app);  // the controller re-initialises through the current application
  gCurrentGameState = gRequestedGameState = kGameStateMaps;
  gSavedGameState = kGameStateMaps;
  gRequestedGameState = kGameStateReInitRenderAsked;
  EXPECT_EQ(app.RenderGame(0.0f), 1);
  EXPECT_EQ(gCurrentGameState, kGameStateReInitRender);
  EXPECT_EQ(app.UpdateGame(0.02f), 1);
  EXPECT_EQ(app.calls, std::vector<std::vector<int>>({{1, 1, 1, 1, 0}}));
  EXPECT_EQ(app.RenderGame(0.0f), 1);
  // The failure takes a second pass to end the loop: the first UpdateGame has made the single call
  // but still answers 1, and only this one answers 0.
  EXPECT_EQ(app.UpdateGame(0.02f), 0);
  EXPECT_NE(Log().find("Update game."), std::string::npos);
  gCurrentGameState = gRequestedGameState = kGameStateLoading;
  // The application is a local object, so the global pointer must be cleared before it is
  // destroyed.
  CGameAppWinPC::SetCurrent(nullptr);
}
