// The pack's Demo_Modifiers effect as the pack builds it, run for 2 s at 1/60 s on the
// recording device: every live particle's colour, opacities, quad size and frame against a
// reference computed here from its own release values and age, and what carries over from one
// frame to the next (speed and spin do, opacity and scale do not).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ParticleFixture.h"
#include "core/Random.h"
#include "particles/BasicEmitter.h"
#include "particles/Particle.h"
#include "support/TestSupport.h"

namespace {

using namespace ParticleEngine;

struct SVertex {
  float x, y, z, u, v;
};

template <typename T>
std::vector<T> Read(const zelcore::CVertexBuffer& source, size_t count) {
  zelcore::CVertexBuffer buffer = source;
  void* bytes = nullptr;
  std::vector<T> out;
  if (!buffer.Lock(&bytes, 0)) return out;
  out.assign(static_cast<const T*>(bytes), static_cast<const T*>(bytes) + count);
  buffer.Unlock();
  return out;
}

float Distance(const SVertex& a, const SVertex& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class DemoEffectsTest : public particles_test::CParticleTest {
 protected:
  // The pack's effect folder copied into the test's data root.
  std::wstring CopyFromPack(const std::string& name) {
    const std::filesystem::path from = std::filesystem::path(MORU_DATA_OUT) / "Data/Particles" / name;
    const std::filesystem::path to = std::filesystem::path(m_data->Path()) / "Data/Particles" / name;
    std::error_code error;
    std::filesystem::create_directories(to, error);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    EXPECT_FALSE(error) << error.message() << " copying " << from;
    return moru_test::Wide("Data/Particles/" + name);
  }
};

// What a particle carries from one frame to the next.
struct SCarried {
  float age, speedX, speedZ, rotation;
};

TEST_F(DemoEffectsTest, ModifiersMatchTheirReferenceEveryFrame) {
  const std::wstring folder = CopyFromPack("Demo_Modifiers");
  CParticleEffect effect(1);
  ASSERT_NE(effect.LoadEffect(folder.c_str(), 0, nullptr, 0x10009), 0) << Log();
  ASSERT_EQ(effect.Count(), 1);
  CBasicEmitter& emitter = *effect[0];
  ASSERT_EQ(emitter.Modifiers().Count(), 5);
  ASSERT_EQ(emitter.GetTextureFrames(), 4);
  ASSERT_EQ(emitter.GetFrameWidth(), 64.0f);
  ASSERT_EQ(emitter.GetFrameHeight(), 64.0f);

  zel::SRand(12345);
  effect.Start(1, 0.0f);
  const float dt = 1.0f / 60.0f;
  std::map<const CParticle*, SCarried> previous;
  int checked = 0, carried = 0, framesChecked = 0;
  for (int frame = 0; frame < 120; ++frame) {
    effect.Update(dt, nullptr);
    const std::vector<CParticle*>& live = emitter.GetLiveParticles();
    const size_t quads = static_cast<size_t>(emitter.GetQuadsWritten());
    ASSERT_EQ(quads, live.size());
    const std::vector<SVertex> vertices = Read<SVertex>(emitter.GetPositionBuffer(), quads * 6);
    const std::vector<uint32_t> normal = Read<uint32_t>(emitter.GetNormalColourBuffer(), quads * 6);
    const std::vector<uint32_t> overlay = Read<uint32_t>(emitter.GetOverlayColourBuffer(), quads * 6);
    ASSERT_EQ(vertices.size(), quads * 6);
    std::map<const CParticle*, SCarried> now;
    for (size_t i = 0; i < live.size(); ++i) {
      const CParticle& p = *live[i];
      SCOPED_TRACE("frame " + std::to_string(frame) + " particle " + std::to_string(i) + " age " + std::to_string(p.age));
      // The modifiers ran at the age the particle had before this frame's motion step.
      const float a = p.age - dt;
      const float r = a / p.life;
      // A flame's colour: pale yellow to deep red over its life.
      EXPECT_NEAR(p.red, 1.0f - 0.14f * r, 1e-5);
      EXPECT_NEAR(p.green, 0.82f - 0.62f * r, 1e-5);
      EXPECT_NEAR(p.blue, 0.36f - 0.31f * r, 1e-5);
      EXPECT_NEAR(p.opacity, p.startOpacity * (1.0f - r), 1e-5);
      EXPECT_NEAR(p.overlayOpacity, p.startOverlayOpacity * (1.0f - r), 1e-5);
      EXPECT_NEAR(p.scale.x, p.startScale.x * (1.0f - r), 1e-5);
      EXPECT_NEAR(p.scale.z, p.startScale.z * (1.0f - r), 1e-5);
      // The quad as written: its size, colours and frame.
      const SVertex* q = &vertices[i * 6];
      EXPECT_NEAR(Distance(q[0], q[4]), 64.0f * p.startScale.x * (1.0f - r), 1e-3);
      EXPECT_NEAR(Distance(q[0], q[1]), 64.0f * p.startScale.z * (1.0f - r), 1e-3);
      auto channel = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xFFu; };
      EXPECT_EQ(normal[i * 6], (channel(p.opacity) << 24) | (channel(p.red) << 16) | (channel(p.green) << 8) |
                                   channel(p.blue));
      EXPECT_EQ(overlay[i * 6], (channel(p.overlayOpacity) << 24) | 0xFFFFFFu);
      // One frame every 0.25 s of age, looping over four; not checked right at a change.
      const float steps = p.age / 0.25f;
      if (std::fabs(steps - std::round(steps)) > 1e-3f) {
        const int drawn = (p.textureFrame + static_cast<int>(std::floor(steps))) % 4;
        EXPECT_EQ(p.textureFrame + p.frameOffset, drawn);
        EXPECT_NEAR(q[0].u, drawn / 4.0f, 1e-6);
        ++framesChecked;
      }
      ++checked;
      // Speed and spin go on from the last frame: the flame's rise of 150 a second in Z, then
      // the drag.
      const auto last = previous.find(&p);
      if (last != previous.end() && last->second.age < p.age) {
        const float vx = last->second.speedX, vz = last->second.speedZ + 150.0f * dt;
        const float speed = std::sqrt(vx * vx + p.speed.y * p.speed.y + vz * vz);
        EXPECT_NEAR(p.speed.x, vx - vx * speed * p.resistance * dt, 1e-3);
        EXPECT_NEAR(p.speed.z, vz - vz * speed * p.resistance * dt, 1e-3);
        EXPECT_NEAR(p.rotation, last->second.rotation + p.rotationRate * dt, 1e-4);
        ++carried;
      }
      now[&p] = SCarried{p.age, p.speed.x, p.speed.z, p.rotation};
    }
    previous.swap(now);
  }
  // Enough of the run was seen: particles of every age and many frame changes.
  EXPECT_GT(checked, 4000);
  EXPECT_GT(carried, 3500);
  EXPECT_GT(framesChecked, 3500);
}

}  // namespace
