// Texture particles drawn on the recording device: the quads written into the emitter's
// buffers (size from the strip's frames, u of a frame, flip, rotation, pivot), the passes
// drawn, the depth offsets of quads and passes across two emitters, and the count of drawn
// particles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ParticleFixture.h"
#include "particles/BasicEmitter.h"
#include "particles/RenderParticleCount.h"
#include "platform/d3d9/D3D9Testing.h"

namespace {

using namespace ParticleEngine;
using particles_test::EffectFile;
using particles_test::TextureEmitter;

// Must match the emitter's position buffer byte for byte, five floats or 20 bytes a vertex,
// because Vertices casts the locked memory straight to it.
struct SVertex {
  float x, y, z, u, v;
};

// The vertices of the emitter's position buffer, as its last update wrote them.
std::vector<SVertex> Vertices(const CBasicEmitter& emitter) {
  zelcore::CVertexBuffer buffer = emitter.GetPositionBuffer();
  void* bytes = nullptr;
  std::vector<SVertex> out;
  // A failed lock gives an empty list, which the callers' size checks then report.
  if (!buffer.Lock(&bytes, 0)) return out;
  const SVertex* vertices = static_cast<const SVertex*>(bytes);
  // Six vertices a quad, two triangles without shared corners. Only the quads written are copied,
  // so the unused rest of the buffer stays out.
  out.assign(vertices, vertices + 6 * emitter.GetQuadsWritten());
  buffer.Unlock();
  return out;
}

// Colours lie in buffers apart from the positions, one 32-bit value a vertex. The caller's count
// is not checked against the buffer's size, so it must not go beyond it.
std::vector<uint32_t> Colours(const zelcore::CVertexBuffer& source, int count) {
  zelcore::CVertexBuffer buffer = source;
  void* bytes = nullptr;
  std::vector<uint32_t> out;
  if (!buffer.Lock(&bytes, 0)) return out;
  out.assign(static_cast<const uint32_t*>(bytes), static_cast<const uint32_t*>(bytes) + count);
  buffer.Unlock();
  return out;
}

class ParticleDrawingTest : public particles_test::CParticleTest {
 protected:
  // One particle released at the origin and written by one update.
  std::unique_ptr<CParticleEffect> One(const std::string& settings) {
    // The number gives each call its own folder, so the rows of one test do not overwrite each
    // other's files. TicksPerSecond stands ahead of the fixture's 20 and so wins.
    auto effect = Load("one" + std::to_string(m_count++),
                       EffectFile(TextureEmitter("<TicksPerSecond Value=\"1\"/>" + settings, "ParticlesCount=\"1\"")));
    if (effect) {
      // The short update is enough to release the particle and write its quad. Null comes back
      // when the load failed; Load has already recorded the failure by then.
      effect->Start(1, 0.0f);
      effect->Update(0.01f, nullptr);
    }
    return effect;
  }
  const std::vector<std::string>& Calls() { return *zeld3d9::RecordedCalls(m_render->GetDevice()); }
  // The world transform's Y translation in force at each DrawPrimitive.
  std::vector<float> DrawDepths() {
    // Goes through the calls in order and carries the latest world translation along, since a
    // transform stays in force for every draw until the next one is set.
    std::vector<float> depths;
    float current = 0.0f;
    for (const std::string& call : Calls()) {
      // 256 is Direct3D's world transform. The prefix is 19 characters long, which is where the
      // first matrix number is looked for below.
      if (call.rfind("SetTransform(256, [", 0) == 0) {
        std::vector<float> m(16, 0.0f);
        const char* p = call.c_str() + 19;
        for (float& value : m) {
          while (*p == ' ' || *p == '|') ++p;
          char* end = nullptr;
          // strtof leaves end at the first character it did not use, so each number starts the
          // search for the next; blanks and row bars are skipped before it.
          value = std::strtof(p, &end);
          p = end;
        }
        // Direct3D matrices are stored by rows with the translation in the fourth, so x, y and z
        // are elements 12, 13 and 14.
        current = m[13];
      }
      if (call.rfind("DrawPrimitive(", 0) == 0) depths.push_back(current);
    }
    return depths;
  }
  int m_count = 0;
};

TEST_F(ParticleDrawingTest, QuadsTakeTheirSizeFrameFlipRotationAndPivot) {
  struct SQuad {
    const char* name;
    std::string settings;
    float u0, u1;
    // Vertex 0 (width and height side +) relative to the particle.
    float x0, z0;
  };
  const float pi2 = 1.5707964f;
  // The strip is 256 wide with four frames of 64 by 16. Frame 2 runs from 2/4 to 3/4 in u, and 9
  // is held at the last frame, 3/4 to 1. Without rotation the height lies along X and the width
  // along Z, so a centred quad has vertex 0 at (8, 32).
  const SQuad rows[] = {
      {"frame 2 of 4", "<ParticleCadr Value=\"2\"/>", 0.5f, 0.75f, 8.0f, 32.0f},
      {"frame 2 flipped", "<ParticleCadr Value=\"2\"/><FlipTexture Value=\"true\"/>", 0.75f, 0.5f, 8.0f, 32.0f},
      {"frame beyond the strip", "<ParticleCadr Value=\"9\"/>", 0.75f, 1.0f, 8.0f, 32.0f},
      {"rotation pi/2: width along -X", "<ReleaseRotation Value=\"" + std::to_string(pi2) + "\"/>", 0.0f, 0.25f,
       -32.0f, 8.0f},
      {"pivot (w, 0): the particle at the quad's edge", "<OpornPointParticle X=\"32\" Y=\"0\"/>", 0.0f, 0.25f, 8.0f,
       0.0f},
      {"scale 2 on X", "<ReleaseScale><Value X=\"2\" Y=\"1\" Z=\"1\"/></ReleaseScale>", 0.0f, 0.25f, 8.0f, 64.0f},
  };
  for (const SQuad& row : rows) {
    SCOPED_TRACE(row.name);
    auto effect = One(row.settings);
    ASSERT_TRUE(effect);
    const CBasicEmitter& emitter = *(*effect)[0];
    EXPECT_FLOAT_EQ(emitter.GetFrameWidth(), 64.0f);
    const std::vector<SVertex> v = Vertices(emitter);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0].x, row.x0, 1e-4f);
    EXPECT_NEAR(v[0].z, row.z0, 1e-4f);
    // Vertices 0, 1, 5 take u0; 2, 3, 4 take u1; v stays as the buffer was made.
    for (int k : {0, 1, 5}) EXPECT_FLOAT_EQ(v[k].u, row.u0) << k;
    for (int k : {2, 3, 4}) EXPECT_FLOAT_EQ(v[k].u, row.u1) << k;
    EXPECT_EQ(v[0].v, 0.0f);
    EXPECT_EQ(v[1].v, 1.0f);
    EXPECT_EQ(v[4].v, 0.0f);
    // The quad spans 64 across its width axis and 16 across its height axis.
    float across = 0.0f;
    // The largest distance between two vertices is the diagonal, which rotation, flip and pivot
    // leave alone: hypot(64, 16) is about 65.97, and with the width doubled hypot(128, 16) is
    // about 129.
    for (const SVertex& a : v) {
      for (const SVertex& b : v) across = std::max(across, std::hypot(a.x - b.x, a.z - b.z));
    }
    // Only the scale row contains this text; the pivot's X is 32 and does not match. A new row
    // with an X of 2 would be taken as scaled too.
    const float widthScale = row.settings.find("X=\"2\"") != std::string::npos ? 2.0f : 1.0f;
    EXPECT_NEAR(across, std::hypot(64.0f * widthScale, 16.0f), 1e-3f);
  }
}

TEST_F(ParticleDrawingTest, PassesDrawnByOpacityAndTheirColours) {
  struct SPass {
    const char* name;
    const char* settings;
    int draws;
    uint32_t normal, overlay;
  };
  // Opacity becomes the top byte of the colour, cut off and not rounded: 0.5 * 255 = 127.5 gives
  // 7F, 0.005 * 255 = 1.275 gives 01. The faint row shows that a pass can be left out although its
  // alpha byte is not 0.
  const SPass rows[] = {
      {"normal only", "<ReleaseOpacityNormal Value=\"1\"/>", 1, 0xFFFFFFFFu, 0x00FFFFFFu},
      {"both", "<ReleaseOpacityOverlay Value=\"0.5\"/>", 2, 0xFFFFFFFFu, 0x7FFFFFFFu},
      {"too faint for either", "<ReleaseOpacityNormal Value=\"0.005\"/>", 0, 0x01FFFFFFu, 0x00FFFFFFu},
      {"half opaque", "<ReleaseOpacityNormal Value=\"0.5\"/>", 1, 0x7FFFFFFFu, 0x00FFFFFFu},
  };
  for (const SPass& row : rows) {
    SCOPED_TRACE(row.name);
    auto effect = One(row.settings);
    ASSERT_TRUE(effect);
    const CBasicEmitter& emitter = *(*effect)[0];
    EXPECT_EQ(Colours(emitter.GetNormalColourBuffer(), 6), std::vector<uint32_t>(6, row.normal));
    EXPECT_EQ(Colours(emitter.GetOverlayColourBuffer(), 6), std::vector<uint32_t>(6, row.overlay));
    // Cleared after loading and updating, so the counts below cover this one draw only.
    zeld3d9::ClearRecordedCalls(m_render->GetDevice());
    ClearGlobalCountRenderParticles();
    EXPECT_EQ(Draw(*effect), 0);
    // Type 4 is a triangle list: from vertex 0, two triangles, which is one quad.
    EXPECT_EQ(CountCalls("DrawPrimitive(4, 0, 2)"), row.draws);
    EXPECT_EQ(GetGlobalCountRenderParticles(), row.draws);
  }
}

TEST_F(ParticleDrawingTest, TwoEmittersOfThreeLayerTheirQuadsAndPassesAlongDepth) {
  const std::string three = "<ParticlesPerTick Value=\"3\"/><TicksPerSecond Value=\"1\"/>";
  for (bool overlay : {false, true}) {
    SCOPED_TRACE(overlay ? "the first with an overlay pass" : "no overlay pass");
    const std::string first = three + (overlay ? "<ReleaseOpacityOverlay Value=\"1\"/>" : "");
    auto effect = Load(std::string("pair") + (overlay ? "1" : "0"),
                       EffectFile(TextureEmitter(first, "ParticlesCount=\"3\"") + TextureEmitter(three, "ParticlesCount=\"3\"")));
    ASSERT_TRUE(effect);
    effect->Start(1, 0.0f);
    effect->Update(0.01f, nullptr);
    std::vector<float> depths;
    for (int e = 0; e < 2; ++e) {
      const std::vector<SVertex> v = Vertices(*(*effect)[e]);
      // Stops here on any other size, because the loop below indexes up to vertex 17.
      ASSERT_EQ(v.size(), 18u);
      for (int q = 0; q < 3; ++q) {
        for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(v[q * 6 + k].y, v[q * 6].y);
        depths.push_back(v[q * 6].y);
      }
    }
    // Quads lie 0.01 apart, so without an overlay the second emitter starts at 3 * 0.01 = 0.03.
    // With one, the first emitter's quads are drawn again 0.04 higher, at 0.04 to 0.06, and the
    // second emitter starts above them at 0.09.
    const std::vector<float> expected = overlay ? std::vector<float>{0, 0.01f, 0.02f, 0.09f, 0.10f, 0.11f}
                                                : std::vector<float>{0, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(depths[i], expected[i], 1e-5f) << i;

    zeld3d9::ClearRecordedCalls(m_render->GetDevice());
    ClearGlobalCountRenderParticles();
    Draw(*effect);
    // Each pass draws an emitter's three quads in one call of six triangles; the overlay adds a
    // third call.
    EXPECT_EQ(CountCalls("DrawPrimitive(4, 0, 6)"), overlay ? 3 : 2);
    const std::vector<float> drawn = DrawDepths();
    ASSERT_EQ(drawn.size(), overlay ? 3u : 2u);
    if (overlay) {
      // The first two draws are the first emitter's normal and overlay passes. They share one
      // vertex buffer, so the world transform has to lift the second.
      EXPECT_NEAR(drawn[1] - drawn[0], 0.04f, 1e-5f);
    }
    // The count of drawn particles: both passes count; the next frame starts again.
    EXPECT_EQ(GetGlobalCountRenderParticles(), overlay ? 9 : 6);
    ClearGlobalCountRenderParticles();
    EXPECT_EQ(GetGlobalCountRenderParticles(), 0);
    // Clearing moves the running count into the last frame's before it goes to 0: 3 passes of 3
    // particles make 9, 2 passes make 6.
    EXPECT_EQ(GetGlobalCountRenderParticlesLastFrame(), overlay ? 9 : 6);
  }
}

// A device lost and reset with an effect loaded: the frames resume and its quads are drawn from
// buffers that still hold them.
TEST_F(ParticleDrawingTest, ALostDeviceIsResetAndTheEffectDrawsAgain) {
  auto effect = One("");
  ASSERT_TRUE(effect);
  const std::vector<SVertex> before = Vertices(*(*effect)[0]);
  ASSERT_TRUE(zeld3d9::ForceDeviceLost(m_render->GetDevice(), 1));
  int begun = 0;
  // BeginRender may need several tries until the device is back. The limit of five makes a device
  // that never returns fail the test instead of hanging it, and EndRender is called only for a
  // frame that did begin.
  for (int frame = 0; frame < 5 && begun != 1; ++frame) {
    begun = m_render->BeginRender();
    if (begun == 1) m_render->EndRender();
  }
  ASSERT_EQ(begun, 1) << Log();
  const std::vector<SVertex> after = Vertices(*(*effect)[0]);
  ASSERT_EQ(after.size(), before.size());
  // Compares v because updates do not write it: a buffer made anew without its starting contents
  // would show here and would not be mended by the next update.
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].v, before[i].v) << i;
  effect->Update(0.01f, nullptr);
  zeld3d9::ClearRecordedCalls(m_render->GetDevice());
  EXPECT_EQ(Draw(*effect), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive(4, 0, 2)"), 1);
}

}  // namespace
