// The game's emitter-state catalogue: the pack's file loads at start-up without an error line,
// the pack's demonstration system runs on it inside the game, and the catalogue is released
// once at the end, after the animation stores.
#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "harness/Harness.h"
#include "particles/catalogue/ParticleEmiterState.h"
#include "particles/catalogue/ParticleEmiterStateManager.h"
#include "particles/catalogue/ParticleSystem.h"
#include "scene/ModelAnimationManager.h"

namespace {

using moru_harness::CHarness;

TEST(CatalogueStartUpTest, ThePacksCatalogueLoadsRunsAndIsReleasedAfterTheAnimationStores) {
  CHarness harness("catalogue_start_up");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  zelgame::CParticleEmiterStateManager* catalogue = CGlobalParticleEmiterStateManagerGetInstance();
  ASSERT_NE(catalogue, nullptr);
  for (const wchar_t* name : {L"Demo_Fountain", L"Demo_Orbit", L"Demo_Tumble"})
    EXPECT_NE(catalogue->GetState(name), nullptr) << harness.Log();
  EXPECT_EQ(harness.LogCount("Load xml"), 0);
  EXPECT_EQ(harness.LogCount("Load particle emiter info from file"), 0);
  // The animation store exists, so that its release line comes first.
  ASSERT_EQ(zelgame::CGlobalModelAnimationManagerGetInstance()->LoadAnimations(L"Data/Animation/Glow.xml"), 1);
  {
    zelxml::TiXmlDocument doc(L"Data/Particles/Demo_System.xml");
    ASSERT_TRUE(doc.LoadFile());
    zelgame::CParticleSystem system;
    ASSERT_EQ(system.Load(doc.RootElement(), L"Data/Particles/Demo_System.ZELM", 0x10009), 0) << harness.Log();
    for (int frame = 0; frame < 60; ++frame) ASSERT_EQ(system.Update(1.0f / 60.0f, nullptr), 1);
    EXPECT_GT(system.GetVerticesWritten(), 0);
  }
  EXPECT_EQ(catalogue->GetState(L"Demo_Fountain")->RefCount(), 0);
  ASSERT_TRUE(harness.Run("0 frames 2\n")) << harness.Failure();
  CGameApp::DestroyInstance();
  const std::string log = harness.Log();
  const size_t animations = log.find("ModelAnimationManager Release OK.");
  const size_t states = log.find("CGlobalParticleEmiterStateManager Release OK.");
  ASSERT_NE(states, std::string::npos) << log;
  ASSERT_NE(animations, std::string::npos);
  EXPECT_LT(animations, states);
  EXPECT_EQ(harness.LogCount("CGlobalParticleEmiterStateManager Release OK."), 1);
  EXPECT_EQ(harness.LogCount("RefCount > 0"), 0);
  EXPECT_EQ(harness.LogCount("ERROR"), 0) << log;
}

}  // namespace
