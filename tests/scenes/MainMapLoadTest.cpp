// The world map's loading from small files: the island records, pick areas, clouds, storm,
// render-list changes, view limits and voyage markers; the island states from the scene locks;
// the developer words. The scene's objects are put in as the objects file would make them.
#include <cmath>
#include <cstdio>
#include <set>

#include "SceneFixture.h"
#include "ModelFileWriter.h"
#include "core/InputMouseWinPC.h"
#include "effects/MaxAnim.h"
#include "progress/Player.h"
#include "effects/ROMoveSpline.h"
#include "progress/PlayerManager.h"
#include "render/RenderSystemFixture.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scenes/MainMap.h"
#include "scenes/SceneManager.h"
#include "windows/MapPanel.h"

namespace scenes_test {
namespace {

// A model that counts its draws (nothing is drawn).
class CCountedModel : public zelgame::CStaticObject3D {
 public:
  HRESULT Render() override {
    if (GetVisible()) ++draws;
    return 0;
  }
  int draws = 0;
};

// A world map whose objects are plain models (exported animations for "A_" names of the
// animation kinds, a spline mover for the first ship) and whose pick areas are put in by name.
class CTestMap : public CMainMap {
 public:
  bool LoadObjects(const std::wstring&, const std::wstring&) override {
    for (auto& entry : m_renderList) {
      const std::wstring& name = entry.second.name;
      if (m_objects[name]) continue;
      if (name.compare(0, 6, L"A_Alfa") == 0 || name.compare(0, 7, L"A_Zamok") == 0)
        m_objects[name] = new CMaxAnim();
      else if (name == L"A_Ship1_effect01")
        m_objects[name] = SmoothMover();
      else if (name == L"Valley" || name == L"Floating_Island" || name == L"Musterious_Forest" || name == L"Soon")
        m_objects[name] = new CCountedModel();
      else
        m_objects[name] = new zelgame::CStaticObject3D();
    }
    for (const wchar_t* area : {L"T_0", L"T_1", L"T_2", L"T_3"}) m_pickAreas[area] = new zelgame::CTriangleObject3D();
    return true;
  }
  std::wstring Entry(const std::wstring& name) const {
    int count = 0;
    bool custom = false;
    for (const auto& entry : m_renderList) {
      if (entry.second.name != name) continue;
      ++count;
      custom = entry.second.customRender;
    }
    return count == 0 ? L"gone" : custom ? L"custom" : L"listed";
  }

 private:
  static CROMoveSpline* SmoothMover() {
    auto* mover = new CROMoveSpline();
    mover->SetSmoothDir(true);
    return mover;
  }
};

std::string SceneFile(const std::vector<std::string>& names) {
  std::string text = "<Level FileRender=\"Missing.ZELM\" FileTriangle=\"\"><RenderObject>";
  for (const std::string& name : names) text += "<Object NameModel=\"" + name + "\"/>";
  return text + "</RenderObject></Level>";
}

// The render system on its recording back end, 1366 by 900, for the model files.
class CRecordingRender : public moru_test::CRenderSystemTest {
 public:
  bool Init() { return InitRecording(1366, 900); }
  void End() { TearDown(); }
  void TestBody() override {}
};

class CMainMapLoadTest : public CSceneTest {
 protected:
  ~CMainMapLoadTest() override { m_recording.End(); }
  CMainMapLoadTest() {
    EXPECT_TRUE(m_recording.Init());
    std::vector<std::string> names = {"Floating_Island", "Valley", "Floating_Island", "Forest", "Soon"};
    for (const char* stem : {"Valley", "Floating_Island", "Forest", "Soon"})
      for (const char* suffix : {"_sel", "_dis", "_Lock"}) names.push_back(std::string(stem) + suffix);
    for (const char* n : {"Track_01", "Track_02", "Track_03", "A_Alfa_01", "A_Alfa_02", "A_Alfa_03", "A_Zamok01",
                          "A_ZamokDuga01", "A_Zamok03", "A_ZamokDuga03", "Tittle_Valley", "Tittle_Floating_Island",
                          "A_Oblako_37", "A_Oblako_35", "A_Oblako_26", "A_Oblako_20", "A_TuchaGroza_09",
                          "A_Molniya_01", "Musterious_Forest", "A_Water_01", "A_Akula_effect_03", "A_Ship1_effect01",
                          "Coming_Soon_dis", "A_Water_02", "Marker_1"})
      names.push_back(n);
    Write("Data/Scene/Map.xml", SceneFile(names));
    // Record 2 without a pick area name and record 4 without Name.
    Write("Data/Info/MainMapInfo.xml",
          "<MapIslands>"
          "<Island TriangleName=\"T_0\" Name=\"Valley\" Id=\"1\"/>"
          "<Island TriangleName=\"T_1\" Name=\"Floating_Island\" Id=\"2\"/>"
          "<island trianglename=\"T_2\" NAME=\"Forest\" id=\"3\"/>"
          "<Island TriangleName=\"T_3\" Name=\"Soon\" Id=\"4\"/>"
          "<Island TriangleName=\"T_9\" Id=\"5\"/>"
          "</MapIslands>");
    zelmodelfile::SModelFile points;
    points.kind = zelmodelfile::MODEL_KIND_POINTS;
    const float paths[3][6] = {{0, 0, 10, 0, 20, 0}, {1, 0, 2, 0, 3, 0}, {7, 0, 8, 0, 0, 0}};
    const char* const pathNames[3] = {"P_Craft1_01", "P_Craft2_01", "P_Craft3_01"};
    for (int p = 0; p < 3; ++p) {
      zelmodelfile::SModel model;
      model.name = pathNames[p];
      for (int k = 0; k < (p == 2 ? 2 : 3); ++k) {
        zelmodelfile::SModelPoint point;
        point.x = paths[p][k * 2];
        point.z = paths[p][k * 2 + 1];
        model.points.push_back(point);
      }
      points.models.push_back(model);
    }
    std::string error;
    EXPECT_TRUE(zelmodelfile::CModelFileWriter::Save(points, m_dir / "Main_Map.ZELP", error)) << error;
  }
  CRecordingRender m_recording;
  // Loaded with the render system's 1366 by 900 view.
  void Load(CTestMap& map) {
    ASSERT_TRUE(map.LoadScene(L"Data/Scene/Map.xml", 0));
  }
};

TEST_F(CMainMapLoadTest, TheRecordsTheirObjectsAndTheScenesLists) {
  CTestMap map;
  Load(map);
  const auto& islands = map.GetIslands();
  ASSERT_EQ(islands.size(), 5u);
  struct SRow {
    int32_t id;
    bool model, track, reveal, lockAnims;
    float surfScale;
  } rows[] = {
      {1, true, false, false, false, 0.47f},
      {2, true, true, true, true, 0.55f},
      {3, true, true, true, false, 0.5f},  // names without A_Zamok02: left empty
      {4, true, false, true, true, 1.0f},   // record 3: lock animations, no track
      {5, false, false, false, false, 1.0f},
  };
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const SMainMapIsland& island = islands[i];
    const SRow& row = rows[i];
    EXPECT_EQ(island.id, row.id);
    EXPECT_EQ(island.model != nullptr, row.model);
    EXPECT_EQ(island.selection != nullptr, row.model);
    EXPECT_EQ(island.lock != nullptr, row.model);
    EXPECT_EQ(island.track != nullptr, row.track);
    EXPECT_EQ(island.lockOpening != nullptr && island.lockArc != nullptr, row.lockAnims && i != 2);
    EXPECT_FLOAT_EQ(island.surfScale, row.surfScale);
    if (island.selection) {
      EXPECT_EQ(island.selection->GetAlpha(), 0.0f);
    }
  }
  EXPECT_EQ(islands[1].track, map.GetObject(L"Track_01"));
  EXPECT_EQ(islands[2].track, map.GetObject(L"Track_02"));
  EXPECT_EQ(islands[3].track, nullptr) << "record 3 has no track even with Track_03 in the scene";
  EXPECT_EQ(islands[3].trackReveal, map.GetObject(L"A_Alfa_03"));
  EXPECT_EQ(islands[0].trackReveal, nullptr);
  EXPECT_EQ(islands[4].pickArea, nullptr) << "no triangle model of that name";
  EXPECT_TRUE(islands[1].turnAlongPath);
  EXPECT_FALSE(islands[2].turnAlongPath);
  // Pick areas 1 and 2 moved, 0 left.
  EXPECT_EQ(islands[1].pickArea->GetPosition3D(), zelmath::Vec3<float>(-270, 0, 130));
  EXPECT_EQ(islands[2].pickArea->GetPosition3D(), zelmath::Vec3<float>(225, 0, -30));
  EXPECT_EQ(islands[0].pickArea->GetPosition3D(), zelmath::Vec3<float>(0, 0, 0));
  // Titles at 0.7.
  for (const wchar_t* title : {L"Tittle_Valley", L"Tittle_Floating_Island"}) {
    auto* geometry = dynamic_cast<zelgame::CBaseGeometryObject*>(map.GetObject(title));
    EXPECT_FLOAT_EQ(geometry->GetScaleX(), 0.7f);
  }
  // The eleven clouds in order, with empty entries for the absent ones; the 18 storm entries.
  ASSERT_EQ(map.GetClouds().size(), 11u);
  EXPECT_EQ(map.GetClouds()[0], map.GetObject(L"A_Oblako_37"));
  EXPECT_EQ(map.GetClouds()[1], nullptr);
  EXPECT_EQ(map.GetClouds()[2], map.GetObject(L"A_Oblako_35"));
  EXPECT_EQ(map.GetClouds()[10], map.GetObject(L"A_Oblako_26"));
  ASSERT_EQ(map.GetStorm().size(), 18u);
  EXPECT_EQ(map.GetStorm()[0], map.GetObject(L"A_TuchaGroza_09"));
  EXPECT_EQ(map.GetStorm()[12], map.GetObject(L"A_Molniya_01"));
  // Render-list changes: the first "Floating_Island" goes, the second draws every island.
  const std::pair<const wchar_t*, const wchar_t*> entries[] = {
      {L"Floating_Island", L"custom"}, {L"Valley", L"gone"},     {L"Forest", L"listed"},
      {L"Soon", L"gone"},              {L"Track_01", L"custom"}, {L"Track_02", L"gone"},
      {L"Track_03", L"gone"},          {L"A_Alfa_01", L"gone"},  {L"Musterious_Forest", L"custom"},
      {L"A_Water_01", L"custom"},      {L"A_Akula_effect_03", L"gone"}, {L"A_Ship1_effect01", L"gone"},
      {L"A_Oblako_20", L"gone"},       {L"A_TuchaGroza_09", L"gone"},  {L"Coming_Soon_dis", L"gone"},
      {L"A_Oblako_37", L"listed"},     {L"Valley_sel", L"listed"},
  };
  for (const auto& entry : entries) EXPECT_EQ(map.Entry(entry.first), entry.second) << entry.first;
  // Limits X -800 to 1024 and Z -512 to 388 narrowed by half the view; offset Z at the minimum,
  // then the view at its start (maximum X, minimum zoom).
  const CMovableScene::SView& view = map.GetView();
  const float w = map.GetViewWidth() / 2, h = map.GetViewHeight() / 2;
  ASSERT_GT(w, 0.0f);
  EXPECT_FLOAT_EQ(view.lowerLimits.m30, -800.0f + w);
  EXPECT_FLOAT_EQ(view.upperLimits.m30, 1024.0f - w);
  EXPECT_FLOAT_EQ(view.lowerLimits.m32, -512.0f + h);
  EXPECT_FLOAT_EQ(view.upperLimits.m32, 388.0f - h);
  EXPECT_FLOAT_EQ(view.world.m30, 1024.0f - w);
  EXPECT_FLOAT_EQ(view.world.m32, -512.0f + h);
  EXPECT_FLOAT_EQ(map.GetCloudShiftX(), -224.0f);
  // The voyage markers: record 1 and 2's and the final ones, as many as the lists hold.
  ASSERT_EQ(islands[1].voyageMarkers.size(), 3u) << Log();
  EXPECT_EQ(islands[1].voyageMarkers[2], zelmath::Vec3<float>(20, 0, 0));
  ASSERT_EQ(islands[2].voyageMarkers.size(), 3u);
  ASSERT_EQ(map.GetFinalMarkers().size(), 2u);
  EXPECT_EQ(map.GetFinalMarkers()[1], zelmath::Vec3<float>(8, 0, 0));
  EXPECT_TRUE(islands[0].voyageMarkers.empty()) << Log();
}

TEST_F(CMainMapLoadTest, AMissingIslandsFileKeepsTheScene) {
  std::remove((m_dir / "Data/Info/MainMapInfo.xml").c_str());
  CTestMap map;
  Load(map);
  EXPECT_TRUE(map.GetIslands().empty());
  EXPECT_TRUE(map.GetClouds().empty());
  EXPECT_EQ(map.Entry(L"Valley"), L"listed") << "no render-list changes";
  EXPECT_EQ(map.Entry(L"Track_02"), L"listed");
  EXPECT_NE(Log().find("Data/Info/MainMapInfo.xml"), std::string::npos);
}

TEST_F(CMainMapLoadTest, IslandsShowTheirScenesLocks) {
  CTestMap map;
  Load(map);
  CSceneManager& manager = *CSceneManager::GetInstance();
  manager.SetScene(1, new CMovableScene());
  manager.SetScene(2, new CMovableScene());
  manager.SetSceneLocked(2, true);
  // Scene 3 and 4 do not exist: locked.
  map.UpdateFromProgress();
  const auto& islands = map.GetIslands();
  const bool locked[] = {false, true, true, true};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(islands[i].model->GetVisible(), locked[i] ? 0 : 1);
    EXPECT_EQ(islands[i].lock->GetVisible(), locked[i] ? 1 : 0);
    EXPECT_EQ(islands[i].disabled->GetVisible(), locked[i] ? 1 : 0);
    if (locked[i]) {
      EXPECT_EQ(islands[i].disabled->GetAlpha(), 1.0f);
    }
  }
}

// Every open island is drawn once, under the custom entry "Floating_Island", and a hidden
// (locked) one not at all; "Musterious_Forest" keeps its place in the list but draws nothing.
TEST_F(CMainMapLoadTest, EachIslandIsDrawnOnce) {
  Write("Data/Info/MainMapInfo.xml",
        "<MapIslands><Island TriangleName=\"T_0\" Name=\"Valley\" Id=\"1\"/>"
        "<Island TriangleName=\"T_1\" Name=\"Floating_Island\" Id=\"2\"/>"
        "<Island TriangleName=\"T_2\" Name=\"Musterious_Forest\" Id=\"3\"/>"
        "<Island TriangleName=\"T_3\" Name=\"Soon\" Id=\"4\"/></MapIslands>");
  CTestMap map;
  Load(map);
  CSceneManager& manager = *CSceneManager::GetInstance();
  for (int32_t id : {1, 2, 3}) manager.SetScene(id, new CMovableScene());
  map.UpdateFromProgress();
  map.Render();
  const int draws[] = {1, 1, 1, 0};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(static_cast<CCountedModel*>(map.GetIslands()[i].model)->draws, draws[i]) << i;
}

TEST_F(CMainMapLoadTest, DeveloperWords) {
  CTestMap map;
  Load(map);
  Interface::CMapPanel* panel = Interface::CMapPanel::GetInstance();
  map.DebugCommand({L"scale", L"5"});
  EXPECT_FLOAT_EQ(panel->GetDropdownScale(), 1.5f);
  const int32_t step = map.SurfStep();
  map.DebugCommand({L"update2"});
  EXPECT_EQ(map.SurfStep(), 3);
  map.DebugCommand({L"UPDATE2"});
  EXPECT_EQ(map.SurfStep(), step);
  map.DebugCommand({L"WAVE"});
  EXPECT_FALSE(map.IsShowSurf());
  map.DebugCommand({L"update"});
  EXPECT_FALSE(map.IsRunUpdate());
  struct SToggle {
    const wchar_t* word;
    const wchar_t* object;
  } toggles[] = {{L"water", L"A_Water_02"}, {L"clouds", L"A_Oblako_37"}, {L"Mark", L"Marker_1"}};
  for (const SToggle& t : toggles) {
    zelgame::CBaseObject* object = map.GetObject(t.object);
    const int before = object->GetVisible();
    map.DebugCommand({t.word});
    EXPECT_NE(object->GetVisible(), before) << t.word;
  }
  CPlayerManager& players = *CPlayerManager::GetInstance();
  map.DebugCommand({L"create", L"Mira"});
  map.DebugCommand({L"load", L"Mira"});
  EXPECT_EQ(players.GetCurrentPlayer().name, L"Mira");
  Interface::CMapPanel::DestroyInstance();
}

// A drag moves the clouds 1.42 times as far as the map in X and as far in Z, each held at the
// cloud view's limits; the map's Z range is opened here so that Z moves at all.
TEST_F(CMainMapLoadTest, ADragMovesTheCloudsWithParallax) {
  CTestMap map;
  Load(map);
  CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 1;
  map.View().lowerLimits.m32 = -300.0f;
  map.View().upperLimits.m32 = 300.0f;
  map.ReInitChangeFov();
  map.OnEnter();
  static char cursorStandIn;
  auto* cursor = reinterpret_cast<zelgame::CMouseCursor*>(&cursorStandIn);
  zelmath::Vec3<float> point;
  CMovableScene::SetCursorPosition([&](zelgame::CMouseCursor*) { return point; });
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  struct SDrag {
    float dx, dz;
  } drags[] = {{-100.0f, 40.0f}, {-2000.0f, 0.0f}, {-50.0f, 1000.0f}, {30.0f, -1000.0f}};
  for (const SDrag& drag : drags) {
    SCOPED_TRACE(testing::Message() << drag.dx << ", " << drag.dz);
    const CMovableScene::SView start = map.GetCloudView();
    point = zelmath::Vec3<float>(0, 0, 0);
    mouse->SetStateButton(0, zelcore::BUTTON_STATE_PRESSED, false);
    mouse->SetStateButton(0, zelcore::BUTTON_STATE_HELD, false);
    map.UpdateMouseScroll(0.016f, cursor);
    mouse->ClearStateButton(0, zelcore::BUTTON_STATE_PRESSED);
    point = zelmath::Vec3<float>(drag.dx, 0, drag.dz);
    map.UpdateMouseScroll(0.016f, cursor);
    const CMovableScene::SView& clouds = map.GetCloudView();
    const float x = std::min(std::max(start.world.m30 + 1.42f * drag.dx, clouds.lowerLimits.m30), clouds.upperLimits.m30);
    const float z = std::min(std::max(start.world.m32 + drag.dz, clouds.lowerLimits.m32), clouds.upperLimits.m32);
    EXPECT_FLOAT_EQ(clouds.world.m30, x);
    EXPECT_FLOAT_EQ(clouds.world.m32, z);
    mouse->ClearStateButton(0, zelcore::BUTTON_STATE_HELD);
    map.UpdateMouseScroll(0.016f, cursor);
    EXPECT_FALSE(map.GetCloudView().dragging);
  }
  // The limits were reached both ways in Z and at the lower end in X.
  EXPECT_FLOAT_EQ(map.GetCloudView().world.m32, map.GetCloudView().lowerLimits.m32);
  EXPECT_GT(map.GetCloudView().upperLimits.m32, map.GetCloudView().lowerLimits.m32);
  CMovableScene::SetCursorPosition(nullptr);
}

}  // namespace
}  // namespace scenes_test
