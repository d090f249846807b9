// Exported animations ("MAX_ANIM") in a scene's objects file: an entry with Time1 0 loops from
// the start, one with Time1 above 0 is stopped until its group replays it (stopped, then played
// once), and one whose animation does not load is deleted with its line.
#include "SceneFixture.h"
#include "AnimText.h"
#include "core/DevicePerformance.h"
#include "effects/MaxAnim.h"

namespace scenes_test {
namespace {

const char kScene[] =
    "<Level FileRender=\"Missing.ZELM\" FileTriangle=\"\"><RenderObject>"
    "<Object NameModel=\"Lamp\"/><Object NameModel=\"Waiting\"/><Object NameModel=\"Broken\"/>"
    "</RenderObject></Level>";

const char kObjects[] =
    "<Objects>"
    "<Object Type=\"AnimationGroups\"><Group Name=\"g\" Time=\"4\">"
    "<Animation Name=\"Lamp\" Time1=\"0\" Time2=\"0\"/><Animation Name=\"Waiting\" Time1=\"2\" Time2=\"3\"/>"
    "</Group></Object>"
    "<Object Type=\"MAX_ANIM\" NameObj=\"Lamp\"><Properties><Anim FileAnim=\"Anim\" NameAnim=\"Lamp\"/></Properties>"
    "</Object>"
    "<Object Type=\"MAX_ANIM\" NameObj=\"Waiting\"><Properties><Anim FileAnim=\"Anim\" NameAnim=\"Lamp\"/>"
    "</Properties></Object>"
    "<Object Type=\"MAX_ANIM\" NameObj=\"Broken\"><Properties><Anim FileAnim=\"Nowhere\" NameAnim=\"Lamp\"/>"
    "</Properties></Object>"
    "</Objects>";

class CSceneMaxAnimTest : public CSceneTest {
 protected:
  CSceneMaxAnimTest() {
    m_types.Register<CMaxAnim>(L"MAX_ANIM");
    zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
    performance->SetActiveDynamicDevicePerformance(false);
    performance->SetPerformance(3, 3);
  }
  CMaxAnim* Anim(const wchar_t* name) { return dynamic_cast<CMaxAnim*>(scene.GetObject(name)); }
  CMovableScene scene;
};

TEST_F(CSceneMaxAnimTest, GroupsLoopStopAndReplayTheirAnimations) {
  zelanim::SAnimText anim;
  std::string error;
  ASSERT_TRUE(zelanim::ReadAnimText("kind anim\nrate 1\n"
                                    "frame 0 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n"
                                    "frame 1 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n"
                                    "frame 2 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n",
                                    anim, error))
      << error;
  Write("Anim.Lamp.anim", zelanim::KeyFileBytes(anim));
  Write("Data/Scene/Test.xml", kScene);
  Write("Data/Scene/Test_anim.xml", kObjects);
  ASSERT_TRUE(scene.LoadScene(L"Data/Scene/Test.xml", 1));
  EXPECT_NE(Log().find("Load object MAX_ANIM name = Broken"), std::string::npos) << Log();
  EXPECT_EQ(Anim(L"Broken"), nullptr);
  ASSERT_NE(Anim(L"Lamp"), nullptr) << Log();
  ASSERT_NE(Anim(L"Waiting"), nullptr);
  EXPECT_EQ(Anim(L"Lamp")->GetState(), CMaxAnim::STATE_LOOP);
  EXPECT_EQ(Anim(L"Waiting")->GetState(), CMaxAnim::STATE_FINISHED);

  // The group fires on its first step; the waiting entry plays 0 to 1 s after.
  double played = -1.0;
  for (int step = 1; step <= 20 && played < 0.0; ++step) {
    scene.Update(0.1f, nullptr);
    EXPECT_EQ(Anim(L"Lamp")->GetState(), CMaxAnim::STATE_LOOP);
    if (Anim(L"Waiting")->GetState() == CMaxAnim::STATE_PLAY_ONCE) played = 0.1 * step;
  }
  EXPECT_GT(played, 0.0);
  EXPECT_LE(played, 1.05);
  EXPECT_LT(Anim(L"Waiting")->GetTime(), 0.15f) << "played from its start";
}

}  // namespace
}  // namespace scenes_test
