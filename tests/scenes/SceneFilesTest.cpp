// The scene list, the scene files, the objects files and the sound files.
#include "SceneFixture.h"
#include "core/DevicePerformance.h"
#include "core/Random.h"
#include "scenes/LocalMapScene.h"
#include "scenes/SceneManager.h"

namespace scenes_test {
namespace {

// The ten NameModel objects take render indices 0 to 9 in this order and the TriangleModel one
// takes none, so Leaf is index 6 although Area stands before it. The two geometry files named here
// are never written, and the load has to succeed without them.
const char kSceneFile[] =
    "<Level FileRender=\"Missing.ZELM\" FileTriangle=\"Missing.ZELT\"><RenderObject>"
    "<Object NameModel=\"Made\"/><Object NameModel=\"Broken\"/><Object NameModel=\"Unknown\"/>"
    "<Object NameModel=\"Heavy\"/><Object NameModel=\"Light\"/><Object NameModel=\"Drawer\"/>"
    "<Object TriangleModel=\"Area\"/><Object NameModel=\"Leaf\"/><Object NameModel=\"NoProps\"/>"
    "<Object NameModel=\"Looping\"/><Object NameModel=\"Waiting\"/>"
    "</RenderObject></Level>";

// The entries take different paths through the loader: Broken's load fails, Unknown has an
// unregistered type, Ghost is not in the scene file, Heavy asks for too high a performance level
// and NoProps has no Properties. The animation named Nobody matches no object, which leaves its
// group entry unlinked.
const char kObjectsFile[] =
    "<Objects>"
    "<Object Type=\"AnimationGroups\"><Group Name=\"g\" Time=\"2\">"
    "<Animation Name=\"Looping\" Time1=\"0\" Time2=\"3\"/><Animation Name=\"Waiting\" Time1=\"1\" Time2=\"3\"/>"
    "<Animation Name=\"Nobody\" Time1=\"1\" Time2=\"3\"/></Group></Object>"
    "<Object Type=\"FAKE\" NameObj=\"Made\" GenMipMap=\"true\" Priority=\"Low\"><Properties/></Object>"
    "<Object Type=\"FAKE\" NameObj=\"Broken\"><Properties Fail=\"1\"/></Object>"
    "<Object Type=\"NOPE\" NameObj=\"Unknown\"><Properties/></Object>"
    "<Object Type=\"FAKE\" NameObj=\"Ghost\"><Properties/></Object>"
    "<Object Type=\"FAKE\" NameObj=\"Heavy\" PerfomInit=\"Normal\"><Properties/></Object>"
    "<Object Type=\"FAKE\" NameObj=\"Light\" PerfomInit=\"Low\"><Properties/></Object>"
    "<Object Type=\"FAKE\" NameObj=\"Drawer\"><Properties Models=\"Drawer,Leaf,Elsewhere\"/></Object>"
    "<Object Type=\"FAKE\" NameObj=\"NoProps\"/>"
    "<Object Type=\"MAX_ANIM\" NameObj=\"Looping\"><Properties/></Object>"
    "<Object Type=\"MAX_ANIM\" NameObj=\"Waiting\"><Properties/></Object>"
    "</Objects>";

class CSceneFilesTest : public CSceneTest {
 protected:
  // MAX_ANIM is bound to the fake here, so groups can be tested without animation files. The 3 set
  // as performance is what Made must report and what PerfomInit is compared with: Low passes,
  // Normal does not.
  CSceneFilesTest() {
    m_types.Register<CFakeObject>(L"MAX_ANIM");
    zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
    performance->SetActiveDynamicDevicePerformance(false);
    performance->SetPerformance(1, 3);
  }
  // Gives null both for a name without an object and for an object of another class, so assert the
  // result before reading its fields.
  CFakeObject* Fake(const wchar_t* name) { return dynamic_cast<CFakeObject*>(scene.GetObject(name)); }
  CMovableScene scene;
};

TEST_F(CSceneFilesTest, TheObjectsFileMakesDeclaredObjectsAndLogsWhatFails) {
  Write("Data/Scene/Test.xml", kSceneFile);
  Write("Data/Scene/Test_anim.xml", kObjectsFile);
  std::vector<std::pair<std::wstring, std::wstring>> waited, looped;
  // The arguments are, in order, the replay, wait and loop hooks. These lambdas refer to the
  // vectors of this test, so they must not be called once it returns; the fixture's destructor
  // clears them.
  CMovableScene::SetEffectControls(
      nullptr, [&](zelgame::CBaseObject* o, const std::wstring& t) { waited.emplace_back(o->GetName(), t); },
      [&](zelgame::CBaseObject* o, const std::wstring& t) { looped.emplace_back(o->GetName(), t); });
  // The objects have no name of their own: name them by their entries for the hooks.
  ASSERT_TRUE(scene.LoadScene(L"Data/Scene/Test.xml", 1));
  const std::string log = Log();

  ASSERT_NE(Fake(L"Made"), nullptr);
  EXPECT_EQ(Fake(L"Made")->GetPriority(), zelgame::OBJECT_PRIORITY_LOW);
  EXPECT_EQ(Fake(L"Made")->GetTypePerformance(), 3);
  EXPECT_GE(Fake(L"Made")->updates, 1);  // the load's one update
  EXPECT_EQ(Fake(L"Broken"), nullptr);
  EXPECT_NE(log.find("Load object FAKE name = Broken"), std::string::npos);
  EXPECT_EQ(scene.GetObject(L"Unknown"), nullptr);
  EXPECT_EQ(log.find("NOPE"), std::string::npos);  // an unknown type is silent
  EXPECT_EQ(scene.GetObjects().count(L"Ghost"), 0u);
  EXPECT_NE(log.find("No find object Ghost."), std::string::npos);
  EXPECT_EQ(scene.GetObject(L"Heavy"), nullptr);  // "Normal" is 4, at or above the saved 3
  EXPECT_NE(Fake(L"Light"), nullptr);
  ASSERT_NE(Fake(L"Drawer"), nullptr);
  EXPECT_EQ(scene.GetObjects().count(L"Leaf"), 0u);  // drawn only through Drawer now
  EXPECT_EQ(scene.GetObject(L"NoProps"), nullptr);
  // Nine is the ten render names less Leaf. A declared name whose object could not be made
  // therefore still counts here, while GetObject gives null for it.
  EXPECT_EQ(scene.GetObjects().size(), 9u);

  // The render list keeps every declared name in file order; click areas take no index.
  const auto& list = scene.GetRenderList();
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list.at(0).name, L"Made");
  EXPECT_EQ(list.at(6).name, L"Leaf");
  EXPECT_EQ(list.at(9).name, L"Waiting");

  ASSERT_EQ(scene.GetGroups().size(), 1u);
  const auto& entries = scene.GetGroups()[0].entries;
  EXPECT_EQ(entries[0].object, scene.GetObject(L"Looping"));
  EXPECT_EQ(entries[0].type, L"MAX_ANIM");
  // Nobody keeps its place in the group with a null object, so code that walks the entries has to
  // check the pointer.
  EXPECT_EQ(entries[2].object, nullptr);
  EXPECT_EQ(looped.size(), 1u);  // Time1 0: plays in a loop from the start
  // Nobody also has Time1 1 but no object to hand to the hook, so the count is 1 and not 2.
  EXPECT_EQ(waited.size(), 1u);  // Time1 above 0: waits for the group
}

TEST_F(CSceneFilesTest, FirstDelaysComeFromTheScriptedGenerator) {
  Write("Data/Scene/Test.xml", kSceneFile);
  Write("Data/Scene/Test_anim.xml", kObjectsFile);
  // Drawing three numbers and seeding again lets the load draw the same three. This holds only
  // while the load takes one number per entry, in file order, and nothing before that uses the
  // generator.
  zel::SRand(1234);
  std::vector<float> r;
  for (int i = 0; i < 3; ++i) r.push_back(static_cast<float>(zel::Rand()) / 32767.0f);
  zel::SRand(1234);
  scene.LoadScene(L"Data/Scene/Test.xml", 1);
  const auto& group = scene.GetGroups().at(0);
  EXPECT_FLOAT_EQ(group.elapsed, 2.0f);  // triggers on its first step
  const float time1[] = {0.0f, 1.0f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    // The delay lies between Time1 and Time2. With r = 0.5, Looping gets 0 + 3 * 0.5 = 1.5 and
    // Waiting gets 1 + 2 * 0.5 = 2. The unlinked third entry uses up a draw as well.
    EXPECT_NEAR(group.entries[i].delay, time1[i] + (3.0f - time1[i]) * r[i], 1e-5f) << i;
    // An entry's clock starts at Time1, not at zero, so the wait left is the delay less Time1: 1
    // second for Waiting in the example above.
    EXPECT_FLOAT_EQ(group.entries[i].elapsed, time1[i]);
  }
}

TEST_F(CSceneFilesTest, GroupsReplayOnlyLinkedEntriesAndAZeroPeriodTriggersEveryStep) {
  CFakeObject object;
  int replays = 0;
  CMovableScene::SetEffectControls([&](zelgame::CBaseObject*, const std::wstring&) { ++replays; }, nullptr, nullptr);
  CMovableScene::SAnimationGroup group;
  CMovableScene::SAnimationEntry linked, unlinked, never;
  linked.object = &object;
  linked.type = L"MAX_ANIM";
  // The 0.01 limit is shorter than the 0.02 step below, so a triggered entry is due within the
  // same step.
  linked.time2 = 0.01f;
  unlinked = linked;
  unlinked.object = nullptr;
  never = linked;
  never.time2 = 0.0f;
  group.entries = {linked, unlinked, never};
  for (int i = 0; i < 4; ++i) CMovableScene::UpdateGroup(group, 0.02f);
  // Four steps give four replays, all from the linked entry. The unlinked one has nothing to
  // replay, and the one with Time2 0 would have raised the count had it played.
  EXPECT_EQ(replays, 4);
  EXPECT_EQ(group.entries[0].triggered, false);
  // A replay clears the flag, as the linked entry shows; without an object there is no replay, so
  // this one stays triggered.
  EXPECT_EQ(group.entries[1].triggered, true);
}

TEST_F(CSceneFilesTest, TheSceneListMakesItsScenesAndLogsBadEntries) {
  // A.xml and B.xml share id 1, 5000 lies just past the last usable id, NoId.xml has no ID, and
  // Gone.xml is listed but never written.
  Write("Data/Scene/Scenes.xml",
        "<Scenes><Scene FileName=\"A.xml\" ID=\"1\"/><Scene FileName=\"Big.xml\" ID=\"5000\"/>"
        "<Scene FileName=\"NoId.xml\"/><Scene FileName=\"Gone.xml\" ID=\"0\"/><Scene FileName=\"B.xml\" ID=\"1\"/>"
        "<Other ID=\"7\"/></Scenes>");
  Write("Data/Scene/A.xml", "<Level/>");
  Write("Data/Scene/B.xml", "<Level/>");
  Write("Data/Scene/NoId.xml", "<Level/>");
  Write("Data/Scene/B_sound.xml",
        "<AmbientSounds><Sound Name=\"Sea\"/><Sound/><Sound Name=\"Wind\"/></AmbientSounds>");
  CSceneManager& manager = *CSceneManager::GetInstance();
  // Bad entries do not fail the load: it still returns true, and the faults are found in the log.
  EXPECT_TRUE(manager.LoadScenes(1));
  const std::string log = Log();
  ASSERT_NE(manager.GetScene(1), nullptr);
  EXPECT_EQ(manager.GetScene(1)->GetName(), L"B.xml");  // the later scene of an id replaces the earlier
  // The sounds come from B_sound.xml, beside the scene's own file, and the Sound without a Name is
  // skipped.
  EXPECT_EQ(manager.GetScene(1)->GetAmbientSounds(), (std::vector<std::wstring>{L"Sea", L"Wind"}));
  EXPECT_EQ(manager.GetScene(5000), nullptr);
  EXPECT_NE(log.find("id 5000 names no scene"), std::string::npos);
  // An entry without an ID gets -1, which falls in the island range.
  ASSERT_NE(dynamic_cast<CLocalMapScene*>(manager.GetScene(-1)), nullptr);
  EXPECT_EQ(manager.GetScene(-1)->GetId(), -1);
  ASSERT_NE(manager.GetScene(0), nullptr);  // its file is missing: logged, still there
  EXPECT_NE(log.find("Gone.xml"), std::string::npos);
  EXPECT_EQ(log.find("_anim"), std::string::npos);  // absent objects and sound files are quiet
  EXPECT_EQ(manager.GetUnderlay(), nullptr);
  EXPECT_NE(log.find("Podlojka"), std::string::npos);
  manager.StartScene(0);
  EXPECT_EQ(manager.GetCurrentId(), 0);
  manager.ChangeScene(1);
  // A quarter second is short of the one-second switch, so the transition is drawn while the
  // switch is still running.
  manager.Update(0.25f, nullptr);
  manager.RenderTransition();  // no underlay: no fade, no crash
  EXPECT_TRUE(manager.IsSwitching());
}

TEST_F(CSceneFilesTest, WithoutASceneListThereAreNoScenes) {
  CSceneManager& manager = *CSceneManager::GetInstance();
  EXPECT_FALSE(manager.LoadScenes(1));
  EXPECT_NE(Log().find("Scenes.xml"), std::string::npos);
  // An id with no scene counts as locked.
  EXPECT_TRUE(manager.IsSceneLocked(0));
  manager.StartScene(0);
  EXPECT_EQ(manager.GetCurrentId(), 0) << "current, with no scene";
}

TEST(CSceneFilePaths, TheSuffixGoesBeforeTheFirstDot) {
  EXPECT_EQ(CMovableScene::DerivedPath(L"Data/Scene/A.xml", L"_anim"), L"Data/Scene/A_anim.xml");
  // With two dots the suffix follows A, not A.b. A name with no dot, as in the next check, gets it
  // at the end.
  EXPECT_EQ(CMovableScene::DerivedPath(L"Data/Scene/A.b.xml", L"_sound"), L"Data/Scene/A_sound.b.xml");
  EXPECT_EQ(CMovableScene::DerivedPath(L"Data/Scene/A", L"_anim"), L"Data/Scene/A_anim");
}

}  // namespace
}  // namespace scenes_test
