// The particle effect as far as it goes: loading an effect folder fails with a log line (the
// caller deletes the effect), the scene-object form's refusals, and a copy of its settings.
#include <gtest/gtest.h>

#include <memory>

#include "core/XmlDocument.h"
#include "core/XmlElement.h"
#include "particles/ParticleEffect.h"
#include "render/RenderSystemFixture.h"
#include "scene/Camera.h"

namespace {

using ParticleEngine::CParticleEffect;

class ParticleEffectTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override { CaptureLog(); }
  HRESULT LoadFrom(CParticleEffect& effect, const char* xml) {
    m_doc.Clear();
    m_doc.Parse(xml);
    return effect.Load(m_doc.RootElement(), L"scene.zelm", 0u);
  }
  zelxml::TiXmlDocument m_doc;
};

TEST_F(ParticleEffectTest, LoadingFailsForNowAndSaysSo) {
  CParticleEffect effect;
  EXPECT_EQ(effect.LoadEffect(L"Data/Particles/Sparks", 1, nullptr, 0x10009), 0);
  EXPECT_EQ(effect.GetFolder(), L"Data/Particles/Sparks");
  EXPECT_EQ(effect.GetInfinity(), 1);
  EXPECT_EQ(LogCount("Particle effects are not available yet: Data/Particles/Sparks\\SettingsParticleEffect.xml"), 1)
      << Log();

  // The scene-object form: no element, no Path, and the failed load.
  ASSERT_TRUE(InitRecording(64, 48));
  EXPECT_EQ(effect.Load(nullptr, L"", 0u), E_FAIL);
  EXPECT_EQ(LoadFrom(effect, "<Effect Infinity=\"1\"/>"), E_FAIL);
  EXPECT_EQ(LoadFrom(effect, "<Effect Infinity=\"0\" Path=\"Data/Particles/Glow\" NameObjTransform=\"none\"/>"), E_FAIL);
  EXPECT_EQ(effect.GetFolder(), L"Data/Particles/Glow");
  EXPECT_EQ(effect.GetInfinity(), 0);
}

TEST_F(ParticleEffectTest, ACloneCopiesTheSettings) {
  CParticleEffect effect;
  zelgame::CCamera camera;
  zelmath::Mat4<float> start;
  start.m[3][0] = 7;
  effect.SetAlpha(0.5f);
  effect.SetStartMatrix(start);
  effect.SetCamera(&camera);
  effect.LoadEffect(L"fx", 1, nullptr, 0);
  effect.SetPosition3D(zelmath::Vec3<float>(1, 2, 3));
  std::unique_ptr<CParticleEffect> copy(effect.Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), &effect);
  EXPECT_FLOAT_EQ(copy->GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(copy->GetStartMatrix().m[3][0], 7.0f);
  EXPECT_EQ(copy->GetCamera(), &camera);
  EXPECT_EQ(copy->GetFolder(), L"fx");
  // Infinity and the place keep their defaults.
  EXPECT_EQ(copy->GetInfinity(), 0);
  EXPECT_EQ(copy->GetPosition3D(), zelmath::Vec3<float>(0, 0, 0));
  EXPECT_EQ(copy->Update(0.1f, nullptr), 0);
  EXPECT_EQ(copy->Render(), 0);
}

}  // namespace
