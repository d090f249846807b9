// Emitter states of the catalogue particle system: instance numbers and their per-instance
// arrays, bursts from the emitter timeline, the particles of a burst, the choice of a
// particle move, particle timelines that end or loop, and the reference count at Release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/catalogue/ParticleEmiterState.h"
#include "support/TestSupport.h"

namespace {

using zelgame::CParticleEmiterState;

class CatalogueStateTest : public ::testing::Test {
 protected:
  CatalogueStateTest() : m_dir("catalogue_state") {
    zelcore::InitDebugSystem("", moru_test::Wide(m_dir.Path()).c_str(), L"log.html");
  }
  ~CatalogueStateTest() override { zelcore::GetDebugSystem("").StopLogging(); }
  // Loads `state` from one EmiterParameters element.
  void Load(CParticleEmiterState& state, const char* xml) {
    zelxml::TiXmlDocument doc;
    doc.Parse(xml);
    ASSERT_EQ(state.Load(doc.RootElement()), 1) << xml;
  }
  std::string Log() const { return moru_test::ReadFile(m_dir / "log.html"); }

  moru_test::CScratchDir m_dir;
};

const char kOneSecondBurst[] = R"(<EmiterParameters Name="Burst">
  <Add Name="three" b="3" Move="none"><Impulse y="1" b="2"/><Index dt="1"/></Add>
  <Move>
    <Emiter><Time b="1"><Add Name="three"/></Time></Emiter>
    <Particles Name="a"><Time b="1"/></Particles>
    <Particles Name="def"><Time b="0.5"/><Loop/></Particles>
    <Particles Name="still"/>
  </Move>
</EmiterParameters>)";

TEST_F(CatalogueStateTest, InstancesAreReusedFromTheLowestAndShrinkFromTheEnd) {
  CParticleEmiterState state;
  Load(state, kOneSecondBurst);
  EXPECT_EQ(state.AddRef(), 0);
  EXPECT_EQ(state.AddRef(), 1);
  state.Start(0);
  state.PushTime(0, 0.4f);
  float consumed = 0;
  EXPECT_EQ(state.Calculate(0, consumed), 0u);
  EXPECT_NEAR(state.Timeline().Cursor(0)->time, 0.4f, 1e-6f);
  state.SubRef(0);
  EXPECT_EQ(state.InstanceSlots(), 2u);  // number 1 is still in use
  EXPECT_EQ(state.AddRef(), 0);
  EXPECT_EQ(state.Timeline().Cursor(0)->time, 0.0f);  // restarted on reuse
  state.SubRef(1);
  state.SubRef(0);
  state.SubRef(0);  // given back twice: nothing
  EXPECT_EQ(state.RefCount(), 0);
  EXPECT_EQ(state.InstanceSlots(), 0u);
  EXPECT_EQ(state.Generators()[0].remaining.size(), 0u);
  EXPECT_EQ(state.Generators()[0].impulse.Get(0), zelmath::Vec3<float>());
  EXPECT_EQ(state.Timeline().Cursor(0), nullptr);
  EXPECT_EQ(state.AddTrack().Current(0), -1);
  EXPECT_EQ(state.PosTrack().Instance(0), nullptr);
  // Particle instances alike, per move.
  EXPECT_EQ(state.AddPartRef(0), 0);
  EXPECT_EQ(state.AddPartRef(0), 1);
  EXPECT_EQ(state.AddPartRef(7), -1);
  state.SubPartRef(1, 0);
  state.SubPartRef(0, 0);
  EXPECT_EQ(state.Moves()[0].inUse.size(), 0u);
  EXPECT_EQ(state.Moves()[0].timeline.Cursor(0), nullptr);
}

TEST_F(CatalogueStateTest, AOneSecondFrameBurstsOnTheThirdPushThenIsOver) {
  CParticleEmiterState state;
  Load(state, kOneSecondBurst);
  const int i = state.AddRef();
  state.Start(i);
  float consumed = -1;
  for (int push = 0; push < 2; ++push) {
    state.PushTime(i, 0.4f);
    EXPECT_EQ(state.Calculate(i, consumed), 0u) << push;
    EXPECT_FALSE(state.IsAddParticle(i));
  }
  state.PushTime(i, 0.4f);
  ASSERT_EQ(state.Calculate(i, consumed), zelgame::PP_RESULT_BURST);
  EXPECT_NEAR(consumed, 0.2f, 1e-5f);
  // Three particles, each prepared: the impulse and a stepped frame index.
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(state.IsAddParticle(i)) << n;
    zelmath::Vec3<float> impulse;
    ASSERT_TRUE(state.GetAddParticleImpulse(i, impulse));
    EXPECT_EQ(impulse, zelmath::Vec3<float>(0, 2, 0));
    zelmath::Vec3<float> delta;
    EXPECT_FALSE(state.GetAddParticleDeltaPos(i, delta));
    int pos = 0;
    EXPECT_FALSE(state.GetAddParticlePos(i, pos));
    EXPECT_EQ(pos, -1);
  }
  EXPECT_FALSE(state.IsAddParticle(i));
  // The generator's move "none" is no move: "def" (number 1) takes its particles.
  EXPECT_EQ(state.GetAddParticleIndexMove(i), 1);
  EXPECT_EQ(state.Calculate(i, consumed), zelgame::PP_RESULT_OVER);
  EXPECT_EQ(state.Calculate(9, consumed), zelgame::PP_RESULT_OVER);
  state.SubRef(i);
}

TEST_F(CatalogueStateTest, AGeneratorTrackWithNoNextChangeKeepsItsGenerator) {
  // Frame 0 starts on G (3 particles), frame 1 names H (5); no loop. The end of frame 0 moves
  // the track on to H; the end of the last frame has no change after it, so H bursts again.
  CParticleEmiterState state;
  Load(state, R"(<EmiterParameters Name="TwoFrames">
    <Add Name="G" b="3"/><Add Name="H" b="5"/>
    <Move><Emiter><Time b="1" start="1"><Add Name="G"/></Time><Time b="1"><Add Name="H"/></Time></Emiter>
      <Particles Name="def"><Time b="1"/></Particles></Move>
    </EmiterParameters>)");
  const int i = state.AddRef();
  state.Start(i);
  std::vector<int> bursts;
  float consumed = 0;
  for (int push = 0; push < 3; ++push) {
    state.PushTime(i, 0.75f);
    while (state.Calculate(i, consumed) == zelgame::PP_RESULT_BURST) {
      int particles = 0;
      while (state.IsAddParticle(i)) ++particles;
      bursts.push_back(particles);
    }
  }
  EXPECT_EQ(bursts, std::vector<int>({5, 5}));
  EXPECT_EQ(state.Calculate(i, consumed), zelgame::PP_RESULT_OVER);
  state.SubRef(i);
}

TEST_F(CatalogueStateTest, AnUnknownMoveWithoutDefFallsToTheFirst) {
  CParticleEmiterState state;
  Load(state, R"(<EmiterParameters Name="NoDef"><Add Move="zzz"/>
    <Move><Emiter><Time b="0"><Add Name="Default"/></Time></Emiter><Particles Name="a"/><Particles Name="b"/></Move>
    </EmiterParameters>)");
  const int i = state.AddRef();
  state.Start(i);
  state.PushTime(i, 0.1f);
  float consumed = 0;
  ASSERT_EQ(state.Calculate(i, consumed), zelgame::PP_RESULT_BURST);
  EXPECT_EQ(state.GetAddParticleIndexMove(i), 0);
  EXPECT_EQ(state.MoveNumber(L"b"), 1);
  state.SubRef(i);
}

TEST_F(CatalogueStateTest, ParticleTimelinesEndOrLoop) {
  CParticleEmiterState state;
  Load(state, kOneSecondBurst);
  struct {
    int move;
    float age;
    bool over;
  } cases[] = {{2, 0.0f, true},    // no Time at all: over at once
               {0, 0.5f, false},   // inside its one second
               {0, 1.5f, true},    // past it
               {1, 100.0f, false}};  // endless loop: never over
  for (const auto& c : cases) {
    const int p = state.AddPartRef(c.move);
    state.StartParticle(p, c.move);
    const uint32_t word = state.PartSetTime(p, c.move, c.age);
    EXPECT_EQ((word & zelgame::PP_RESULT_OVER) != 0, c.over) << c.move << " at " << c.age;
    EXPECT_EQ(word & zelgame::PP_RESULT_INDEX_RUNNING, 0u);  // no frame-index timeline
    state.SubPartRef(p, c.move);
  }
  EXPECT_EQ(state.PartSetTime(0, 5, 1.0f), 0u);
}

TEST_F(CatalogueStateTest, ReleaseWithLiveEmittersLogsOnceAndEmpties) {
  CParticleEmiterState state;
  Load(state, kOneSecondBurst);
  state.AddRef();
  state.AddRef();
  state.Release();
  const std::string log = Log();
  const std::string line = "Release. RefCount > 0 Name = Burst";
  const size_t at = log.find(line);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(line, at + 1), std::string::npos);
  EXPECT_EQ(state.RefCount(), 0);
  EXPECT_TRUE(state.Generators().empty());
  EXPECT_TRUE(state.Moves().empty());
  EXPECT_EQ(state.Timeline().KeyCount(), 0u);
  EXPECT_EQ(state.GetName(), L"Burst");
}

}  // namespace
