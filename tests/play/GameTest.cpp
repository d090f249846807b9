// The game controller: its state machine over the window stack and the scenes, the speed keys
// and text commands, the sound callback's loading steps, the start screen's click and the
// order of its release.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "table/LevelFixture.h"
#include "core/FileSystemWinPC.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "gui/MouseCursor.h"
#include "interface/BaseLoadProgress.h"
#include "interface/LoadProgressHost.h"
#include "interface/TestWindow.h"
#include "interface/ViewOffsets.h"
#include "interface/WindowStack.h"
#include "progress/BalanceManager.h"
#include "play/Game.h"
#include "play/GameWindowCalls.h"
#include "progress/IslandsInfoManager.h"
#include "table/ModelCache.h"
#include "progress/PlayerManager.h"
#include "table/TableServices.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneManager.h"
#include "windows/AfterLoadProgress.h"
#include "windows/CreditsWindow.h"
#include "windows/GamePanel.h"
#include "windows/MapPanel.h"
#include "windows/MsgWindow.h"

using interface_test::CTestWindow;
using play_test::CLevelTest;

namespace {

// What the manager asks of the current scene, in order.
class CGameScene : public CMovableScene {
 public:
  // The log is borrowed, not owned. In GameTest it is m_calls, which still exists while the
  // fixture's destructor body runs Release, so a scene can write to it until then.
  explicit CGameScene(std::vector<std::wstring>* calls) : m_calls(calls) {}
  // The entry records only whether a cursor was handed over. The tests use that to see whether a
  // window has taken the mouse away from the scene.
  void Update(float, zelgame::CMouseCursor* cursor) override { m_calls->push_back(cursor ? L"update cursor" : L"update"); }
  void UpdateInputSuspended(float, zelgame::CMouseCursor* cursor) override {
    m_calls->push_back(cursor ? L"suspended cursor" : L"suspended");
  }
  void UpdateZoom(float) override {}
  void Render() override { m_calls->push_back(L"render"); }
  void OnEnter() override { m_calls->push_back(L"enter " + std::to_wstring(m_id)); }
  void PlayAmbientSounds() override {}
  void DebugCommand(const std::vector<std::wstring>& words) override {
    // Each word gets its own brackets so that an empty word shows in the log: the words go, far
    // and an empty one give "command [go] [far] []".
    std::wstring line = L"command";
    for (const std::wstring& word : words) line += L" [" + word + L"]";
    m_calls->push_back(line);
  }
  // AddScene sets the id before StartScene, because OnEnter puts it into its log entry.
  int32_t m_id = 0;

 private:
  std::vector<std::wstring>* m_calls;
};

// A loading screen that counts what the controller asks of it.
class CNoHost : public CLoadProgressHost {
 public:
  bool IsApplicationActive() override { return true; }
  zelgame::CMouseCursor* GetCurrentCursor() override { return nullptr; }
  zelcore::SDevInitParams GetInitParams() override { return {}; }
  zelgame::CStaticObject3D* GetWideScreenBack() override { return nullptr; }
  std::wstring GetSaveRoot() override { return L""; }
  std::wstring GetAppRoot() override { return L""; }
  float GetViewOffsetX() override { return 0.0f; }
  float GetViewOffsetY() override { return 0.0f; }
  void InitDefaultCamera() override {}
};
// Stands in for the real loading screen: the test sets the answers in state and stepAnswer, and
// the counters tell which calls the controller made. A drawn frame asks for a forced step, the
// sound callback for an unforced one, so the two are counted apart.
class CCountingLoadProgress : public CBaseLoadProgress {
 public:
  explicit CCountingLoadProgress(CLoadProgressHost& host) : CBaseLoadProgress(host) {}
  bool Step(bool force) override {
    (force ? forcedSteps : steps) += 1;
    return stepAnswer;
  }
  int32_t GetState() override { return state; }
  void RequestNotice() override { ++notices; }
  void Finish() override { ++finishes; }
  int steps = 0, forcedSteps = 0, notices = 0, finishes = 0;
  // The controller stays in the loading state while this is 0 and goes on to the start screen when
  // the test sets it to 1.
  int32_t state = 0;
  bool stepAnswer = true;
};

// The answers of the host callbacks. A test changes them through m_host between frames, and the
// next callback reads the new value.
struct SHostState {
  bool cheat = false;
  std::wstring command;
  zelgame::CMouseCursor* cursor = nullptr;
  CBaseLoadProgress* loading = nullptr;
  bool reInitAnswer = true;
  int reInits = 0;
};
// The callbacks set in the GameTest constructor capture nothing, so they find the running test's
// state through this pointer. It has to be set before the first of them can run.
SHostState* gHostState = nullptr;

class GameTest : public CLevelTest {
 protected:
  // m_noHost is declared before m_loading, so it is already constructed when the loading screen
  // takes its reference. Moving the members would break that.
  GameTest() : m_loading(m_noHost) {
    gHostState = &m_host;
    m_host.cursor = &m_cursor;
    m_host.loading = &m_loading;
    // Host() gives a reference to state that outlives the test. The old value is copied first,
    // then replaced by a blank SGameHost, so that a callback not set below cannot come from an
    // earlier user.
    SGameHost& host = CGame::Host();
    m_savedHost = host;
    host = SGameHost();
    host.cheatOn = [] { return gHostState->cheat; };
    // Gives the address of the live string, so assigning m_host.command is enough to issue a
    // command and clearing it is enough to stop. The cast makes the lambda return a pointer to
    // const.
    host.commandString = [] { return static_cast<const std::wstring*>(&gHostState->command); };
    host.cursor = [] { return gHostState->cursor; };
    host.loadProgress = [] { return gHostState->loading; };
    host.reInitRender = [] {
      ++gHostState->reInits;
      return gHostState->reInitAnswer;
    };
    // The window stack and the speed are global and could carry over from another test, so they
    // are reset before Init starts the game.
    CWindowStack::GetInstance()->Clear();
    gGameSpeed = 1.0f;
    m_game.Init();
    gSavedGameState = 0;
  }
  ~GameTest() override {
    // The order matters. The stack is emptied before the game is released, and the host is put
    // back only after Release, which calls its releaseStep. gHostState becomes null last, when the
    // lambdas that read it are no longer installed. Release may already have been called by the
    // test body, so it has to bear a second call.
    CWindowStack::GetInstance()->Clear();
    m_game.Release();
    zelcore::GlobalKeyboardDestroy();
    CGame::Host() = m_savedHost;
    gHostState = nullptr;
    gGameSpeed = 1.0f;
  }

  // A scene of the id, made current.
  CGameScene* AddScene(int32_t id) {
    // The scene is handed to the scene manager by SetScene and the tests never delete it. The
    // returned pointer is only for looking at it.
    CGameScene* scene = new CGameScene(&m_calls);
    scene->m_id = id;
    CSceneManager::GetInstance()->SetScene(id, scene);
    CSceneManager::GetInstance()->StartScene(id);
    // Drops what entering the scene has logged, so that a test's expected list starts with its own
    // first frame.
    m_calls.clear();
    return scene;
  }
  // The state becomes current as the controller makes it so: requested, then a frame drawn.
  void EnterState(int32_t state) {
    // Only the last part of a frame is run, so the windows already on the stack are not updated.
    // After one Frame() a test can therefore expect a count of exactly 1.
    gRequestedGameState = state;
    m_game.ApplyRequestedState();
  }
  // One frame as the application runs it.
  bool Frame(float dt = 0.02f) {
    // The scene and the windows are drawn even when Update answers false. The answer is kept,
    // since Render is also where a requested state is applied.
    const bool going = m_game.Update(dt);
    m_game.Render();
    return going;
  }

  SHostState m_host;
  SGameHost m_savedHost;
  CNoHost m_noHost;
  CCountingLoadProgress m_loading;
  zelgame::CMouseCursor m_cursor;
  CGame m_game;
  std::vector<std::wstring> m_calls;
};

// Keys through the engine's keyboard as the main loop updates it: one frame's events (the
// polled state has no keys down here, so a held key is given again in every frame).
void KeyFrame(const std::vector<std::pair<uint8_t, bool>>& events) {
  zelcore::CBaseInputKeyboard* keys = zelcore::CGlobalKeyboardGetInstance();
  for (const auto& event : events) {
    zelcore::SUpdateKeyInfo info;
    info.key = event.first;
    // A press is sent as 1 and a release as 2, so {kPageUp, false} arrives with flags 2.
    info.flags = event.second ? 1 : 2;
    keys->OnKey(&info);
  }
  keys->PreCallbacksUpdate();
  keys->Update();
}

}  // namespace

TEST_F(GameTest, LoadingEndsWhenTheScreenSaysSoAndDrawsTheScreenMeanwhile) {
  EXPECT_EQ(gCurrentGameState, kGameStateLoading);
  EXPECT_TRUE(Frame());
  EXPECT_EQ(gCurrentGameState, kGameStateLoading);
  EXPECT_EQ(m_loading.forcedSteps, 1);
  // Only Update is called from here on: the change from loading to the start screen happens inside
  // it, while a state requested by a window waits for Render.
  m_loading.state = 1;
  EXPECT_TRUE(m_game.Update(0.02f));
  EXPECT_EQ(gCurrentGameState, kGameStateStartScreen);
  EXPECT_EQ(gRequestedGameState, kGameStateStartScreen);
}

TEST_F(GameTest, TheStartScreenStateRunsOnlyTheWindowStack) {
  AddScene(1001);
  // The last argument lists the states in which the window is shown. The one listed for 0 runs on
  // the start screen, the one listed for 8 must get no update.
  CTestWindow screen("screen", 1, {0});
  CTestWindow level("level", 1, {8});
  CWindowStack::GetInstance()->PushTop(&screen);
  CWindowStack::GetInstance()->PushTop(&level);
  EnterState(kGameStateStartScreen);
  for (bool hidden : {false, true}) {
    if (hidden) m_host.command = L"interface";  // the flag does not hide the start screen's windows
    EXPECT_TRUE(Frame());
    m_host.command.clear();
  }
  // One update for each turn of the loop, so the second frame ran the window although its command
  // had switched the interface off.
  EXPECT_EQ(screen.updates, 2);
  EXPECT_EQ(screen.updatesWithCursor, 2);
  EXPECT_EQ(level.updates, 0);
  EXPECT_FALSE(m_game.IsInterfaceVisible());
  // Neither frame updated or drew the scene (the command reached it).
  EXPECT_EQ(m_calls, std::vector<std::wstring>({L"command [interface]"}));
}

TEST_F(GameTest, InTheSceneStatesAWindowTakingTheMouseLeavesTheSceneWithout) {
  for (int32_t state : {kGameStateLevel, kGameStateMaps, kGameStateStory, kGameStateSceneSpare}) {
    SCOPED_TRACE(state);
    // Each turn sets a new scene 101 and so starts with an empty log; without that the expected
    // list would grow by six entries a turn.
    AddScene(101);
    CTestWindow panel("panel", 1, {state});
    CTestWindow modal("modal", 4, {state});
    CWindowStack::GetInstance()->PushTop(&panel);
    EnterState(state);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(panel.updatesWithCursor, 1);
    CWindowStack::GetInstance()->PushTop(&modal);  // layer 4: takes the mouse
    EXPECT_TRUE(Frame());
    // Set only after the second frame. Frame one has the panel alone and the scene gets the
    // cursor; in frame two the modal window takes it; in frame three the modal is gone and the
    // panel's answer of 3 takes it instead.
    panel.updateAnswer = 3;  // a layer-1 window that says it took the click
    CWindowStack::GetInstance()->Remove(&modal);
    EXPECT_TRUE(Frame());
    // The player has not finished the tutorial: the scene runs its normal update, without cursor.
    EXPECT_EQ(m_calls, std::vector<std::wstring>({L"update cursor", L"render", L"update", L"render", L"update",
                                                  L"render"}));
    // The stack holds the addresses of windows that live only for this turn, so it must be emptied
    // before they go out of scope.
    CWindowStack::GetInstance()->Clear();
  }
}

TEST_F(GameTest, AStateRequestedDuringUpdateActsAfterThatFramesRender) {
  AddScene(101);
  EnterState(kGameStateLevel);
  std::vector<std::string> drawn;
  CTestWindow panel("panel", 1, {kGameStateLevel}, &drawn);
  CWindowStack::GetInstance()->PushTop(&panel);
  // The window asks to quit during the update: this frame is still drawn as a level.
  struct CQuitting : CTestWindow {
    using CTestWindow::CTestWindow;
    HRESULT Update(float dt, zelgame::CMouseCursor* cursor) override {
      // The request is made before the base class counts the update, in the middle of the frame,
      // which is the case the test is about.
      gRequestedGameState = kGameStateQuit;
      return CTestWindow::Update(dt, cursor);
    }
  } quitting("quitting", 1, {kGameStateLevel}, &drawn);
  CWindowStack::GetInstance()->PushTop(&quitting);
  EXPECT_TRUE(m_game.Update(0.02f));
  // The request has changed nothing yet. Render first draws both windows as a level and then
  // applies it, and the Update after that answers false.
  EXPECT_EQ(gCurrentGameState, kGameStateLevel);
  m_game.Render();
  EXPECT_EQ(drawn, std::vector<std::string>({"panel", "quitting"}));
  EXPECT_EQ(gCurrentGameState, kGameStateQuit);
  EXPECT_FALSE(m_game.Update(0.02f));
  EXPECT_TRUE(m_game.IsNormalQuit()) << "the player's quit is no failure";
  // The interface flag hides the windows in a scene state, and they still run.
  EnterState(kGameStateLevel);
  // This window would ask to quit again in the next update, so it has to leave before the frame
  // below.
  CWindowStack::GetInstance()->Remove(&quitting);
  drawn.clear();
  m_host.command = L"interface";
  EXPECT_TRUE(Frame());
  EXPECT_TRUE(drawn.empty());
  // One update comes from the quitting frame and one from this frame. The Update that answered
  // false did not reach the panel.
  EXPECT_EQ(panel.updates, 2);
}

TEST_F(GameTest, RenderReInitialisationReturnsToTheSavedStateOrEndsTheGame) {
  for (bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds);
    m_host.reInitAnswer = succeeds;
    m_host.reInits = 0;
    EnterState(kGameStateMaps);
    // The options window's apply: the saved state and the request.
    gSavedGameState = gCurrentGameState;
    // Re-initialisation takes two frames. The first is still drawn and then moves from the asked
    // state to kGameStateReInitRender, with reInits at 0. The Update of the second does the work,
    // and its Render applies the saved state or the quit.
    gRequestedGameState = kGameStateReInitRenderAsked;
    EXPECT_TRUE(Frame());
    EXPECT_EQ(gCurrentGameState, kGameStateReInitRender);
    EXPECT_EQ(gRequestedGameState, kGameStateReInitRender);
    EXPECT_EQ(m_host.reInits, 0);
    EXPECT_EQ(m_game.Update(0.02f), true);
    EXPECT_EQ(m_host.reInits, 1);
    m_game.Render();
    // The host's answer picks the next state: true returns to the maps state saved above, false
    // leads to the quit state, whose next Update answers false.
    EXPECT_EQ(gCurrentGameState, succeeds ? kGameStateMaps : kGameStateQuit);
    EXPECT_EQ(m_game.Update(0.02f), succeeds);
    EXPECT_FALSE(m_game.IsNormalQuit()) << "a failed re-initialisation's quit stays a failure";
  }
  const std::string log = Log();
  EXPECT_NE(log.find("Game ReInit Beg."), std::string::npos);
  EXPECT_NE(log.find("Game ReInit Ok!."), std::string::npos);
}

TEST_F(GameTest, SpeedKeysWorkOnlyInDeveloperMode) {
  EnterState(kGameStateStartScreen);
  const uint8_t kF1 = 0x70, kPageUp = 0x21, kPageDown = 0x22, kHome = 0x24;
  m_host.cheat = true;
  KeyFrame({{kF1, true}});
  m_game.ProcessDebugCommands();
  // F1 alone changes nothing; it only has an effect together with a second key.
  EXPECT_FLOAT_EQ(gGameSpeed, 1.0f);
  // Each press takes off 0.3: 1.0, 0.7, 0.4, 0.1. The fourth would give -0.2 and is held at 0.
  for (float expected : {0.7f, 0.4f, 0.1f, 0.0f}) {
    KeyFrame({{kF1, true}, {kPageDown, true}});
    m_game.ProcessDebugCommands();
    EXPECT_NEAR(gGameSpeed, expected, 1e-5f);
    // The release lets the next turn send a new press. F1 is sent as down again, because it is
    // held through the whole sequence.
    KeyFrame({{kF1, true}, {kPageDown, false}});
  }
  KeyFrame({{kF1, true}, {kHome, true}});
  m_game.ProcessDebugCommands();
  EXPECT_FLOAT_EQ(gGameSpeed, 1.0f);
  KeyFrame({{kF1, true}, {kHome, false}});
  KeyFrame({{kF1, true}, {kPageUp, true}});
  m_game.ProcessDebugCommands();
  EXPECT_NEAR(gGameSpeed, 1.3f, 1e-5f);
  KeyFrame({{kF1, true}, {kPageUp, false}});
  // Back to 1 by hand, so that the same Page Up that has just given 1.3 would show if it still
  // worked with the cheat flag off.
  gGameSpeed = 1.0f;
  m_host.cheat = false;
  KeyFrame({{kF1, true}, {kPageUp, true}});
  m_game.ProcessDebugCommands();
  EXPECT_FLOAT_EQ(gGameSpeed, 1.0f);
}

TEST_F(GameTest, TextCommandsChangeTheSpeedAndAllReachTheScene) {
  AddScene(101);
  // The flag cheat stays false here, so text commands do not need the developer mode that the keys
  // need. The short commands add or take 0.3; t- stops at 0 (0.2 gives 0.0), but down stops at
  // 0.01. The word timeup multiplies by its number, 0.5 * 3 = 1.5, and does nothing in capitals or
  // with a missing, zero or unreadable number. Leading and repeated spaces make no word, a
  // trailing space makes one empty word.
  const struct {
    const wchar_t* text;
    float before, after;
    const wchar_t* words;
  } cases[] = {
      {L"t+", 1.0f, 1.3f, L"command [t+]"},
      {L"T+", 1.0f, 1.3f, L"command [T+]"},
      {L"Up", 0.5f, 0.8f, L"command [Up]"},
      {L"t-", 0.2f, 0.0f, L"command [t-]"},
      {L"down", 0.1f, 0.01f, L"command [down]"},
      {L"d", 1.0f, 0.7f, L"command [d]"},
      {L"home", 0.3f, 1.0f, L"command [home]"},
      {L"timeup 3", 0.5f, 1.5f, L"command [timeup] [3]"},
      {L"TIMEUP 3", 0.5f, 0.5f, L"command [TIMEUP] [3]"},
      {L"timeup", 0.5f, 0.5f, L"command [timeup]"},
      {L"timeup 0", 0.5f, 0.5f, L"command [timeup] [0]"},
      {L"timeup x", 0.5f, 0.5f, L"command [timeup] [x]"},
      {L"  go   far ", 1.0f, 1.0f, L"command [go] [far] []"},
      {L"   ", 1.0f, 1.0f, L"command []"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(moru_test::Narrow(c.text));
    gGameSpeed = c.before;
    m_host.command = c.text;
    m_calls.clear();
    m_game.ProcessDebugCommands();
    EXPECT_NEAR(gGameSpeed, c.after, 1e-5f);
    // The list must match as a whole, so each command reaches the scene exactly once, also when it
    // changes the speed or means nothing.
    EXPECT_EQ(m_calls, std::vector<std::wstring>({c.words}));
  }
  // An empty string is no command at all, unlike the string of blanks above, which still reaches
  // the scene as one empty word.
  m_host.command.clear();
  m_calls.clear();
  m_game.ProcessDebugCommands();
  EXPECT_TRUE(m_calls.empty()) << "no command, nothing reaches the scene";
}

TEST_F(GameTest, TheSpeedFactorScalesTheFrameTime) {
  struct CTimed : CTestWindow {
    using CTestWindow::CTestWindow;
    HRESULT Update(float dt, zelgame::CMouseCursor* cursor) override {
      seconds = dt;
      return CTestWindow::Update(dt, cursor);
    }
    float seconds = 0.0f;
  } window("timed", 1, {0});
  CWindowStack::GetInstance()->PushTop(&window);
  EnterState(kGameStateStartScreen);
  m_host.command = L"timeup 4";
  m_game.Update(0.05f);
  EXPECT_FLOAT_EQ(window.seconds, 0.05f) << "the command applies from the next frame";
  m_host.command.clear();
  m_game.Update(0.05f);
  // 0.05 s times the factor 4 set by the command in the frame before.
  EXPECT_FLOAT_EQ(window.seconds, 0.2f);
}

TEST_F(GameTest, TheSoundCallbackStepsTheLoadingScreenEveryHundredSounds) {
  m_loading.steps = 0;
  for (int sound = 1; sound <= 201; ++sound) {
    CGame::OnSoundLoaded();
    // The step comes with the sound after each full hundred: sounds 1 to 100 give none, sound 101
    // the first, sound 201 the second. Each step also asks for one notice.
    const int expected = sound > 200 ? 2 : sound > 100 ? 1 : 0;
    ASSERT_EQ(m_loading.steps, expected) << sound;
    ASSERT_EQ(m_loading.notices, expected) << sound;
  }
}

TEST_F(GameTest, AClickOnTheStartScreenMakesTheFirstStorySceneCurrent) {
  // Scene 1001 is added first and scene 0 after it, so that scene 0 is current and the change made
  // by the click can be seen.
  CGameScene* story = AddScene(1001);
  AddScene(0);
  (void)story;
  Interface::CAfterLoadProgress* screen = Interface::CAfterLoadProgress::GetInstance();
  ASSERT_NE(screen, nullptr);
  CWindowStack::GetInstance()->PushTop(screen);
  EnterState(kGameStateStartScreen);
  // A frame without a click must leave scene 0 current.
  EXPECT_TRUE(Frame());
  EXPECT_EQ(CSceneManager::GetInstance()->GetCurrentId(), 0);
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  ASSERT_NE(mouse, nullptr);
  mouse->SetStateButton(0, zelcore::BUTTON_STATE_PRESSED, false);  // the left button went down
  EXPECT_TRUE(Frame());
  EXPECT_EQ(CSceneManager::GetInstance()->GetCurrentId(), 1001);
  // Entering is the only entry: on the start screen the scenes are neither updated nor drawn, not
  // even in the frame of the click.
  EXPECT_EQ(m_calls, std::vector<std::wstring>({L"enter 1001"}));
  // The fixture's destructor destroys the keyboard but not the mouse, so the pressed button is
  // dropped here.
  zelcore::GlobalMouseDestroy();
}

TEST_F(GameTest, TheStartHandsTheTableItsBalanceNumbersAndTheViewOffset) {
  // Emptied first, so that finding it set below proves that StartGame did it. The offset of 33
  // shows that the callback reads gViewOffsetY.
  TableServices().screenOffsetY = nullptr;
  gViewOffsetY = 33.0f;
  m_game.StartGame();  // no sound table here: the start stops after the game data
  ASSERT_NE(TableServices().screenOffsetY, nullptr);
  EXPECT_FLOAT_EQ(TableServices().screenOffsetY(), 33.0f);
  // These two are value11 and value13 of the balance data, 70 and 300 by default.
  EXPECT_EQ(TableServices().pointsPerCard, 70);
  EXPECT_EQ(TableServices().stockCardPoints, 300);
  EXPECT_NE(TableServices().setAutoPlay, nullptr);
  // A deal sets the in-level panel's full scale, which its three stars follow.
  ASSERT_NE(TableServices().resetScales, nullptr);
  TableServices().resetScales(1000);  // no panel yet: nothing happens
  gamecalls::LoadWindow(gamecalls::kGamePanel, 9);
  EXPECT_EQ(Interface::CGamePanel::Instance()->GetPointsForThreeStars(), 0);
  TableServices().resetScales(1000);
  // Of a full scale of 1000 points, three stars take 900.
  EXPECT_EQ(Interface::CGamePanel::Instance()->GetPointsForThreeStars(), 900);
  // The offset and the services are global, so they are put back for the tests that follow.
  gViewOffsetY = 0.0f;
  TableServices().screenOffsetY = nullptr;
  TableServices().resetScales = nullptr;
}

TEST_F(GameTest, ReleaseDestroysTheWindowsAndTheGameData) {
  for (int i = 0; i < gamecalls::kGameWindowCount; ++i) {
    const auto window = static_cast<gamecalls::EGameWindow>(i);
    gamecalls::LoadWindow(window, 9);  // no forms here: each window stays empty
  }
  ASSERT_NE(Interface::CGamePanel::Instance(), nullptr);
  EXPECT_EQ(Interface::CGamePanel::Instance()->GetPointsForThreeStars(), 0);
  EXPECT_EQ(Interface::CMsgWindow::Instance()->GetLayer(), 4);
  EXPECT_TRUE(Interface::CMsgWindow::Instance()->IsShownInState(16));
  EXPECT_EQ(Interface::CGamePanel::Instance()->GetLayer(), 1);
  EXPECT_TRUE(Interface::CGamePanel::Instance()->IsShownInState(8));
  CBalanceManager::GetInstance();
  CIslandsInfoManager::GetInstance();
  // The save goes below the scratch folder, where the steps look for save/Ann.dat.
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(moru_test::Wide(m_dir.Path()).c_str());
  CPlayerManager* players = CPlayerManager::GetInstance();
  players->CreatePlayer(L"Ann");
  players->GetCurrentPlayer().tutorialDone = 1;
  AddScene(101);
  // Marks each piece of game data so that a fresh singleton tells itself apart, and records
  // after each step of the release what is left.
  std::remove((m_dir / "save/Ann.dat").c_str());
  // The default is 70. If the manager has been destroyed, GetInstance makes a new one without the
  // 99, and so the look can tell that the old one is gone.
  CBalanceManager::GetInstance()->value11 = 99;
  CModelCache::GetInstance()->GetOrLoadModel(L"Marker.zelm", L"Marker");
  // The callback captures nothing, so it reaches the list and the path through statics.
  static std::vector<std::string>* seen;
  static std::string saved;
  std::vector<std::string> steps;
  seen = &steps;
  saved = m_dir / "save/Ann.dat";
  CGame::Host().releaseStep = [](int32_t) {
    std::string left;
    // Windows and scenes are asked for with Instance, which gives null when there is none. The
    // players, models and balance come from GetInstance, which makes a new one, so they are told
    // by their marks.
    if (Interface::CMapPanel::Instance() || Interface::CCreditsWindow::Instance()) left += " windows";
    if (moru_test::FileExists(saved)) left += " saved";
    if (CPlayerManager::GetInstance()->PlayerExists(L"Ann")) left += " players";
    if (CSceneManager::Instance()) left += " scenes";
    if (CModelCache::GetInstance()->Models().count(L"Marker.zelm")) left += " islands";
    if (CBalanceManager::GetInstance()->value11 == 99) left += " balance";
    seen->push_back(left);
  };
  EXPECT_TRUE(m_game.Release());
  // The fixture's destructor calls Release again, when the local list of steps no longer exists,
  // so the callback must be gone by then.
  CGame::Host().releaseStep = nullptr;
  // Each entry is what is left after one step. The windows are gone after the first, then the
  // player is saved, and then players, scenes, models and balance go one by one. The save has to
  // come before the players are destroyed.
  const std::vector<std::string> expected = {
      " players scenes islands balance", " saved players scenes islands balance", " saved scenes islands balance",
      " saved islands balance", " saved balance", " saved"};
  EXPECT_EQ(steps, expected);
  CPlayerManager::DestroyInstance();  // remade by the look after their own steps
  CModelCache::DestroyInstance();
  CBalanceManager::DestroyInstance();
  // With the windows gone, the call has to answer 1 for each of them without making one again, as
  // the null checks below confirm.
  for (int i = 0; i < gamecalls::kGameWindowCount; ++i) {
    EXPECT_EQ(gamecalls::ReInitChangeFovWindow(static_cast<gamecalls::EGameWindow>(i)), 1);
  }
  EXPECT_EQ(Interface::CGamePanel::Instance(), nullptr);
  EXPECT_EQ(Interface::CAfterLoadProgress::Instance(), nullptr);
  EXPECT_EQ(Interface::CMapPanel::Instance(), nullptr);
  EXPECT_EQ(CSceneManager::Instance(), nullptr);
  EXPECT_TRUE(moru_test::FileExists(m_dir / "save/Ann.dat")) << "the current player saved";
}
