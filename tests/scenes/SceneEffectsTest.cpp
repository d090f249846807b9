// The objects file's particle effects, made by the loader itself: an "fPosT" effect without
// "Path" stays unloaded, a transform that cannot be read is logged and not used, a failed
// "Properties" load leaves the entry empty; a grouped effect waits for its group.
#include "SceneFixture.h"
#include "particles/ParticleEffect.h"

namespace scenes_test {
namespace {

const char kScene[] =
    "<Level FileRender=\"Missing.ZELM\"><RenderObject>"
    "<Object NameModel=\"NoPath\"/><Object NameModel=\"Placed\"/><Object NameModel=\"Own\"/>"
    "</RenderObject></Level>";

const char kObjects[] =
    "<Objects>"
    "<Object Type=\"AnimationGroups\"><Group Name=\"g\" Time=\"5\">"
    "<Animation Name=\"NoPath\" Time1=\"2\" Time2=\"3\"/></Group></Object>"
    "<Object Type=\"PARTICLE_EFFECT\" NameObj=\"NoPath\"><Properties fPosT=\"1\" Infinity=\"1\"/></Object>"
    "<Object Type=\"PARTICLE_EFFECT\" NameObj=\"Placed\"><Properties fPosT=\"1\" Path=\"Data/Particles/None\"/></Object>"
    "<Object Type=\"PARTICLE_EFFECT\" NameObj=\"Own\" Priority=\"Low\"><Properties Path=\"Data/Particles/None\"/></Object>"
    "</Objects>";

class CSceneEffectsTest : public CSceneTest {};

TEST_F(CSceneEffectsTest, TheLoaderMakesParticleEffectsAndLogsWhatFails) {
  Write("Data/Scene/Fx.xml", kScene);
  Write("Data/Scene/Fx_anim.xml", kObjects);
  CMovableScene scene;
  ASSERT_TRUE(scene.LoadScene(L"Data/Scene/Fx.xml", 1));
  const std::string log = Log();

  auto* unloaded = dynamic_cast<ParticleEngine::CParticleEffect*>(scene.GetObject(L"NoPath"));
  ASSERT_NE(unloaded, nullptr);
  EXPECT_EQ(unloaded->Count(), 0);
  EXPECT_EQ(unloaded->GetPriority(), zelgame::OBJECT_PRIORITY_NORMAL);
  auto* placed = dynamic_cast<ParticleEngine::CParticleEffect*>(scene.GetObject(L"Placed"));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetPriority(), zelgame::OBJECT_PRIORITY_HIGHT);
  EXPECT_NE(log.find("Load PARTICLE_EFFECT. Load matrix transform. File = Missing.ZELM ModelName = Placed"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("ModelName = NoPath"), std::string::npos);
  EXPECT_EQ(scene.GetObject(L"Own"), nullptr);
  EXPECT_NE(log.find("Load object particle effect name = Own"), std::string::npos);

  // The grouped effect is linked and replayed when its group fires.
  ASSERT_EQ(scene.GetGroups().size(), 1u);
  EXPECT_EQ(scene.GetGroups()[0].entries[0].object, unloaded);
  EXPECT_EQ(scene.GetGroups()[0].entries[0].type, L"PARTICLE_EFFECT");
  for (int i = 0; i < 40; ++i) scene.Update(0.1f, nullptr);
}

}  // namespace
}  // namespace scenes_test
