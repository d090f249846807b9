// An island map's surf: every object whose name holds "A_Priboy" and "anim" gets a record (in
// name order, none for another kind of object), stopped when loaded; each entry starts its loop
// a random 0 to 5 s in, run forward in steps of 0.05 s, and keeps that delay less 2.5 s above
// 2.5 s for the world map.
#include <string>

#include "AnimText.h"
#include "SceneFixture.h"
#include "core/DevicePerformance.h"
#include "effects/MaxAnim.h"
#include "render/BaseRenderSystem.h"
#include "scenes/LocalMapScene.h"
#include "table/ModelCache.h"

namespace scenes_test {
namespace {

const char kScene[] =
    "<Level FileRender=\"Missing.ZELM\" FileTriangle=\"\"><RenderObject>"
    "<Object NameModel=\"A_Priboy_02_anim\"/><Object NameModel=\"A_Priboy_01_anim\"/>"
    "<Object NameModel=\"A_Priboy_03_anim\"/><Object NameModel=\"A_PriboyPlot_01\"/>"
    "</RenderObject></Level>";

const char kObjects[] =
    "<Objects>"
    "<Object Type=\"MAX_ANIM\" NameObj=\"A_Priboy_01_anim\"><Properties><Anim FileAnim=\"Surf\" NameAnim=\"Wave\"/>"
    "</Properties></Object>"
    "<Object Type=\"MAX_ANIM\" NameObj=\"A_Priboy_02_anim\"><Properties><Anim FileAnim=\"Surf\" NameAnim=\"Wave\"/>"
    "</Properties></Object>"
    "<Object Type=\"FAKE\" NameObj=\"A_Priboy_03_anim\"><Properties/></Object>"
    "</Objects>";

class LocalMapSurfTest : public CSceneTest {
 protected:
  LocalMapSurfTest() : m_hadRender(zelcore::GlobalRenderSystemExists()) {
    m_types.Register<CMaxAnim>(L"MAX_ANIM");
    zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
    performance->SetActiveDynamicDevicePerformance(false);
    performance->SetPerformance(3, 3);
  }
  ~LocalMapSurfTest() override {
    CModelCache::DestroyInstance();
    // The scene's load asks for the render system, which that makes: it goes with the test.
    if (!m_hadRender) zelcore::GlobalRenderSystemDestroy();
  }
  const bool m_hadRender;
  CLocalMapScene map;
};

TEST_F(LocalMapSurfTest, EachSurfStartsARandomPartOfItsLoopIn) {
  // A 10 s loop at 20 frames a second.
  std::string text = "kind anim\nrate 20\n";
  for (int i = 0; i <= 200; ++i) text += "frame 0 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n";
  zelanim::SAnimText anim;
  std::string error;
  ASSERT_TRUE(zelanim::ReadAnimText(text, anim, error)) << error;
  Write("Surf.Wave.anim", zelanim::KeyFileBytes(anim));
  Write("Data/Scene/Surf.xml", kScene);
  Write("Data/Scene/Surf_anim.xml", kObjects);
  ASSERT_TRUE(map.LoadScene(L"Data/Scene/Surf.xml", 1));

  std::vector<SSurfRecord*> surf;
  map.GetSurfRecords(surf);
  ASSERT_EQ(surf.size(), 3u) << Log();
  auto* first = dynamic_cast<CMaxAnim*>(map.GetObject(L"A_Priboy_01_anim"));
  auto* second = dynamic_cast<CMaxAnim*>(map.GetObject(L"A_Priboy_02_anim"));
  ASSERT_NE(first, nullptr) << Log();
  EXPECT_EQ(surf[0]->first, first);
  EXPECT_EQ(surf[1]->first, second);
  EXPECT_EQ(surf[2]->first, nullptr) << "not an exported animation";
  EXPECT_EQ(first->GetState(), CMaxAnim::STATE_FINISHED);

  const struct {
    int random;
    float delay;  // as kept for the world map
    float run;    // how far the loop was run in
  } entries[][3] = {
      {{32767, 2.5f, 5.0f}, {0, 0.0f, 0.0f}, {16384, 0.0f, 0.0f}},
      {{6554, 1.00008f, 1.05f}, {19661, 0.50008f, 3.05f}, {0, 0.0f, 0.0f}},
  };
  for (const auto& entry : entries) {
    moru_test::CScriptedRandom random({entry[0].random, entry[1].random, entry[2].random});
    map.OnEnter();
    EXPECT_EQ(random.Taken(), 3);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(surf[i]->delay, entry[i].delay, 1e-3f) << i;
      EXPECT_EQ(surf[i]->first->GetState(), CMaxAnim::STATE_LOOP) << i;
      EXPECT_NEAR(surf[i]->first->GetTime(), entry[i].run, 0.051f) << i;
    }
    // The record of another kind of object draws a delay all the same, with nothing run.
    EXPECT_NEAR(surf[2]->delay, entry[2].random / 32767.0f * 5.0f - (entry[2].random / 32767.0f * 5.0f > 2.5f ? 2.5f : 0.0f),
                1e-3f);
  }
}

}  // namespace
}  // namespace scenes_test
