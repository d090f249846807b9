// The point particle renderer on the recording device: the empty system, the full pool, the
// life rule, the vertex colour, frame strip and size rules, the six vertices of one particle
// byte for byte, the one draw, and Init's failures with their messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CountingManagers.h"
#include "EffectsFixture.h"
#include "effects/PointsSystem.h"
#include "support/TgaWriter.h"

using Vec3 = zelmath::Vec3<float>;

namespace {

// Fixture for the point renderer tests. It puts a lock-counting buffer manager and a small texture
// in place before a test builds its PointsSystem, so a test can tell a skipped lock from a real
// one and can read back the vertices the system wrote.
class PointsSystemTest : public effects_test::CEffectsTest {
 protected:
  // The base SetUp must come first, since it provides the render device and data folder used here.
  // The opaque white spark.tga lets Init get past its texture check.
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_buffers = effects_test::InstallCountingBuffers(*m_render);
    ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / "spark.tga", 4, 4, [](int, int) { return 0xFFFFFFFFu; }));
    m_info.SetTexture(L"spark.tga");
  }
  // The vertices the buffer holds now (the lock is not counted).
  std::vector<SPointVertex> Vertices(PointsSystem& system) {
    void* bits = nullptr;
    zelcore::CVertexBuffer& buffer = system.GetVertexBuffer();
    // Sized for the whole pool, not only the live particles. If the lock fails, the vector still
    // has this length but holds default vertices, so a size check alone does not prove that the
    // read worked.
    std::vector<SPointVertex> out(buffer.GetNumElements());
    const int locks = m_buffers->locks;
    if (buffer.Lock(&bits, 0) && bits) {
      std::memcpy(out.data(), bits, out.size() * sizeof(SPointVertex));
      buffer.Unlock();
    }
    // Puts the count back so that a later comparison sees only the locks made by the system
    // itself.
    m_buffers->locks = locks;
    return out;
  }

  effects_test::CCountingBuffers* m_buffers = nullptr;
  // Googletest builds a new fixture for each test, so a changed MaxCount or LifeTime does not
  // reach the next one. Changes must be made before Init is called with it.
  SPointsSystemInfo m_info;
};

// Constant callbacks that ignore their argument, so the expected frame and size do not depend on a
// particle's age.
int FrameThree(float) { return 3; }
float SizeSeven(float) { return 7.0f; }

}  // namespace

TEST_F(PointsSystemTest, WithoutLiveParticlesNothingIsLockedOrDrawn) {
  PointsSystem system;
  ASSERT_EQ(system.Init(m_info), 1) << Log();
  // Both counts are taken after Init, so whatever it locks while preparing the buffer is left out.
  const int locks = m_buffers->locks;
  const int draws = CountCalls("DrawPrimitive");
  ASSERT_EQ(m_render->BeginRender(), 1);
  system.UpdateParticles(0.1f);
  system.FillVertexBuffer();
  EXPECT_EQ(system.Render(), 0);
  EXPECT_EQ(m_render->EndRender(), 1);
  EXPECT_EQ(m_buffers->locks, locks);
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws);
}

TEST_F(PointsSystemTest, AFullPoolDropsTheNewParticleAndTheLastIsTheNewestLive) {
  m_info.MaxCount = 2;
  PointsSystem system;
  ASSERT_EQ(system.Init(m_info), 1) << Log();
  system.AddParticle(Vec3(1, 0, 0), Vec3(), 0, 0);
  system.AddParticle(Vec3(2, 0, 0), Vec3(), 0, 0);
  system.AddParticle(Vec3(3, 0, 0), Vec3(), 0, 0);
  EXPECT_EQ(system.GetCountLive(), 2);
  ASSERT_NE(system.GetLastParticle(), nullptr);
  EXPECT_EQ(system.GetLastParticle()->Position, Vec3(2, 0, 0));
}

TEST_F(PointsSystemTest, AParticleDiesOnlyOnceItsAgeIsGreaterThanItsLifeTime) {
  struct SCase {
    float lifeTime, startAge, dt;
    int frames;
    int alive;
  };
  // The steps are sums of powers of two, which floats hold exactly: 0.5 + 0.5 and four times 0.25
  // both give exactly 1.0. The boundary is thus really met, and a greater-or-equal test in the
  // system would fail the first and third rows.
  const SCase cases[] = {
      {1.0f, 0.5f, 0.5f, 1, 1},    // age equals the life time: survives
      {1.0f, 0.5f, 0.5f, 2, 0},    // one frame more: gone
      {1.0f, 0.0f, 0.25f, 4, 1},   // exactly 1.0 after four quarter steps
      {0.0f, 5.0f, 10.0f, 20, 1},  // a life time of 0 never ends
  };
  for (const SCase& c : cases) {
    m_info.LifeTime = c.lifeTime;
    PointsSystem system;
    ASSERT_EQ(system.Init(m_info), 1) << Log();
    system.AddParticle(Vec3(), Vec3(), c.startAge, 0);
    for (int i = 0; i < c.frames; ++i) system.UpdateParticles(c.dt);
    EXPECT_EQ(system.GetCountLive(), c.alive) << c.lifeTime << " " << c.frames;
    // With a life time of 0 the age is not advanced at all: it is still 5 after twenty steps of
    // 10.
    if (c.lifeTime == 0.0f) {
      EXPECT_EQ(system.GetParticle(0)->Age, c.startAge);
    }
  }
}

TEST_F(PointsSystemTest, VertexColourFrameStripAndHalfSizes) {
  // One particle at the origin facing up (Dir (0, 0, 1), right axis (-1, 0, 0)): vertex 0 is
  // its top left corner, vertex 2 its bottom right.
  struct SCase {
    float alpha;
    float width, height;
    bool sizeFunc, frameFunc;
    uint32_t color;
    float x0, z0, x2, z2;  // vertices 0 and 2
    float u0, u2;
  };
  // Sizes are half extents, so a height of 3 spans z from 3 to -3. A width or height of zero or
  // less falls back on its own. Alpha scales the colour's top byte and the fraction is cut: 0x55
  // is 85, half is 42.5, stored as 42 or 0x2A. Frame 3 of 8 covers u from 3/8 to 4/8; without a
  // frame function u runs from 0 to 1 even though CountFrames is 8.
  const SCase cases[] = {
      {1.0f, -5, -5, false, false, 0x55FFFFFF, -5, 5, 5, -5, 0, 1},
      {-0.5f, -5, -5, false, false, 0x00FFFFFF, -5, 5, 5, -5, 0, 1},  // negative alpha: byte 0
      {0.5f, 0, 3, false, false, 0x2AFFFFFF, -5, 3, 5, -3, 0, 1},     // width 0 falls back to Size
      {1.0f, 9, 3, true, false, 0x55FFFFFF, -7, 7, 7, -7, 0, 1},      // the size function wins
      {1.0f, -5, -5, false, true, 0x55FFFFFF, -5, 5, 5, -5, 0.375f, 0.5f},  // frame 3 of 8
  };
  for (const SCase& c : cases) {
    m_info.CountFrames = 8;
    m_info.SizeFunc = c.sizeFunc ? &SizeSeven : nullptr;
    m_info.FrameFunc = c.frameFunc ? &FrameThree : nullptr;
    PointsSystem system;
    ASSERT_EQ(system.Init(m_info), 1) << Log();
    system.SetAlpha(c.alpha);
    system.AddParticle(Vec3(), Vec3(), 0, 0);
    // Set on the live particle after it is added, since FillVertexBuffer reads the sizes from
    // there.
    system.GetLastParticle()->Width = c.width;
    system.GetLastParticle()->Height = c.height;
    system.FillVertexBuffer();
    const std::vector<SPointVertex> v = Vertices(system);
    ASSERT_GE(v.size(), 6u);
    EXPECT_EQ(v[0].color, c.color) << c.alpha;
    EXPECT_FLOAT_EQ(v[0].x, c.x0);
    EXPECT_FLOAT_EQ(v[0].z, c.z0);
    EXPECT_FLOAT_EQ(v[2].x, c.x2);
    EXPECT_FLOAT_EQ(v[2].z, c.z2);
    EXPECT_FLOAT_EQ(v[0].u, c.u0);
    EXPECT_FLOAT_EQ(v[2].u, c.u2);
  }
}

TEST_F(PointsSystemTest, OneParticlesSixVerticesByteForByteAndOneDraw) {
  m_info.MaxCount = 3;
  PointsSystem system;
  ASSERT_EQ(system.Init(m_info), 1) << Log();
  // The fresh buffer: grey, u 0 on vertices 0, 1, 5 and v 0 on vertices 0, 4, 5.
  std::vector<SPointVertex> fresh = Vertices(system);
  // Six vertices for each of the 3 pool places, already written by Init before any particle
  // exists.
  ASSERT_EQ(fresh.size(), 18u);
  EXPECT_EQ(fresh[7].color, 0x88888888u);
  // Dir turned a quarter: up (1, 0, 0), right (0, 0, 1).
  system.AddParticle(Vec3(10, 2, 20), Vec3(), 0, 0);
  system.GetLastParticle()->Dir = Vec3(1, 0, 0);
  system.GetLastParticle()->Width = 2;
  system.GetLastParticle()->Height = 4;
  system.GetLastParticle()->Color = 0x80102030;
  system.AddParticle(Vec3(), Vec3(), 0, 0);
  system.FillVertexBuffer();
  // With half width 2 and half height 4, vertex 0 is the position plus 2 along right and 4 along
  // up: (10 + 4, 2, 20 + 2). Vertex 2 subtracts both, giving (6, 2, 18). Vertices 3 and 5 repeat 2
  // and 0, as the two triangles share that diagonal.
  const SPointVertex expected[6] = {
      {14, 2, 22, 0x80102030, 0, 0}, {6, 2, 22, 0x80102030, 0, 1}, {6, 2, 18, 0x80102030, 1, 1},
      {6, 2, 18, 0x80102030, 1, 1},  {14, 2, 18, 0x80102030, 1, 0}, {14, 2, 22, 0x80102030, 0, 0},
  };
  const std::vector<SPointVertex> v = Vertices(system);
  // Stricter than the loop below, as even a minus zero in place of zero fails here; the loop names
  // the vertex that differs.
  EXPECT_EQ(std::memcmp(v.data(), expected, sizeof(expected)), 0);
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(v[j].x, expected[j].x) << j;
    EXPECT_EQ(v[j].z, expected[j].z) << j;
  }

  ASSERT_EQ(m_render->BeginRender(), 1);
  const int draws = CountCalls("DrawPrimitive");
  EXPECT_EQ(system.Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 1);
  // Triangle list, from vertex 0, 4 triangles: two for each of the two live particles, not the 6
  // of the full pool.
  EXPECT_EQ(CountCalls("DrawPrimitive(4, 0, 4)"), 1);
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(PointsSystemTest, InitFailuresAreLoggedWithTheirTexts) {
  {
    SPointsSystemInfo missing;
    missing.SetTexture(L"none.tga");
    PointsSystem system;
    EXPECT_EQ(system.Init(missing), 0);
    EXPECT_EQ(LogCount("No find texture for PointsSystem"), 1) << Log();
  }
  {
    SPointsSystemInfo tooLong;
    // The limit is 99 characters, extension included: 96 plus the 4 of ".tga" is refused just as
    // 100 letters are.
    EXPECT_FALSE(tooLong.SetTexture(std::wstring(100, L'a').c_str()));
    EXPECT_TRUE(tooLong.SetTexture(std::wstring(99, L'a').c_str()));
    EXPECT_FALSE(tooLong.SetTexture((std::wstring(96, L'a') + L".tga").c_str()));
    PointsSystem system;
    EXPECT_EQ(system.Init(tooLong), 0);
    // The log adds up over the whole test, so this second failure brings the count to 2.
    EXPECT_EQ(LogCount("No find texture for PointsSystem"), 2) << Log();
    ASSERT_EQ(m_render->BeginRender(), 1);
    const int draws = CountCalls("DrawPrimitive");
    // After a failed Init the system can still be called: the particle is dropped and Render
    // issues no draw.
    system.AddParticle(Vec3(), Vec3(), 0, 0);
    system.Render();
    EXPECT_EQ(system.GetCountLive(), 0);
    EXPECT_EQ(CountCalls("DrawPrimitive"), draws);
    EXPECT_EQ(m_render->EndRender(), 1);
  }
  {
    // The texture in m_info is valid, so Init gets as far as creating the buffer and fails there.
    // The flag stays set, so a block added after this one would need to clear it first.
    m_buffers->failCreate = true;
    PointsSystem system;
    EXPECT_EQ(system.Init(m_info), 0);
    EXPECT_EQ(LogCount("reate vertex buffer for particle."), 1) << Log();
  }
}
