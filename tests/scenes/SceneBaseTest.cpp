// The scene base: the console words, the scroll limits and the drag, the zoom clamp and the
// render list.
#include "SceneFixture.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"

namespace scenes_test {
namespace {

// A scene whose objects the test puts in by hand.
class COpenScene : public CMovableScene {
 public:
  void Put(const std::wstring& name, zelgame::CBaseObject* object) { m_objects[name] = object; }
  // The index is the key of the list and sets the draw order, so indexes may have gaps and come in
  // any order; a repeated index would overwrite the earlier entry.
  void Draw(int32_t index, const std::wstring& name) { m_renderList[index] = SRenderEntry{name, false}; }
  // Entries marked for custom drawing arrive here instead of at the object's own drawing, so the
  // recorded names show which path the scene took.
  void RenderObject(zelgame::CBaseObject*, const std::wstring& name) override { custom.push_back(name); }
  std::vector<std::wstring> custom;
};

// The rows fit twenty levels to an island: for level 25, 24 / 20 = 1 gives island 2 and so scene
// 102, and 24 % 20 = 4 is the level index. Level 61 would fall on a fourth island, which the file
// written below does not have.
TEST_F(CSceneTest, ConsoleWordsSwitchScenesAndSetTheLocation) {
  struct SCase {
    std::vector<std::wstring> words;
    int32_t target;  // -1: no switch
    int32_t island, levelIndex, currentLevel;
  } cases[] = {
      {{L"level", L"5"}, 101, 1, 4, 5},
      {{L"level", L"25"}, 102, 2, 4, 25},
      {{L"level", L"45"}, 103, 3, 4, 45},
      {{L"level", L"61"}, 0, 7, 9, -1},  // the world map alone, the location kept
      {{L"level", L"0"}, -1, 7, 9, -1},
      {{L"level"}, -1, 7, 9, -1},
      {{L"Map"}, -1, 7, 9, -1},  // words are case-sensitive
      {{L"map"}, 0, 7, 9, -1},
  };
  // Three islands without levels of their own: the command makes the level current anyway.
  Write("Data/Info/IslandsInfo.xml",
        "<MapIslands><Island Id=\"1\"/><Island Id=\"2\"/><Island Id=\"3\"/></MapIslands>");
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words.size() > 1 ? c.words[1] : c.words[0]));
    // Both singletons are rebuilt for each row, since a pending switch or a current level left by
    // the row before would decide this one's result.
    CSceneManager::DestroyInstance();
    CIslandsInfoManager::DestroyInstance();
    ASSERT_TRUE(CIslandsInfoManager::GetInstance()->Load());
    CSceneManager& manager = *CSceneManager::GetInstance();
    for (int32_t id : {0, 7, 101, 102, 103}) manager.SetScene(id, new CMovableScene());
    manager.StartScene(7);
    // No row can reach 7 and 9 by a level command, so finding them afterwards proves that the
    // location was left alone.
    CPlayerManager::GetInstance()->SetCurrentLocation(7, 9);
    manager.DebugCommand(c.words);
    EXPECT_EQ(manager.IsSwitching(), c.target >= 0);
    if (c.target >= 0) {
      EXPECT_EQ(manager.GetNextId(), c.target);
    }
    const CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
    EXPECT_EQ(player.islandId, c.island);
    EXPECT_EQ(player.levelIndex, c.levelIndex);
    if (c.currentLevel > 0) {
      EXPECT_EQ(CIslandsInfoManager::GetInstance()->GetCurrentLevelId(c.island), c.currentLevel);
    }
  }
}

// The commands build on each other: each expectation depends on the visibility left by the words
// before it, so their order matters.
TEST_F(CSceneTest, ConsoleWordsOnObjects) {
  COpenScene scene;
  auto* a1 = new CFakeObject();
  auto* a2 = new CFakeObject();
  auto* tree = new CFakeObject();
  scene.Put(L"Anchor", a1);
  scene.Put(L"Arch", a2);
  scene.Put(L"Tree", tree);
  // A name may stand in the table without an object; the words that go through all objects have to
  // pass over it.
  scene.Put(L"Empty", nullptr);
  scene.DebugCommand({L"models"});  // no text: nothing
  EXPECT_TRUE(a1->GetVisible() && a2->GetVisible() && tree->GetVisible());
  // The text matches anywhere in a name: "re" is inside "Tree" but not in "Anchor". The word
  // "model" below is given the whole name instead.
  scene.DebugCommand({L"models", L"re"});
  EXPECT_FALSE(tree->GetVisible());
  EXPECT_TRUE(a1->GetVisible());
  scene.DebugCommand({L"model", L"Tree"});
  EXPECT_TRUE(tree->GetVisible());
  scene.DebugCommand({L"animoff"});
  EXPECT_FALSE(a1->GetVisible() || a2->GetVisible());
  EXPECT_TRUE(tree->GetVisible());
  scene.DebugCommand({L"renderoff"});
  EXPECT_FALSE(tree->GetVisible());
  scene.DebugCommand({L"tutor"});
  EXPECT_TRUE(CMovableScene::TutorialCompleted());
  // The player manager is shared, so the counts are compared with what it held before, not with
  // zero.
  const int32_t before101 = CPlayerManager::GetInstance()->GetItemCount(101);
  const int32_t before102 = CPlayerManager::GetInstance()->GetItemCount(102);
  scene.DebugCommand({L"additem", L"101", L"3"});
  // Without a count one item is added; without an id, as in the next command, nothing is.
  scene.DebugCommand({L"additem", L"102"});
  scene.DebugCommand({L"additem"});
  EXPECT_EQ(CPlayerManager::GetInstance()->GetItemCount(101), before101 + 3);
  EXPECT_EQ(CPlayerManager::GetInstance()->GetItemCount(102), before102 + 1);
}

TEST_F(CSceneTest, ScrollLimitsNarrowByHalfTheViewAndCollapseUnderThree) {
  struct SCase {
    float lower, upper, view;
    float narrowedLower, narrowedUpper;
  } cases[] = {
      {-983.0f, 983.0f, 1366.0f, -300.0f, 300.0f},  // 300 units wider than the view each side
      {0.0f, 1367.0f, 1366.0f, 683.0f, 683.0f},     // a range under 3 collapses onto the lower limit
      {-100.0f, 100.0f, 1366.0f, 583.0f, -583.0f},  // narrower than the view: the limits cross
  };
  // Half the view is 683, so the first row gives -983 + 683 = -300 and 983 - 683 = 300. In the
  // second, 683 and 684 are 1 apart and become one value. In the third the limits cross by 1166
  // and are left crossed.
  for (const SCase& c : cases) {
    CMovableScene scene;
    scene.SetViewSize(c.view, c.view);
    scene.View().lowerLimits.m30 = c.lower;
    scene.View().upperLimits.m30 = c.upper;
    scene.NarrowScrollLimits();
    EXPECT_FLOAT_EQ(scene.GetView().lowerLimits.m30, c.narrowedLower) << c.lower;
    EXPECT_FLOAT_EQ(scene.GetView().upperLimits.m30, c.narrowedUpper) << c.lower;
  }
}

TEST_F(CSceneTest, TheDragStopsAtTheLimitsAndNeedsTheTutorialDone) {
  struct SCase {
    float lower, upper;  // full scene extent on X
    float move;
    float offset;
  } cases[] = {
      {-983.0f, 983.0f, 400.0f, 300.0f},
      {-983.0f, 983.0f, -800.0f, -300.0f},
      {-983.0f, 983.0f, 100.0f, 100.0f},
      // Narrower than the view: the crossed bounds hold the offset at the lower one, whichever
      // way the drag goes.
      {-200.0f, 200.0f, 400.0f, 483.0f},
      {-200.0f, 200.0f, -400.0f, 483.0f},
  };
  for (const SCase& c : cases) {
    CMovableScene scene;
    scene.SetViewSize(1366.0f, 900.0f);
    scene.View().lowerLimits.m30 = c.lower;
    scene.View().upperLimits.m30 = c.upper;
    // This must follow the view size and the full extent, as it works from both; the drag is then
    // held to the narrowed limits.
    scene.NarrowScrollLimits();
    CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 0;
    // The flags are pressed and held: a press sets the point from which later held steps are
    // measured.
    scene.DragStep(CMovableScene::Vec3(0, 0, 0), true, true);
    scene.DragStep(CMovableScene::Vec3(c.move, 0, 0), false, true);
    // In the last two rows 0 lies outside the limits, so this also shows that the offset is not
    // even clamped before the tutorial is done.
    EXPECT_FLOAT_EQ(scene.GetView().world.m30, 0.0f);  // before the tutorial nothing moves
    CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 1;
    scene.DragStep(CMovableScene::Vec3(0, 0, 0), true, true);
    scene.DragStep(CMovableScene::Vec3(c.move, 0, 0), false, true);
    // For the narrow scene the limits are 483 and -483. The upper one is applied first and the
    // lower one last, so a move of 400 becomes -483 and then 483.
    EXPECT_FLOAT_EQ(scene.GetView().world.m30, c.offset) << c.lower << " " << c.move;
    EXPECT_FLOAT_EQ(scene.GetView().world.m32, 450.0f);  // no extent on Z: fixed as well
  }
}

TEST_F(CSceneTest, TheDragDistanceSumsEveryHeldStep) {
  CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 1;
  CMovableScene scene;
  scene.SetViewSize(100.0f, 100.0f);
  scene.DragStep(CMovableScene::Vec3(0, 0, 0), true, true);
  EXPECT_FLOAT_EQ(scene.GetView().dragDistance, 0.0f);
  scene.DragStep(CMovableScene::Vec3(30, 0, 0), false, true);
  EXPECT_FLOAT_EQ(scene.GetView().dragDistance, 30.0f);  // one step: the release's click stays
  // The pointer has not moved since the last step, yet 30 is added again: each held step adds the
  // distance from the press point, not from the step before.
  scene.DragStep(CMovableScene::Vec3(30, 0, 0), false, true);
  EXPECT_FLOAT_EQ(scene.GetView().dragDistance, 60.0f);  // two: over 40, the click is cleared
  scene.DragStep(CMovableScene::Vec3(30, 0, 0), false, false);
  EXPECT_FALSE(scene.GetView().dragging);
}

TEST_F(CSceneTest, ZoomStopsAtTheNearerBoundAndKeepsThePivot) {
  struct SCase {
    float zoom, expected;
  } cases[] = {{2.0f, 1.5f}, {0.5f, 1.0f}, {1.2f, 1.2f}};
  for (const SCase& c : cases) {
    CMovableScene scene;
    // Z is opened wide so that the offset the pivot needs, 50 - 50 * 1.5 = -25 at the largest
    // zoom, is not cut by the limits.
    scene.View().lowerLimits.m32 = -1000.0f;
    scene.View().upperLimits.m32 = 1000.0f;
    scene.SetWorldTransform(c.zoom, CMovableScene::Vec3(100, 0, 50));
    EXPECT_FLOAT_EQ(scene.GetView().world.m00, c.expected);
    EXPECT_FLOAT_EQ(scene.GetView().world.m22, c.expected);
    // The pivot's world point stays where it was: p * zoom + offset == p.
    EXPECT_NEAR(100.0f * c.expected + scene.GetView().world.m30, 100.0f, 1e-3f);
    EXPECT_NEAR(50.0f * c.expected + scene.GetView().world.m32, 50.0f, 1e-3f);
  }
}

TEST_F(CSceneTest, GestureZoomStaysInTheZoomLimitsAndKeepsTheCentre) {
  struct SCase {
    float start, delta, expected;
  } cases[] = {{1.0f, 0.2f, 1.2f}, {1.4f, 0.3f, 1.5f}, {1.1f, -0.5f, 1.0f}, {1.2f, 0.0005f, 1.2f}};
  // The delta is added to the zoom and the sum held between 1 and 1.5: 1.4 + 0.3 stops at 1.5. A
  // change as small as 0.0005 is ignored.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.delta);
    CMovableScene scene;
    scene.View().world.m00 = scene.View().world.m22 = c.start;
    const CMovableScene::Vec3 point(200, 0, -100);
    // Where the centre's world point is drawn before the zoom.
    const float x = point.x * c.start + scene.GetView().world.m30, z = point.z * c.start + scene.GetView().world.m32;
    // From 1.4 to 1.5 the point's X goes from 280 to 300 before the offset, so the offset must
    // become -20 to keep it in place.
    scene.GestureZoom(c.delta, point);
    EXPECT_FLOAT_EQ(scene.GetView().world.m00, c.expected);
    EXPECT_FLOAT_EQ(scene.GetView().world.m22, c.expected);
    EXPECT_NEAR(point.x * c.expected + scene.GetView().world.m30, x, 1e-3f);
    EXPECT_NEAR(point.z * c.expected + scene.GetView().world.m32, z, 1e-3f);
  }
}

TEST_F(CSceneTest, TheRenderListDrawsInIndexOrderAndItsEditsTakeTheFirstEntry) {
  std::vector<std::wstring> drawn;
  // The log pointer is static and points to a local vector, so it has to be cleared before the
  // test ends.
  CFakeObject::drawLog = &drawn;
  COpenScene scene;
  auto* a = new CFakeObject();
  auto* b = new CFakeObject();
  auto* hidden = new CFakeObject();
  a->SetName(L"a");
  b->SetName(L"b");
  hidden->SetVisible(0);
  scene.Put(L"a", a);
  scene.Put(L"b", b);
  scene.Put(L"hidden", hidden);
  scene.Put(L"offList", new CFakeObject());
  scene.Draw(5, L"a");
  scene.Draw(1, L"b");
  scene.Draw(3, L"a");
  scene.Draw(4, L"hidden");
  // A listed name without an object is skipped when drawing.
  scene.Draw(7, L"missing");
  scene.Render();
  EXPECT_EQ(drawn, (std::vector<std::wstring>{L"b", L"a", L"a"}));
  // "First" means the lowest index, not the first added: entry 3 becomes custom while entry 5, put
  // in earlier, is still drawn by the object itself.
  scene.SetCustomRender(L"a");
  scene.RemoveFromRenderList(L"b");
  drawn.clear();
  scene.Render();
  EXPECT_EQ(drawn, (std::vector<std::wstring>{L"a"}));
  EXPECT_EQ(scene.custom, (std::vector<std::wstring>{L"a"}));
  // Updating goes through the object table, not the render list, so an object that is never drawn
  // still gets its step.
  scene.Update(0.1f, nullptr);
  EXPECT_EQ(dynamic_cast<CFakeObject*>(scene.GetObject(L"offList"))->updates, 1);
  CFakeObject::drawLog = nullptr;
}

}  // namespace
}  // namespace scenes_test
