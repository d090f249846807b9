// Particles drawn by OpenGL: one white particle at half opacity lights its pixels with that
// alpha over black, and its overlay pass adds its own light on top.
#include <gtest/gtest.h>

#include <string>

#include "ParticleFixture.h"
#include "platform/d3d9/D3D9Testing.h"

namespace {

using particles_test::EffectFile;
using particles_test::TextureEmitter;

class ParticlePictureTest : public particles_test::CParticleTest {
 protected:
  int GLWidth() const override { return 64; }
  // The green of the centre pixel with one particle of these opacities drawn.
  int Centre(const std::string& name, const std::string& opacities) {
    auto effect = Load(name, EffectFile(TextureEmitter("<TicksPerSecond Value=\"1\"/>" + opacities, "ParticlesCount=\"1\"")));
    if (!effect) return -1;
    effect->Start(1, 0.0f);
    effect->Update(0.01f, nullptr);
    LookDownOrthographic(64.0f, 64.0f, 0xFF000000u);
    EXPECT_EQ(m_render->Clear(), 1);
    EXPECT_EQ(m_render->BeginRender(), 1);
    EXPECT_EQ(effect->Render(), 0);
    const std::vector<uint8_t> frame = ReadBack();
    SavePicture("particle_" + name, frame);
    EXPECT_EQ(m_render->EndRender(), 1);
    // The quad is 16 wide (X) and 64 high (Z): inside at the centre, outside at x = 4.
    EXPECT_EQ(Pixel(frame, 4, 32) & 0xFFFFFFu, 0u) << name;
    return static_cast<int>((Pixel(frame, 32, 32) >> 8) & 0xFF);
  }
};

TEST_F(ParticlePictureTest, AWhiteParticleLightsItsPixelsWithItsAlphaAndBrighterWithItsOverlay) {
  const int normal = Centre("half", "<ReleaseOpacityNormal Value=\"0.5\"/>");
  const int both = Centre("half_with_overlay", "<ReleaseOpacityNormal Value=\"0.5\"/><ReleaseOpacityOverlay Value=\"0.25\"/>");
  EXPECT_NEAR(normal, 127, 3) << Log();
  EXPECT_NEAR(both, 127 + 64, 4);
}

}  // namespace


namespace {

// A device lost and reset on OpenGL: the particle draws again as before.
TEST_F(ParticlePictureTest, AfterALostDeviceIsResetTheParticleDrawsAgain) {
  const int before = Centre("before_reset", "<ReleaseOpacityNormal Value=\"0.5\"/>");
  ASSERT_TRUE(zeld3d9::ForceDeviceLost(m_render->GetDevice(), 1));
  int begun = 0;
  for (int frame = 0; frame < 5 && begun != 1; ++frame) {
    begun = m_render->BeginRender();
    if (begun == 1) m_render->EndRender();
  }
  ASSERT_EQ(begun, 1) << Log();
  const int after = Centre("after_reset", "<ReleaseOpacityNormal Value=\"0.5\"/>");
  EXPECT_NEAR(after, before, 3) << Log();
}

}  // namespace
