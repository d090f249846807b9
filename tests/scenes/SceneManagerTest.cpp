// The switch: its steps, swap, ambient volumes and edge cases, and which update a scene gets.
#include <cmath>

#include "SceneFixture.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/AnimatedStory.h"
#include "scenes/GameScene.h"
#include "scenes/LocalMapScene.h"
#include "scenes/MainMap.h"
#include "scenes/SceneManager.h"

namespace scenes_test {
namespace {

typedef std::vector<std::wstring> Calls;

class CSwitchTest : public CSceneTest {
 protected:
  // Scene 0 is the map and scene 1 the island, and neither is started, so both call lists begin
  // empty.
  CSwitchTest() : manager(*CSceneManager::GetInstance()) {
    manager.SetScene(0, map = new CRecordingScene());
    manager.SetScene(1, island = new CRecordingScene());
  }
  // Steps of dt until the switch ends (at most 10).
  void Run(float dt) {
    // The cap keeps a switch that never ends from hanging the test; callers check afterwards that
    // it did end.
    for (int i = 0; i < 10 && manager.IsSwitching(); ++i) manager.Update(dt, nullptr);
  }
  CSceneManager& manager;
  CRecordingScene* map;
  CRecordingScene* island;
};

// In quarter steps the volume follows |1 - 2t|: 0.50, 0.00, 0.50, 1.00. At t = 0.5 nothing is
// swapped yet; the step to 0.75 sets the island's volume and then swaps. That step's update still
// goes to the island, the scene it began with, so the map gets its first update at t = 1.
TEST_F(CSwitchTest, OneSecondSwitchFadesTheAmbienceAndSwapsAtTheFirstStepPastHalf) {
  manager.StartScene(1);
  EXPECT_EQ(island->calls, (Calls{L"enter", L"play"}));  // no volume after a start
  island->calls.clear();
  manager.ChangeScene(0);
  EXPECT_EQ(manager.GetPreviousId(), 1);
  // The player's last scene is stored when the change is asked for, before the swap.
  EXPECT_EQ(CPlayerManager::GetInstance()->GetCurrentPlayer().lastSceneId, 0);
  Run(0.25f);
  EXPECT_EQ(island->calls, (Calls{L"volume 0.50", L"suspended", L"zoom", L"volume 0.00", L"suspended", L"zoom",
                                  L"volume 0.50", L"stop", L"volume 0.00", L"leave", L"suspended", L"zoom"}));
  EXPECT_EQ(map->calls, (Calls{L"play", L"volume 0.00", L"enter", L"volume 1.00", L"suspended", L"zoom"}));
  EXPECT_EQ(manager.GetCurrentId(), 0);
  EXPECT_FALSE(manager.IsSwitching());
  EXPECT_FLOAT_EQ(manager.GetSwitchTime(), 0.0f);
}

// A swap stops the old scene, sets its volume to zero and leaves it, then plays, mutes and enters
// the new one. The cases vary when that happens. With a half-second step the swap falls on the
// second step, at t = 1. A retarget at 0.75 keeps the clock running, so the step to 1 swaps back
// and ends the switch. A one-second step does everything at once, and the map is entered but not
// yet updated.
TEST_F(CSwitchTest, EdgeCasesOfTheSwitch) {
  struct SCase {
    const char* name;
    // The mark for no retarget lies below -100 because small ids, -1 among them, can be real
    // scenes.
    int32_t first, target, retarget;  // retarget < -100: none
    float retargetAt;                  // switch time after which the retarget is asked
    float dt;
    Calls islandCalls, mapCalls;
    int32_t endId;
  };
  const SCase cases[] = {
      {"same id re-enters at the swap", 1, 1, -1000, 0.0f, 0.5f,
       {L"volume 0.00", L"suspended", L"zoom", L"volume 1.00", L"stop", L"volume 0.00", L"leave", L"play",
        L"volume 0.00", L"enter", L"suspended", L"zoom"},
       {}, 1},
      {"retarget before the half only changes the target", 1, 1, 0, 0.25f, 0.25f,
       {L"volume 0.50", L"suspended", L"zoom", L"volume 0.00", L"suspended", L"zoom", L"volume 0.50", L"stop",
        L"volume 0.00", L"leave", L"suspended", L"zoom"},
       {L"play", L"volume 0.00", L"enter", L"volume 1.00", L"suspended", L"zoom"}, 0},
      {"retarget after the swap swaps again without a second fade", 1, 0, 1, 0.75f, 0.25f,
       {L"volume 0.50", L"suspended", L"zoom", L"volume 0.00", L"suspended", L"zoom", L"volume 0.50", L"stop",
        L"volume 0.00", L"leave", L"suspended", L"zoom", L"play", L"volume 0.00", L"enter"},
       {L"play", L"volume 0.00", L"enter", L"volume 1.00", L"stop", L"volume 0.00", L"leave", L"suspended",
        L"zoom"},
       1},
      {"a frame of 1 s completes the switch in one step", 1, 0, -1000, 0.0f, 1.0f,
       {L"volume 1.00", L"stop", L"volume 0.00", L"leave", L"suspended", L"zoom"},
       {L"play", L"volume 0.00", L"enter"}, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's manager, map and island belong to the instance destroyed here, so each case
    // uses only m and its own two scenes.
    CSceneManager::DestroyInstance();
    CSceneManager& m = *CSceneManager::GetInstance();
    auto* mapScene = new CRecordingScene();
    auto* islandScene = new CRecordingScene();
    m.SetScene(0, mapScene);
    m.SetScene(1, islandScene);
    m.StartScene(c.first);
    // Drops the enter and play recorded by the start, so the lists hold only the switch.
    islandScene->calls.clear();
    mapScene->calls.clear();
    m.ChangeScene(c.target);
    bool retargeted = c.retarget < -100;
    for (int i = 0; i < 10 && m.IsSwitching(); ++i) {
      m.Update(c.dt, nullptr);
      // The switch time is a sum of float steps, so the small tolerance keeps a mark such as 0.75
      // from being missed by rounding. The check comes after Update, so the new target takes
      // effect from the next step.
      if (!retargeted && m.GetSwitchTime() >= c.retargetAt - 1e-4f) {
        m.ChangeScene(c.retarget);
        retargeted = true;
      }
    }
    EXPECT_EQ(islandScene->calls, c.islandCalls);
    EXPECT_EQ(mapScene->calls, c.mapCalls);
    EXPECT_EQ(m.GetCurrentId(), c.endId);
    EXPECT_FALSE(m.IsSwitching());
  }
}

TEST_F(CSwitchTest, AnIdWithoutASceneIsLoggedAndChangesNothing) {
  manager.StartScene(1);
  // Sets a known value, so the check below can tell that the refused change did not store 4242.
  CPlayerManager::GetInstance()->GetCurrentPlayer().lastSceneId = 1;
  manager.ChangeScene(4242);
  EXPECT_FALSE(manager.IsSwitching());
  // After a start the next id equals the current one, and a refused change leaves it so.
  EXPECT_EQ(manager.GetNextId(), 1);
  EXPECT_EQ(CPlayerManager::GetInstance()->GetCurrentPlayer().lastSceneId, 1);
  EXPECT_NE(Log().find("no scene with id 4242"), std::string::npos);
}

TEST_F(CSwitchTest, StartingAnIdWithoutASceneMakesItCurrentWithNoScene) {
  struct SCase {
    const char* name;
    int32_t before;  // started first; -1: nothing started
  };
  const SCase cases[] = {{"from a scene on view", 1}, {"from the start", -1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CSceneManager::DestroyInstance();
    CSceneManager& m = *CSceneManager::GetInstance();
    auto* mapScene = new CRecordingScene();
    auto* islandScene = new CRecordingScene();
    m.SetScene(0, mapScene);
    m.SetScene(1, islandScene);
    if (c.before >= 0) m.StartScene(c.before);
    islandScene->calls.clear();
    m.StartScene(77);
    EXPECT_EQ(m.GetCurrentId(), 77);
    EXPECT_EQ(m.GetNextId(), 77);
    // The scene before is not left, and nothing is updated, drawn or told a console word.
    m.Update(0.1f, nullptr);
    m.Render();
    m.DebugCommand({L"map"});
    EXPECT_TRUE(islandScene->calls.empty());
    EXPECT_TRUE(mapScene->calls.empty());
    EXPECT_NE(Log().find("no scene with id 77"), std::string::npos);
    // A switch from there runs to its end and enters its scene.
    m.ChangeScene(0);
    for (int i = 0; i < 10 && m.IsSwitching(); ++i) m.Update(0.25f, nullptr);
    EXPECT_FALSE(m.IsSwitching());
    EXPECT_EQ(m.GetCurrentId(), 0);
    // The first two steps record nothing, as no scene is there to fade or update. The step to 0.75
    // enters the map, and only the step to 1 sets its volume and updates it.
    EXPECT_EQ(mapScene->calls, (Calls{L"play", L"volume 0.00", L"enter", L"volume 1.00", L"suspended", L"zoom"}));
    EXPECT_TRUE(islandScene->calls.empty());
  }
}

TEST_F(CSwitchTest, WithoutACurrentSceneNothingIsUpdated) {
  manager.Update(0.1f, nullptr);
  // This word starts a switch to the map when a scene is current; here it must do nothing.
  manager.DebugCommand({L"map"});
  manager.Render();
  EXPECT_TRUE(map->calls.empty());
  EXPECT_TRUE(island->calls.empty());
  EXPECT_TRUE(manager.IsSceneLocked(55));
}

// With a cursor the scene gets the normal update whatever the tutorial's state. Without one, a
// finished tutorial gives the suspended update and an unfinished one the normal update. The zoom
// step follows in all four cases, and no volume is set because no switch is running.
TEST_F(CSwitchTest, TheCursorAndTheTutorialChooseTheUpdate) {
  // Any non-null pointer stands for the cursor: the recording scene never reads it.
  static char cursorStandIn;
  auto* cursor = reinterpret_cast<zelgame::CMouseCursor*>(&cursorStandIn);
  struct SCase {
    bool tutorialDone;
    bool withCursor;
    const wchar_t* expected;
  } cases[] = {
      {true, false, L"suspended"},
      {false, false, L"update"},
      {true, true, L"update cursor"},
      {false, true, L"update cursor"},
  };
  manager.StartScene(1);
  for (const SCase& c : cases) {
    island->calls.clear();
    // The player is read afresh on each Update, so changing the flag between steps is enough.
    CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = c.tutorialDone ? 1 : 0;
    manager.Update(0.016f, c.withCursor ? cursor : nullptr);
    EXPECT_EQ(island->calls, (Calls{c.expected, L"zoom"})) << c.tutorialDone << c.withCursor;
  }
}

TEST_F(CSwitchTest, TheFadeIsBlackAtTheHalfAndClearAtTheEnds) {
  manager.StartScene(1);
  EXPECT_FLOAT_EQ(manager.GetFadeAlpha(), 0.0f);
  manager.ChangeScene(0);
  manager.Update(0.25f, nullptr);
  // The alpha is sin(pi * t): about 0.707 at a quarter, 1 at the half.
  EXPECT_NEAR(manager.GetFadeAlpha(), std::sin(3.14159265f * 0.25f), 1e-5f);
  manager.Update(0.25f, nullptr);
  EXPECT_NEAR(manager.GetFadeAlpha(), 1.0f, 1e-6f);
  Run(0.25f);
  // The switch time goes back to 0 at the end, so the alpha is a true zero and not the small
  // rounding error of sin(pi).
  EXPECT_FLOAT_EQ(manager.GetFadeAlpha(), 0.0f);
}

// The ids sit on both sides of each limit: 99 and 100, 999 and 1000, 4999 and 5000. Only 0 is the
// main map, and -1, the id of a list entry without one, makes an island.
TEST_F(CSceneTest, IdRangesChooseTheSceneClass) {
  struct SCase {
    int32_t id;
    const char* kind;
  } cases[] = {{0, "main"},    {-1, "island"},  {1, "island"},  {99, "island"}, {100, "level"},
               {999, "level"}, {1000, "story"}, {4999, "story"}, {5000, "none"}};
  for (const SCase& c : cases) {
    // The caller owns the scene made here, as it is never given to a manager. For 5000 the pointer
    // is null, which the chain below names "none" and delete accepts.
    CMovableScene* scene = CSceneManager::CreateScene(c.id);
    const std::string kind = !scene                                   ? "none"
                             : dynamic_cast<CMainMap*>(scene)         ? "main"
                             : dynamic_cast<CLocalMapScene*>(scene)   ? "island"
                             : dynamic_cast<CGameScene*>(scene)       ? "level"
                             : dynamic_cast<CAnimatedStory*>(scene)   ? "story"
                                                                      : "?";
    EXPECT_EQ(kind, c.kind) << c.id;
    delete scene;
  }
}

}  // namespace
}  // namespace scenes_test
