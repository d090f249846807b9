// The looping model and texture animations on the recording device: the phase mapped onto the
// frames forward and backward, the pause after a cycle, the frame and texture limits, the
// numbered names, and play, pause and stop.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ROAnimModelLoop.h"
#include "effects/ROAnimTextureLoop.h"
#include "mesh/SubMesh.h"
#include "support/TgaWriter.h"

namespace {

// Loop01 to Loop12 and a lone "Still", small quads.
std::string LoopModels() {
  std::string text = "kind ZELM\n";
  for (int i = 1; i <= 12; ++i) {
    char name[16];
    // "%.2d" pads to two digits, so 1 gives "Loop01" and 12 gives "Loop12", the names the loops
    // build for their frames.
    std::snprintf(name, sizeof name, "Loop%.2d", i);
    text += std::string("model ") + name + "\nsubmesh\n  quad 0 10 10 0 0\n";
  }
  // "Tex" has a texture of its own in its submesh, giving the texture loop a slot whose content it
  // can replace.
  return text + "model Still\nsubmesh\n  quad 0 10 10 0 0\nmodel Tex\nsubmesh\n  texture loop01.tga\n  quad 0 10 10 0 0\n";
}

template <class T>
HRESULT LoadFrom(T& object, const std::string& properties, const std::wstring& path) {
  // The document is destroyed on return, so the tests that follow use the object after its XML
  // element is gone.
  zelxml::TiXmlDocument document;
  document.Parse(properties.c_str());
  return object.Load(document.FirstChildElement(), path.c_str(), 0x10001);
}

class AnimLoopsTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("loops.zelm", LoopModels());
  }
  // The frame a draw at `phase` shows (-1 when nothing is drawn).
  int Drawn(CROAnimModelLoop& loop, float phase) {
    // The frame is read after Render and reported only if the draw count rose, so a pause that
    // hides the model gives -1 whatever the current frame is.
    loop.SetPhase(phase);
    const int draws = CountCalls("DrawPrimitive");
    loop.Render();
    return CountCalls("DrawPrimitive") > draws ? loop.GetCurrentFrame() : -1;
  }
  std::wstring m_file;
};

TEST_F(AnimLoopsTest, TheModelLoopMapsItsPhaseOntoTheFramesAndPausesAfterACycle) {
  CROAnimModelLoop forward;
  ASSERT_EQ(LoadFrom(forward, "<P NameModel='Loop' CountKadr='10' CountKadrSek='10'/>", m_file), 0);
  // Ten frames played at ten a second make one cycle a second, so in this test seconds and phase
  // advance by equal amounts.
  EXPECT_FLOAT_EQ(forward.GetRate(), 1.0f);
  for (int i = 0; i < 10; ++i) EXPECT_NE(forward.GetFrame(i), nullptr) << i;
  // 0.55 of ten frames is 5.5, which shows frame 5. Phase 1.0 would give index 10, one past the
  // end, and has to stay on frame 9.
  EXPECT_EQ(Drawn(forward, 0.55f), 5);
  EXPECT_EQ(Drawn(forward, 0.0f), 0);
  EXPECT_EQ(Drawn(forward, 1.0f), 9);

  CROAnimModelLoop backward;
  // With Napr at -1 the phase runs from 0 down to -1 and the frames from last to first: -0.05 lies
  // just after the start and shows frame 9, -0.95 lies near the end and shows frame 0.
  ASSERT_EQ(LoadFrom(backward, "<P NameModel='Loop' CountKadr='10' CountKadrSek='10' Napr='-1'/>", m_file), 0);
  EXPECT_EQ(Drawn(backward, -0.05f), 9);
  EXPECT_EQ(Drawn(backward, -0.95f), 0);

  // A 2 s pause at one cycle a second: the phase runs on to 3 with nothing drawn, then restarts
  // at the remainder.
  CROAnimModelLoop paused;
  ASSERT_EQ(LoadFrom(paused, "<P NameModel='Loop' CountKadr='10' CountKadrSek='10' TimeStop='2'/>", m_file), 0);
  EXPECT_FLOAT_EQ(paused.GetPauseLength(), 2.0f);
  paused.Update(1.5f, nullptr);
  EXPECT_EQ(Drawn(paused, paused.GetPhase()), -1);
  paused.Update(1.4f, nullptr);
  EXPECT_NEAR(paused.GetPhase(), 2.9f, 1e-5f);
  // 2.9 + 0.2 is 3.1; the cycle of 1 and the pause of 2 are taken off together, leaving 0.1.
  paused.Update(0.2f, nullptr);
  EXPECT_NEAR(paused.GetPhase(), 0.1f, 1e-5f);
  CROAnimModelLoop held;
  ASSERT_EQ(LoadFrom(held, "<P NameModel='Loop' CountKadr='10' CountKadrSek='10' TimeStop='2' StopRender='1'/>", m_file),
            0);
  EXPECT_EQ(Drawn(held, 2.0f), 9) << "the end frame stays in the pause";
}

TEST_F(AnimLoopsTest, TheModelLoopsNamesLimitsAndPlayStates) {
  CROAnimModelLoop single;
  ASSERT_EQ(LoadFrom(single, "<P NameModel='Still' CountKadr='1'/>", m_file), 0);
  EXPECT_NE(single.GetFrame(0), nullptr) << "one frame takes the name alone";

  CROAnimModelLoop many;
  // The 75 requested frames are cut to 60. Frame i takes the name numbered i + 1, so slot 12 asks
  // for Loop13, which the file lacks; the load still succeeds.
  ASSERT_EQ(LoadFrom(many, "<P NameModel='Loop' CountKadr='75' CountKadrSek='75'/>", m_file), 0);
  EXPECT_EQ(many.GetFrameCount(), 60);
  EXPECT_EQ(many.GetFrame(12), nullptr) << "frames missing from the file leave their slots empty";
  // The array is shorter than the frame count, so the second argument must bound how many names
  // are written.
  zel_string names[4];
  EXPECT_EQ(many.GetModelsNames(names, 4), 4);
  EXPECT_STREQ(names[3].str, L"Loop04");

  CROAnimModelLoop once;
  ASSERT_EQ(LoadFrom(once, "<P NameModel='Loop' CountKadr='10' CountKadrSek='10' Infinity='0'/>", m_file), 0);
  once.Update(0.5f, nullptr);
  EXPECT_EQ(once.GetPhase(), 0.0f);
  EXPECT_EQ(Drawn(once, 0.0f), 0) << "shows its first frame";

  CROAnimModelLoop loop;
  ASSERT_EQ(LoadFrom(loop, "<P NameModel='Loop' CountKadr='10' CountKadrSek='10'/>", m_file), 0);
  loop.Pause();
  loop.UnPause();
  loop.Update(0.5f, nullptr);
  EXPECT_EQ(loop.GetPhase(), 0.0f) << "UnPause resumes no loop";
  CROAnimModelLoop stopped;
  ASSERT_EQ(LoadFrom(stopped, "<P NameModel='Loop' CountKadr='10' CountKadrSek='10'/>", m_file), 0);
  // The phase is moved off zero first, so that the rewind done by Stop(0) can be seen.
  stopped.Update(0.3f, nullptr);
  stopped.Stop(0);
  EXPECT_EQ(stopped.GetPhase(), 0.0f);
  EXPECT_EQ(stopped.GetPlay(), 1);
  stopped.Stop(1);
  EXPECT_EQ(stopped.GetPlay(), 2);

  // An over-long name is refused, with a warning.
  CROAnimModelLoop longName;
  // A refused name does not fail the load: the slot stays empty, and two requested frames still
  // log a single warning.
  ASSERT_EQ(LoadFrom(longName, "<P NameModel='" + std::string(60, 'L') + "' CountKadr='2'/>", m_file), 0);
  EXPECT_EQ(longName.GetFrame(0), nullptr);
  EXPECT_EQ(LogCount("Model name too long"), 1);
}

TEST_F(AnimLoopsTest, TheTextureLoopWrapsAndSetsItsTexture) {
  for (int i = 1; i <= 4; ++i) {
    char name[32];
    // The files must exist before Load, with names made of TextreName, the two-digit number and
    // TextreName2.
    std::snprintf(name, sizeof name, "/loop%.2d.tga", i);
    ASSERT_TRUE(moru_test::WriteTgaFile(m_data->Path() + name, 4, 4, [](int, int) { return 0xFF808080u; }));
  }
  CROAnimTextureLoop loop;
  ASSERT_EQ(LoadFrom(loop,
                     "<P NameModel='Tex' CountKadr='4' CountKadrSek='4' TextreName='loop' TextreName2='.tga' "
                     "Color='0x80FF0000'/>",
                     m_file),
            0);
  ASSERT_NE(loop.GetModel(), nullptr);
  // Color reads as alpha, red, green, blue: 0x80 is an alpha of 128 / 255, 0xFF full red, and
  // green is zero.
  const zelcore::SColorMaterial material = loop.GetModel()->GetMesh().GetD3DMaterial(0);
  EXPECT_FLOAT_EQ(material.Diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(material.Diffuse.g, 0.0f);
  EXPECT_NEAR(material.Diffuse.a, 128.0f / 255.0f, 1e-6f);
  // SetAlpha scales the alpha from Color instead of replacing it: 128 * 0.5 = 64.
  loop.SetAlpha(0.5f);
  EXPECT_NEAR(loop.GetModel()->GetMesh().GetD3DMaterial(0).Ambient.a, 64.0f / 255.0f, 1e-6f);

  loop.SetPhase(0.95f);
  loop.Update(0.1f, nullptr);
  EXPECT_NEAR(loop.GetPhase(), 0.05f, 1e-5f) << "no pause: wraps at once";
  loop.SetPhase(0.55f);
  // A step of zero seconds leaves the phase alone but still puts the matching texture on the
  // model: 0.55 * 4 = 2.2, so index 2.
  loop.Update(0.0f, nullptr);
  zelcore::CSubMesh sub;
  ASSERT_EQ(loop.GetModel()->GetMesh().GetSubMesh(0, sub), 0);
  zelcore::CTexture shown;
  ASSERT_EQ(sub.Material.GetTexture(0, shown), 1);
  EXPECT_TRUE(shown.Equal(loop.GetTexture(2))) << "phase 0.55 of four textures shows the third";
  EXPECT_FALSE(shown.Equal(loop.GetTexture(1)));

  // A rate of 1e30 frames a second passes countless cycles in a frame: the phase stays a phase.
  for (const char* rate : {"1e30", "-1e30", "1e39"}) {
    CROAnimTextureLoop fast;
    ASSERT_EQ(LoadFrom(fast, std::string("<P NameModel='Tex' CountKadr='4' CountKadrSek='") + rate +
                                 "' TextreName='loop' TextreName2='.tga'/>",
                       m_file),
              0);
    fast.Update(0.1f, nullptr);
    EXPECT_TRUE(fast.GetPhase() >= -1.0f && fast.GetPhase() <= 1.0f) << rate << ": " << fast.GetPhase();
  }

  CROAnimTextureLoop many;
  // The 40 requested textures are cut to 32, and the numbers without a file on disk do not fail
  // the load.
  ASSERT_EQ(LoadFrom(many, "<P NameModel='Still' CountKadr='40' TextreName='loop' TextreName2='.tga'/>", m_file), 0);
  EXPECT_EQ(many.GetFrameCount(), 32);

  CROAnimTextureLoop held;
  ASSERT_EQ(LoadFrom(held, "<P NameModel='Still' CountKadr='4' CountKadrSek='4' TextreName='loop' Infinity='0'/>",
                     m_file),
            0);
  held.Update(0.3f, nullptr);
  EXPECT_EQ(held.GetPhase(), 0.0f) << "keeps its model's texture";

  CROAnimTextureLoop bare;
  // Without NameModel the load still succeeds; Update must advance the phase and Render must cope
  // with having no model.
  ASSERT_EQ(LoadFrom(bare, "<P CountKadr='4' CountKadrSek='4' TextreName='loop' TextreName2='.tga'/>", m_file), 0);
  bare.Update(0.3f, nullptr);
  EXPECT_NEAR(bare.GetPhase(), 0.3f, 1e-6f) << "the phase runs without a model";
  const int draws = CountCalls("DrawPrimitive");
  bare.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws);
}

}  // namespace
