// The scene effects in the running program, on OpenGL: island map 1's fire and fire with flame
// particles, island map 2's rain, island map 3's leaves, and level scene 101's lamp and light
// shafts in its first background's group; two shots of each 0.5 s apart
// (build/test-out/harness_effects_*.png), and the objects' own state between them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "effects/Fire.h"
#include "effects/FirePart.h"
#include "effects/Lampa.h"
#include "effects/LuchiPil.h"
#include "effects/ROListopad.h"
#include "effects/RORain.h"
#include "harness/Harness.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneManager.h"

namespace {

using moru_harness::CHarness;

template <class T>
T* SceneObject(int32_t scene, const wchar_t* name) {
  CMovableScene* movable = CSceneManager::Instance()->GetScene(scene);
  return movable ? dynamic_cast<T*>(movable->GetObject(name)) : nullptr;
}

// How many pixels differ between two pictures of one size (by more than a little in a channel).
int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  int changed = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(a[i + c]) - int(b[i + c])) > 8) {
        ++changed;
        break;
      }
    }
  }
  return changed;
}

class EffectScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_harness.reset(new CHarness("effect_scenes"));
    ASSERT_TRUE(m_harness->Start()) << m_harness->Failure();
  }
  // Two shots 0.5 s apart; the pixels that changed between them.
  int TwoShots(const std::string& name) {
    int w = 0, h = 0;
    EXPECT_TRUE(m_harness->Run("0 shot harness_effects_" + name + "_a\n")) << m_harness->Failure();
    const std::vector<uint8_t> first = m_harness->ReadBack(w, h);
    EXPECT_TRUE(m_harness->Run("0.5 shot harness_effects_" + name + "_b\n")) << m_harness->Failure();
    const std::vector<uint8_t> second = m_harness->ReadBack(w, h);
    return Changed(first, second);
  }
  std::unique_ptr<CHarness> m_harness;
};

}  // namespace

TEST_F(EffectScenesTest, IslandOneBurns) {
  ASSERT_TRUE(m_harness->Run("0 startscene 1\n1 frames 1\n")) << m_harness->Failure();
  CFire* fire = SceneObject<CFire>(1, L"FxFire");
  CFirePart* part = SceneObject<CFirePart>(1, L"FxFirePart");
  ASSERT_NE(fire, nullptr) << m_harness->Log();
  ASSERT_NE(part, nullptr) << m_harness->Log();
  EXPECT_EQ(fire->GetPaletteSize(), 100);
  EXPECT_EQ(fire->GetPalette()[99] >> 24, 0xFFu) << "the palette image's last entry";
  ASSERT_TRUE(part->GetFire() && part->GetFireSystem() && part->GetOverlaySystem());
  EXPECT_GT(part->GetFireSystem()->GetCountLive(), 5);
  EXPECT_GT(part->GetOverlaySystem()->GetCountLive(), 3);
  // Heat at the fire's base.
  int hot = 0;
  for (int x = 0; x < fire->GetSizeX(); ++x) hot += fire->GetHeatMap()[size_t(2 * fire->GetSizeX() + x)] > 50;
  EXPECT_GT(hot, 4);
  EXPECT_GT(TwoShots("island1"), 500);
}

TEST_F(EffectScenesTest, IslandTwoRains) {
  ASSERT_TRUE(m_harness->Run("0 startscene 2\n1 frames 1\n")) << m_harness->Failure();
  CRORain* rain = SceneObject<CRORain>(2, L"FxRain");
  ASSERT_NE(rain, nullptr) << m_harness->Log();
  ASSERT_NE(rain->GetSystem(), nullptr) << m_harness->Log();
  EXPECT_GT(rain->GetSystem()->GetCountLive(), 50);
  const float phase = rain->GetPhase();
  EXPECT_GT(TwoShots("island2"), 500);
  EXPECT_GT(rain->GetPhase(), phase);
}

TEST_F(EffectScenesTest, IslandThreeShedsLeaves) {
  ASSERT_TRUE(m_harness->Run("0 startscene 3\n1 frames 1\n")) << m_harness->Failure();
  CROListopad* leaves = SceneObject<CROListopad>(3, L"FxLeaves");
  ASSERT_NE(leaves, nullptr) << m_harness->Log();
  ASSERT_EQ(leaves->GetCountLeaves(), 30);
  const float turn = leaves->GetLeaf(0).Turn;
  const float z = leaves->GetLeaf(0).Position.z;
  EXPECT_GT(TwoShots("island3"), 200);
  EXPECT_NE(leaves->GetLeaf(0).Turn, turn);
  EXPECT_NE(leaves->GetLeaf(0).Position.z, z);
}

TEST_F(EffectScenesTest, LevelOnesLampFlickersAndItsDustDrifts) {
  ASSERT_TRUE(m_harness->Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n0 frames 60\n"))
      << m_harness->Failure();
  CLampa* lamp = SceneObject<CLampa>(101, L"FxLamp");
  CLuchiPil* shafts = SceneObject<CLuchiPil>(101, L"FxShafts");
  ASSERT_NE(lamp, nullptr) << m_harness->Log();
  ASSERT_NE(shafts, nullptr) << m_harness->Log();
  EXPECT_EQ(lamp->GetVisible(), 1) << "shown with the first background's group";
  EXPECT_EQ(shafts->GetVisible(), 1);
  ASSERT_EQ(shafts->GetLayers().size(), 2u);
  int w = 0, h = 0;
  ASSERT_TRUE(m_harness->Run("0 shot harness_effects_level101_a\n")) << m_harness->Failure();
  const std::vector<uint8_t> first = m_harness->ReadBack(w, h);
  const float alpha = lamp->GetCurAlpha();
  const float offset = shafts->GetLayers()[0].Offset;
  // The lamp's cycle (0.7 s lit at most, 0.4 s unlit, ramps of 0.15 to 0.3 s) changes its alpha
  // within half a second: look at it every tenth.
  bool changed = false;
  for (int tenth = 1; tenth <= 5; ++tenth) {
    ASSERT_TRUE(m_harness->Run("0.1 frames 1\n")) << m_harness->Failure();
    changed = changed || lamp->GetCurAlpha() != alpha;
  }
  ASSERT_TRUE(m_harness->Run("0 shot harness_effects_level101_b\n")) << m_harness->Failure();
  const std::vector<uint8_t> second = m_harness->ReadBack(w, h);
  EXPECT_TRUE(changed);
  EXPECT_NE(shafts->GetLayers()[0].Offset, offset);
  EXPECT_GT(Changed(first, second), 100);
}
