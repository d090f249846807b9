// The crafting window on small craft models made by zelmodel (recording render system), time given
// per frame and the pointer given as its point and button states: the roles of the model names,
// the drag with its grab offset, the drop inside (placed, counted on the icon) and outside (snap or
// flight home), the hint, the presses that close, the fifth part opening the next island, and
// the craft icon's pulse.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "gui/GUILabel.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scenes/MainMap.h"
#include "scenes/SceneManager.h"
#include "windows/CraftIco.h"
#include "windows/CraftWindow.h"
#include "game-windows/PackWindowFixture.h"

namespace {

using Interface::CCraftWindow;
typedef zelmath::Vec3<float> Vec3;

// Used for the expected shake of the hint, whose phase runs from 0 to 1 for a full turn.
const float kPi = 3.14159265358979f;

// Gives zelmodel's text for a flat square of two triangles in the XZ plane, facing +Y. The place
// goes into the last row of the transform and not into the vertices, so GetPosition3D can report
// it. The half size must be positive, since the minus signs are written in front of its digits.
std::string Quad(const std::string& name, float x, float z, float half) {
  const std::string h = std::to_string(half);
  return "model " + name + "\nsubmesh\ntexture none.tga\n" + "vertex -" + h + " 0 " + h + " 0 1 0 0 1\n" + "vertex " + h +
         " 0 " + h + " 0 1 0 1 1\n" + "vertex " + h + " 0 -" + h + " 0 1 0 1 0\n" + "vertex -" + h + " 0 " + h +
         " 0 1 0 0 1\n" + "vertex " + h + " 0 -" + h + " 0 1 0 1 0\n" + "vertex -" + h + " 0 -" + h +
         " 0 1 0 0 0\n" + "transform 1 0 0 0 0 1 0 0 0 0 1 0 " + std::to_string(x) + " 0 " + std::to_string(z) + " 1\n";
}
// The same square as a pick area: four points shared by two triangles, without normals or texture.
// It too keeps its place in the transform, which lets the window move it.
std::string Pick(const std::string& name, float x, float z, float half) {
  const std::string h = std::to_string(half);
  return "model " + name + "\npoint -" + h + " 0 " + h + "\npoint " + h + " 0 " + h + "\npoint " + h + " 0 -" + h +
         "\npoint -" + h + " 0 -" + h + "\ntriangle 0 1 2\ntriangle 0 2 3\ntransform 1 0 0 0 0 1 0 0 0 0 1 0 " +
         std::to_string(x) + " 0 " + std::to_string(z) + " 1\n";
}
// Here k counts from 1, as in the model names: 1 gives -200, 3 gives 0 and 5 gives 200. Pieces 40
// wide at a spacing of 100 never overlap, so a point picks at most one.
float BrokenX(int k) { return -200.0f + 100.0f * float(k - 1); }
// Well below the drop area, which spans z 0 to 200, so a piece at home never counts as dropped
// inside.
const float kBrokenZ = -200.0f;

class CraftWindowTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    // A failed ASSERT in the base SetUp leaves just that function, so without this check the lines
    // below would run on a half-made fixture.
    if (HasFatalFailure()) return;
    m_dir.reset(new moru_test::CScratchDir("craft_window"));
    // The managers are dropped first so that each test starts with a fresh player, islands and
    // scenes. The player and the window are fetched afterwards; both pointers end with their
    // singletons.
    CPlayerManager::DestroyInstance();
    CIslandsInfoManager::DestroyInstance();
    CSceneManager::DestroyInstance();
    m_player = &CPlayerManager::GetInstance()->GetCurrentPlayer();
    m_window = CCraftWindow::GetInstance();
  }
  void TearDown() override {
    // The window and the icon go before the managers they work with.
    CCraftWindow::DestroyInstance();
    Interface::CCraftIco::DestroyInstance();
    CSceneManager::DestroyInstance();
    CIslandsInfoManager::DestroyInstance();
    CPlayerManager::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // The craft "<dir>/NAME": models and areas of `steps` steps (and "T_Push" unless told not to).
  std::wstring WriteCraft(const std::string& name, int steps = 5, bool dropArea = true, const std::string& extra = "") {
    // The extra models stand ahead of all step models in the file. The window reads from last to
    // first, so it meets them after the ordinary ones, which the test of the roles depends on.
    std::string models = "kind ZELM\n" + Quad("S_Default", 0, 100, 100) + extra;
    std::string areas = "kind ZELT\n";
    if (dropArea) areas += Pick("T_Push", 0, 100, 100);
    for (int k = 1; k <= steps; ++k) {
      char n[8];
      std::snprintf(n, sizeof n, "%02d", k);
      // The whole pieces stand at x -100, -50, 0, 50 and 100, all within the drop area.
      const float wx = -100.0f + 50.0f * float(k - 1);
      // Highlights are 22 in half size against 20 for the pieces. The names overlap on purpose:
      // the plain name is the start of the other three, so the window must look at the endings to
      // tell the roles apart.
      models += Quad(std::string("S_Step_") + n + "_Sel", wx, 100, 22);
      models += Quad(std::string("S_Step_") + n, wx, 100, 20);
      models += Quad(std::string("S_Step_") + n + "_broken_Sel", BrokenX(k), kBrokenZ, 22);
      models += Quad(std::string("S_Step_") + n + "_broken", BrokenX(k), kBrokenZ, 20);
      // At the origin: the window moves it onto the broken highlight.
      areas += Pick(std::string("T_Step_") + n, 0, 0, 20);
    }
    const std::string base = *m_dir / name;
    moru_test::WriteFile(base + "_m.txt", models);
    moru_test::WriteFile(base + "_t.txt", areas);
    // One run of the tool per file: the models to draw as ZELM and the pick areas as ZELT. The
    // quotes keep a path with spaces in one piece.
    EXPECT_EQ(moru_test::RunTool(std::string(ZELMODEL_PATH) + " '" + base + "_m.txt' '" + base + "_Craft.ZELM'"), 0);
    EXPECT_EQ(moru_test::RunTool(std::string(ZELMODEL_PATH) + " '" + base + "_t.txt' '" + base + "_Craft.ZELT'"), 0);
    // Returns the common start of both names, without "_Craft" or an extension; this is also the
    // form in which an island's Name gives its craft.
    return moru_test::Wide(base);
  }
  // The player's counts applied; the reached island stays the window's, so the craft loaded by
  // hand stays.
  void Sync(int found, int placed) {
    m_player->maxIslandId = m_window->GetIslandId();
    // The counts are set before SyncWithPlayer, which takes them over into the craft's steps.
    m_player->craftPartsFound = found;
    m_player->craftPartsPlaced = placed;
    m_window->SyncWithPlayer();
  }
  // Plays one frame of the craft without a real mouse. The flags pressed and released mean the
  // change in this frame, held the lasting state. The default step is 1/60 s; a test passes 0 to
  // stop time for a frame.
  void Pointer(float x, float z, bool held, bool pressed, bool released, float dt = 1.0f / 60.0f) {
    CCraftWindow::SPointer p;
    p.point = Vec3(x, 0.0f, z);
    p.held = held;
    p.pressed = pressed;
    p.released = released;
    m_window->UpdateCraft(dt, p);
  }
  void Press(float x, float z) { Pointer(x, z, true, true, false); }
  // Indexes count from 0 and the model names from 1: Step(0) is "S_Step_01".
  const Interface::SCraftStep& Step(int i) const { return m_window->GetCraft().steps[size_t(i)]; }
  // Needs a loaded craft whose step has at least one broken piece.
  Vec3 BrokenAt(int i) const { return Step(i).brokenModels.front()->GetPosition3D(); }

  std::unique_ptr<moru_test::CScratchDir> m_dir;
  CPlayer* m_player = nullptr;
  CCraftWindow* m_window = nullptr;
};

TEST_F(CraftWindowTest, ModelNamesGiveTheRolesReadFromTheLastToTheFirst) {
  // Two whole pieces and two highlights of step 1: the earlier highlight in the file is read
  // last and replaces the later one. A name counts for the first step it names.
  const std::string extra = Quad("S_Step_01_SelFirst", 7, 7, 5) + Quad("S_Step_01_more", 9, 9, 5) +
                            Quad("S_Step_03_S_Step_02_odd", 11, 11, 5) + Quad("Decoration", 0, 0, 5);
  m_window->LoadCraft(WriteCraft("roles", 5, true, extra));
  const auto& craft = m_window->GetCraft();
  ASSERT_EQ(craft.steps.size(), 5u);
  ASSERT_NE(craft.defaultModel, nullptr);
  ASSERT_NE(craft.dropArea, nullptr);
  ASSERT_NE(Step(0).wholeHighlight, nullptr);
  EXPECT_FLOAT_EQ(Step(0).wholeHighlight->GetPosition3D().x, 7.0f);
  ASSERT_EQ(Step(0).wholeModels.size(), 2u);
  // Read last to first: the later piece comes first.
  EXPECT_FLOAT_EQ(Step(0).wholeModels[0]->GetPosition3D().x, -100.0f);
  // This is "S_Step_01_more" from the extra models, which stands earlier in the file and is
  // therefore added second.
  EXPECT_FLOAT_EQ(Step(0).wholeModels[1]->GetPosition3D().x, 9.0f);
  // "S_Step_03_S_Step_02_odd" names two steps. The lower number wins, not the one further left, so
  // step 2 has two pieces and step 3 keeps just its own.
  ASSERT_EQ(Step(1).wholeModels.size(), 2u) << "a name counts for the first step it names";
  EXPECT_EQ(Step(2).wholeModels.size(), 1u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(Step(i).brokenModels.size(), 1u);
    ASSERT_NE(Step(i).brokenHighlight, nullptr);
    ASSERT_NE(Step(i).clickArea, nullptr);
    // The click areas lie on the broken highlights; every piece starts hidden.
    EXPECT_FLOAT_EQ(Step(i).clickArea->GetPosition3D().x, BrokenX(i + 1));
    EXPECT_FLOAT_EQ(Step(i).clickArea->GetPosition3D().z, kBrokenZ);
    EXPECT_EQ(Step(i).brokenModels[0]->GetAlpha(), 0.0f);
    // Other windows get the broken piece of a step through this call, not the whole one.
    EXPECT_EQ(m_window->GetStepObject(i), Step(i).brokenModels[0]);
  }
  // An index outside 0 to 4 gives null instead of reading past the steps.
  EXPECT_EQ(m_window->GetStepObject(-1), nullptr);
  EXPECT_EQ(m_window->GetStepObject(5), nullptr);
  // Releasing drops the objects but keeps the five step entries, so an index stays valid and its
  // object is null.
  m_window->ReleaseCraft();
  EXPECT_EQ(m_window->GetStepObject(0), nullptr);
  EXPECT_EQ(m_window->GetCraft().steps.size(), 5u);
}

TEST_F(CraftWindowTest, TheNextPartIsDraggedWithItsGrabOffsetAndADropInsidePlacesIt) {
  Interface::CCraftIco* icon = Interface::CCraftIco::GetInstance();
  // The icon is loaded first because placing a part updates its counter, which is checked further
  // down.
  ASSERT_GE(icon->Load(L"Data/Interface/CraftIco.xml", 0x10009), 0) << Log();
  m_window->LoadCraft(WriteCraft("drag"));
  // Three parts found and none placed: indexes 0 to 2 react to the cursor, and index 0 is the next
  // to place.
  Sync(3, 0);
  // Hover: the found steps under the cursor.
  Pointer(BrokenX(2), kBrokenZ, false, false, false);
  EXPECT_TRUE(Step(1).hovered);
  EXPECT_FALSE(Step(0).hovered);
  Pointer(BrokenX(4), kBrokenZ, false, false, false);
  // The fourth piece has index 3, and with three found the last one that reacts is index 2.
  EXPECT_FALSE(Step(3).hovered) << "not found";
  // The press 5 across and 3 up from the piece's middle.
  Press(BrokenX(1) + 5.0f, kBrokenZ + 3.0f);
  EXPECT_EQ(m_window->GetCraft().draggedStep, 0);
  EXPECT_FALSE(m_window->GetCraft().closeRequested);
  Pointer(20.0f, 80.0f, true, false, false);
  // The press was 5 across and 3 up from the middle, and that offset is kept: the pointer at (20,
  // 80) puts the piece at (15, 77). Without it the piece would jump to the cursor when grabbed.
  EXPECT_FLOAT_EQ(BrokenAt(0).x, 15.0f);
  EXPECT_FLOAT_EQ(BrokenAt(0).z, 77.0f);
  // The click area travels with the piece.
  EXPECT_FLOAT_EQ(Step(0).clickArea->GetPosition3D().x, 15.0f);
  // The release inside the drop area places it: counted for the player, shown on the icon.
  Pointer(20.0f, 80.0f, false, false, true);
  // The pointer at (20, 80) lies within the drop area, which spans x -100 to 100 and z 0 to 200.
  EXPECT_EQ(m_window->GetCraft().draggedStep, -1);
  EXPECT_EQ(m_window->GetCraft().placedCount, 1);
  EXPECT_EQ(m_player->craftPartsPlaced, 1);
  auto* label = dynamic_cast<zelgame::CGUILabel*>(icon->GetChild(L"LblText"));
  ASSERT_NE(label, nullptr);
  // Placed parts over the steps of the craft.
  EXPECT_STREQ(label->GetText(), L"1/5");
  // The next is step 1 now; a press on the placed one closes.
  Press(15.0f, 77.0f);
  EXPECT_TRUE(m_window->GetCraft().closeRequested);
}

TEST_F(CraftWindowTest, ADropOutsideSnapsHomeWithinTenUnitsElseFliesHomeInAQuarterSecond) {
  m_window->LoadCraft(WriteCraft("drop"));
  // The distance from home decides, and it must be below 10. (6, 7) is about 9.2 away and snaps,
  // exactly 10 already flies, and (60, 80) is 100 away. From home at (-200, -200) none of these
  // reaches the drop area.
  const struct {
    float dx, dz;
    bool snaps;
  } cases[] = {{6.0f, 7.0f, true}, {-9.9f, 0.0f, true}, {10.0f, 0.0f, false}, {60.0f, 80.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    // Each case starts from the same counts, with the first part back at home and still the next
    // to place.
    Sync(2, 0);
    const Vec3 home = Step(0).clickArea->GetPosition3D();
    // Pressed at the very middle, so the grab offset is 0 and the piece lies exactly where the
    // pointer is.
    Press(home.x, home.z);
    Pointer(home.x + c.dx, home.z + c.dz, true, false, false);
    // Released with a step of 0, so the flight has not moved yet and the 0.125 s below is exactly
    // half of it.
    Pointer(home.x + c.dx, home.z + c.dz, false, false, true, 0.0f);
    if (c.snaps) {
      EXPECT_EQ(m_window->GetCraft().draggedStep, -1);
      EXPECT_FALSE(m_window->GetCraft().returning);
      EXPECT_FLOAT_EQ(BrokenAt(0).x, home.x);
      continue;
    }
    EXPECT_TRUE(m_window->GetCraft().returning);
    // Half of the 0.25 s leaves half the way: from (60, 80) the piece is still (30, 40) from home.
    // The pointer's own place no longer matters.
    Pointer(0.0f, 0.0f, false, false, false, 0.125f);
    EXPECT_NEAR(BrokenAt(0).x, home.x + c.dx * 0.5f, 1e-3);
    EXPECT_NEAR(BrokenAt(0).z, home.z + c.dz * 0.5f, 1e-3);
    // The step counts as dragged until the piece is home, so a flight in progress can be told from
    // an idle craft.
    EXPECT_EQ(m_window->GetCraft().draggedStep, 0);
    // The two steps of 0.125 add up to 0.25 without rounding, so the flight ends in this frame and
    // the piece is set right on its home.
    Pointer(0.0f, 0.0f, false, false, false, 0.125f);
    EXPECT_FLOAT_EQ(BrokenAt(0).x, home.x);
    EXPECT_FLOAT_EQ(Step(0).clickArea->GetPosition3D().z, home.z);
    EXPECT_EQ(m_window->GetCraft().draggedStep, -1);
    EXPECT_FALSE(m_window->GetCraft().returning);
    EXPECT_EQ(m_player->craftPartsPlaced, 0);
  }
}

TEST_F(CraftWindowTest, ALaterFoundPartShakesTheNextAndOtherPressesClose) {
  m_window->LoadCraft(WriteCraft("hint"));
  Sync(3, 0);
  // Index 2 is found but index 0 comes first, so the press neither drags nor closes; it starts the
  // hint on the next piece.
  Press(BrokenX(3), kBrokenZ);
  EXPECT_TRUE(m_window->GetCraft().hintRunning);
  EXPECT_FALSE(m_window->GetCraft().closeRequested);
  EXPECT_EQ(m_window->GetCraft().draggedStep, -1);
  zelgame::CStaticObject3D* next = Step(0).brokenModels.front();
  // The shaking piece leaves 2D drawing for as long as the hint runs.
  EXPECT_EQ(next->GetRender2D(), 0);
  // 1 + 0.1 |sin 2 pi phase|, the phase growing 1.3 a second; presses wait meanwhile.
  float phase = 1.3f / 60.0f;
  // The frame of the press has already advanced the phase once. These 40 frames bring it to about
  // 0.89, so the hint is still running when the loop ends.
  for (int i = 0; i < 40; ++i) {
    // The eleventh frame carries a press, which must not close the window while the hint runs.
    Pointer(0.0f, 0.0f, true, i == 10, false);
    phase += 1.3f / 60.0f;
    if (phase >= 1.0f) break;
    ASSERT_NEAR(next->GetScaleX(), 1.0f + 0.1f * std::fabs(std::sin(2.0f * kPi * phase)), 1e-4) << i;
    EXPECT_FALSE(m_window->GetCraft().closeRequested);
  }
  // It ends after 1 / 1.3 s: back to scale 1 and 2D.
  for (int i = 0; i < 10 && m_window->GetCraft().hintRunning; ++i) Pointer(0.0f, 0.0f, false, false, false);
  EXPECT_FALSE(m_window->GetCraft().hintRunning);
  // Compared exactly: the end sets the scale to 1 and does not leave the last value of the shake.
  EXPECT_EQ(next->GetScaleX(), 1.0f);
  EXPECT_EQ(next->GetRender2D(), 1);
  // Empty space closes, and the window hides with its closing move.
  Press(500.0f, 400.0f);
  EXPECT_TRUE(m_window->GetCraft().closeRequested);
  // The press merely sets a request. Update takes it up, starts the closing and clears it, and
  // needs no time to pass for that.
  m_window->Update(0.0f, nullptr);
  EXPECT_EQ(m_window->GetState(), Interface::CAnimatedWindow::kClosing);
  EXPECT_FALSE(m_window->GetCraft().closeRequested);
}

TEST_F(CraftWindowTest, SyncGivesEveryPieceItsPlaceAndTwoDimensionalDrawingBack) {
  m_window->LoadCraft(WriteCraft("sync"));
  Sync(5, 0);
  // The found items window borrows a piece and draws it in 3D at another place and size.
  zelgame::CStaticObject3D* borrowed = m_window->GetStepObject(2);
  // Changes all that the sync must restore: the drawing mode, the place, the scale and the alpha.
  borrowed->SetRender2D(0);
  borrowed->SetPosition3D(Vec3(1.0f, 2.0f, 3.0f));
  borrowed->SetScaleX(0.2f);
  borrowed->SetAlpha(0.5f);
  Sync(5, 2);
  EXPECT_EQ(borrowed->GetRender2D(), 1);
  // Index 2 is the third piece, whose home is BrokenX(3) = 0, so the x of 1 set above must be
  // gone.
  EXPECT_FLOAT_EQ(borrowed->GetPosition3D().x, BrokenX(3));
  EXPECT_FLOAT_EQ(borrowed->GetPosition3D().y, 0.0f);
  EXPECT_EQ(borrowed->GetScaleX(), 1.0f);
  EXPECT_EQ(borrowed->GetAlpha(), 0.0f);
  EXPECT_EQ(m_window->GetCraft().placedCount, 2);
  // Placed parts stay found: the first two are both.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Step(i).found);
}

struct SFifthCase {
  const char* name;
  bool secondIsland;
  bool secondLocked;
  // What the world map's GetOpeningIsland gives afterwards: 2 when the second island was opened
  // now, 0 when it was open before, -1 when there is none.
  int32_t notified;
};

TEST_F(CraftWindowTest, TheFifthPartOpensTheNextIslandAndReturnsToTheWorldMap) {
  const std::wstring craft = WriteCraft("fifth");
  const SFifthCase cases[] = {
      {"two islands", true, true, 2},
      {"second map already open", true, false, 0},
      {"one island", false, false, -1},
  };
  for (const SFifthCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The window remembers its island and craft, so each case starts with a new one, and m_window
    // has to be fetched again.
    CCraftWindow::DestroyInstance();
    m_window = CCraftWindow::GetInstance();
    CSceneManager::DestroyInstance();
    CIslandsInfoManager::DestroyInstance();
    // The island's Name carries the path of the craft written above, so the window loads it by
    // itself during the sync.
    std::string islands = "<MapIslands>\n  <Island Id=\"1\" Name=\"" + moru_test::Narrow(craft) +
                          "\" LocalMapId=\"1\" GameSceneId=\"101\"><Craft>";
    for (int i = 0; i < 5; ++i) islands += "<Step LevelId=\"" + std::to_string(i + 1) + "\" Id=\"" + std::to_string(i) + "\"><Sound Name=\"Craft_Step\"/></Step>";
    islands += "</Craft><Levels><ZadezuvedLevel Id=\"1\"/></Levels></Island>\n";
    // Without this island the fifth part has nothing to open, but the return to the world map
    // still happens.
    if (c.secondIsland)
      islands += "  <Island Id=\"2\" Name=\"Two\" LocalMapId=\"2\" GameSceneId=\"102\"><Levels><ZadezuvedLevel Id=\"21\"/></Levels></Island>\n";
    islands += "</MapIslands>\n";
    moru_test::MakeDirs(*m_dir / "Data/Info");
    moru_test::WriteFile(*m_dir / "Data/Info/IslandsInfo.xml", islands);
    const std::wstring start = zel::GetCurrentDirectoryW();
    // Both the current directory and the file system's root have to point at the scratch folder
    // before Load looks for Data/Info/IslandsInfo.xml there.
    zel::SetCurrentDirectoryW(moru_test::Wide(m_dir->Path()).c_str(), false);
    zelfile::GlobalFileSystemDestroy();
    zelfile::CGlobalFileSystemGetInstance()->SetRootAppPath(moru_test::Wide(m_dir->Path()).c_str());
    CIslandsInfoManager::GetInstance()->Load();
    CSceneManager* scenes = CSceneManager::GetInstance();
    auto* world = new CMainMap();
    // Scene 0 is the world map; 1 and 2 are the LocalMapId values of the two islands.
    scenes->SetScene(0, world);
    scenes->SetScene(1, new CMovableScene());
    if (c.secondIsland) {
      scenes->SetScene(2, new CMovableScene());
      scenes->SetSceneLocked(2, c.secondLocked);
    }
    scenes->StartScene(1);
    // All five found and four placed, so the one drop below completes the craft.
    m_player->maxIslandId = 1;
    m_player->craftPartsFound = 5;
    m_player->craftPartsPlaced = 4;
    m_window->SyncWithPlayer();
    ASSERT_EQ(m_window->GetIslandId(), 1);
    ASSERT_EQ(m_window->GetCraft().steps.size(), 5u) << moru_test::Narrow(CIslandsInfoManager::GetInstance()->GetIslandName(1));
    ASSERT_NE(Step(4).clickArea, nullptr);
    EXPECT_EQ(Step(4).soundName, L"Craft_Step");
    // Level 21 is the second island's own level; opening it beforehand makes the island count as
    // already open.
    if (!c.secondLocked && c.secondIsland) CPlayerManager::GetInstance()->SetLevelOpen(21, true);
    const Vec3 home = Step(4).clickArea->GetPosition3D();
    Press(home.x, home.z);
    // Dragged to (0, 100), the middle of the drop area.
    Pointer(0.0f, 100.0f, true, false, false);
    Pointer(0.0f, 100.0f, false, false, true);
    EXPECT_EQ(m_player->craftPartsPlaced, 5);
    // The fifth part closes the window without a further press.
    EXPECT_EQ(m_window->GetState(), Interface::CAnimatedWindow::kClosing);
    EXPECT_EQ(scenes->GetNextId(), 0) << "the switch to the world map";
    EXPECT_EQ(world->GetOpeningIsland(), c.notified);
    if (c.secondIsland) {
      // Holds in both cases with a second island, whether the drop opened it or it was open
      // before.
      EXPECT_TRUE(CPlayerManager::GetInstance()->IsLevelOpen(21));
      EXPECT_FALSE(scenes->IsSceneLocked(2));
    }
    // The next pass reads the current directory again as its start, so it must be put back here.
    zel::SetCurrentDirectoryW(start.c_str(), false);
  }
}

TEST_F(CraftWindowTest, TheCraftIconPulsesOnlyWhileAFoundPartWaits) {
  Interface::CCraftIco* icon = Interface::CCraftIco::GetInstance();
  ASSERT_GE(icon->Load(L"Data/Interface/CraftIco.xml", 0x10009), 0) << Log();
  // As many placed as found: no part waits, so the phase must stay at 0.
  m_player->craftPartsFound = m_player->craftPartsPlaced = 2;
  for (int i = 0; i < 30; ++i) icon->Update(1.0f / 60.0f, nullptr);
  EXPECT_EQ(icon->GetPhase(), 0.0f);
  EXPECT_EQ(icon->GetOverlayStrength(), 0.0f);
  m_player->craftPartsFound = 3;
  float high = 0.0f;
  // The overlay rises from 0 to 0.7 in half a second and falls back in the next: 30 frames of 1/60
  // s reach the peak and 60 end the round.
  for (int i = 1; i <= 60; ++i) {
    icon->Update(1.0f / 60.0f, nullptr);
    high = std::max(high, icon->GetOverlayStrength());
    if (i == 30) {
      EXPECT_NEAR(icon->GetOverlayStrength(), 0.7f, 1e-3);
    }
  }
  // The highest value over the whole round, which shows that no frame went above the peak at 0.5
  // s.
  EXPECT_NEAR(high, 0.7f, 1e-3);
  EXPECT_NEAR(icon->GetOverlayStrength(), 0.0f, 0.01f) << "back to 0 after a second";
  // The caller gives just the placed count; the icon adds the "/5".
  icon->SetCounter(3);
  auto* label = dynamic_cast<zelgame::CGUILabel*>(icon->GetChild(L"LblText"));
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->GetText(), L"3/5");
}

}  // namespace
